// Walks of a tree stay in the tree: a link is never entered, and a folder swapped for a link
// between a look and an act leads nowhere else.

#include "Dud_filesys.h"

#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RunsAsRoot.h"
#include "TempDirTest.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// Sets OnEntryActHook for the scope.
class TActHook {
public:
    explicit TActHook(std::function<void(const QString&)> hook) {
        OnEntryActHook = std::move(hook);
    }
    ~TActHook() { OnEntryActHook = nullptr; }
    TActHook(const TActHook&) = delete;
    TActHook& operator=(const TActHook&) = delete;
};

class TreeWalkTest : public TTempDirTest {
protected:
    void SetUp() override { MakePrivate(); }

    // Another account's private folder, which no walk of the trees below may reach.
    void MakePrivate() const {
        QDir(Path("private")).removeRecursively();
        ASSERT_TRUE(QDir(dir.path()).mkpath("private/inner"));
        Write("private/secret.txt", "secret");
        Write("private/NOTES.TXT", "root's notes");
        Write("private/inner/deep.txt", "deep");
    }

    void MakeFile(const QString& name, const QByteArray& bytes = "x") const {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QFileInfo(Path(name)).path()));
        Write(name, bytes);
    }

    // The folder club, root:12345 with the mode given, holding member 65533's link to root's
    // private folder (0700).
    void MakeClubWithMembersLink(mode_t mode, const QString& link) const {
        ASSERT_TRUE(QDir(dir.path()).mkpath("club"));
        ASSERT_EQ(::chown(Native(Path("club")), 0, 12345), 0);
        ASSERT_EQ(::chmod(Native(Path("club")), mode), 0);
        ASSERT_EQ(::chmod(Native(Path("private")), 0700), 0);
        ASSERT_EQ(::symlink(Native(Path("private")), Native(Path("club/" + link))), 0);
        ASSERT_EQ(::lchown(Native(Path("club/" + link)), 65533, 12345), 0);
    }

    // The private folder is as SetUp made it.
    void ExpectPrivateWhole() const {
        EXPECT_EQ(Content("private/secret.txt"), "secret");
        EXPECT_EQ(Content("private/NOTES.TXT"), "root's notes");
        EXPECT_EQ(Content("private/inner/deep.txt"), "deep");
        QStringList entries =
            QDir(Path("private")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        entries.sort();
        EXPECT_EQ(entries, QStringList({"NOTES.TXT", "inner", "secret.txt"}));
    }

    // A hook that, when the walk is about to act on the entry `trigger`, moves the folder `at`
    // aside and puts a link to the private folder in its place.
    std::function<void(const QString&)> SwapWhenActingOn(const QString& trigger,
                                                         const QString& at) {
        return [this, trigger, at](const QString& path) {
            if (path != Path(trigger) || swapped)
                return;
            swapped = true;
            ASSERT_EQ(::rename(Native(Path(at)), Native(Path(at + ".moved"))), 0);
            ASSERT_EQ(::symlink(Native(Path("private")), Native(Path(at))), 0);
        };
    }

    bool swapped = false;
};

TEST_F(TreeWalkTest, ALinkGivenAsTheTreeIsRemovedAsALink) {
    MakeFile("data/results.txt", "results");
    ASSERT_TRUE(QDir(dir.path()).mkpath("work"));
    ASSERT_EQ(::symlink("../data", Native(Path("work/cache"))), 0);
    EXPECT_EQ(DelDirTree(Path("work/cache")), "");
    EXPECT_EQ(DelDirTree(Path("work/cache/")), Path("work/cache/")); // gone already
    EXPECT_EQ(Content("data/results.txt"), "results");
    EXPECT_EQ(QDir(Path("work")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList());
}

TEST_F(TreeWalkTest, AMembersLinkGivenAsTheTreeInAClubFolderLeavesRootsFolderAlone) {
    ASSERT_TRUE(RunsAsRoot());
    // A club's folder, 2770 root:12345, where member 65533 linked old-runs to root's folder.
    MakeClubWithMembersLink(02770, "old-runs");
    EXPECT_EQ(DelDirTree(Path("club/old-runs")), "");
    ExpectPrivateWhole();
    struct stat st;
    EXPECT_NE(::lstat(Native(Path("club/old-runs")), &st), 0);
}

// Each walk, with the folder it is about to enter swapped for a link to the private folder.
TEST_F(TreeWalkTest, AFolderSwappedForALinkDuringAWalkIsNeverEntered) {
    struct TCase {
        const char* Walk;
        std::function<void()> Run;
        std::function<void()> Check;
    };
    const TCase cases[] = {
        {"DelDirTree", [this] { DelDirTree(Path("tree")); },
         [this] {
             // The real folder, moved aside after the listing, is all that is left.
             EXPECT_EQ(Content("tree/sub.moved/a.txt"), "a");
         }},
        {"CopyFileTree", [this] { CopyFileTree(Path("tree"), Path("backup"), false, nullptr); },
         [this] {
             EXPECT_EQ(Content("backup/top.txt"), "top");
             QStringList copied;
             ScanFilesToStrList(Path("backup/*"), true, &copied, nullptr);
             EXPECT_EQ(copied, QStringList({Path("backup/top.txt")}));
         }},
        {"SetAllFilenameCase", [this] { SetAllFilenameCase(Path("tree/*"), false); },
         [this] { EXPECT_EQ(Content("tree/top.txt"), "top"); }},
        {"ScanFilesToStrList",
         [this] {
             QStringList found;
             ScanFilesToStrList(Path("tree/*.txt"), true, &found, nullptr);
             EXPECT_EQ(found, QStringList({Path("tree/top.txt")}));
         },
         [] {}},
        {"CountFiles", [this] { EXPECT_EQ(CountFiles(Path("tree/*.txt"), true, nullptr), 1); },
         [] {}},
        {"FileDetect", [this] { EXPECT_EQ(FileDetect(Path("tree/secret.txt")), ""); }, [] {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Walk);
        MakePrivate();
        MakeFile("tree/top.txt", "top");
        MakeFile("tree/sub/a.txt", "a");
        swapped = false;
        {
            TActHook hook(SwapWhenActingOn("tree/sub", "tree/sub"));
            c.Run();
        }
        EXPECT_TRUE(swapped);
        c.Check();
        ExpectPrivateWhole();
        ::unlink(Native(Path("tree/sub")));
        QDir(Path("tree")).removeRecursively();
        QDir(Path("backup")).removeRecursively();
    }
}

// A rename (and a replacement) whose two names share a folder walks that folder once: a swap
// of the folder between the two names moves nothing between folders.
TEST_F(TreeWalkTest, ARenameInOneFolderActsInTheFolderItWalked) {
    using TOperation = bool (*)(const QString&, const QString&);
    const std::pair<const char*, TOperation> operations[] = {{"RenameFile", RenameFile},
                                                             {"ReplaceFile", ReplaceFile}};
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        MakePrivate();
        MakeFile("m/sub/NOTES.TXT", "member's notes");
        swapped = false;
        {
            // The swap comes once the old name has been walked and judged.
            TActHook hook(SwapWhenActingOn("m/sub/NOTES.TXT", "m/sub"));
            EXPECT_TRUE(operation(Path("m/sub/NOTES.TXT"), Path("m/sub/notes.txt")));
        }
        EXPECT_TRUE(swapped);
        EXPECT_EQ(Content("m/sub.moved/notes.txt"), "member's notes");
        ExpectPrivateWhole();
        ::unlink(Native(Path("m/sub")));
        QDir(Path("m")).removeRecursively();
    }
}

// The trash takes each file from the folder the mask's search listed, held open: a swap of that
// folder for a link after the first move sends nothing of the private folder to the trash.
TEST_F(TreeWalkTest, MoveToRecycleBinMovesFromTheFolderItListed) {
    const TScopedEnvironment trash("XDG_DATA_HOME", Native(Path("xdg")));
    // The same names as the private folder's files.
    MakeFile("m/secret.txt", "member's secret");
    MakeFile("m/NOTES.TXT", "member's notes");
    {
        TActHook hook([this](const QString& path) {
            if (!swapped && path.startsWith(Path("m/")))
                SwapWhenActingOn(path.mid(dir.path().size() + 1), "m")(path);
        });
        EXPECT_EQ(MoveToRecycleBin(Path("m/*.txt")), 2);
    }
    EXPECT_TRUE(swapped);
    ExpectPrivateWhole();
    EXPECT_EQ(Content("xdg/Trash/files/secret.txt"), "member's secret");
    EXPECT_EQ(Content("xdg/Trash/files/NOTES.TXT"), "member's notes");
}

// Through a link that another account put in a shared folder, which the gate refuses for every
// read and write, the queries find nothing and no folder is made.
TEST_F(TreeWalkTest, QueriesThroughARefusedLinkAnswerAsForANameThatIsNotThere) {
    ASSERT_TRUE(RunsAsRoot());
    MakeClubWithMembersLink(01770, "plans");
    // Root's own link there leads on as before.
    ASSERT_EQ(::symlink(Native(Path("private")), Native(Path("club/mine"))), 0);

    for (const char* link : {"club/plans", "club/mine"}) {
        const bool refused = QByteArray(link) == "club/plans";
        SCOPED_TRACE(link);
        const QString at = Path(link);
        EXPECT_EQ(FileExists(at + "/secret.txt"), !refused);
        EXPECT_EQ(DirectoryExists(at), !refused);
        EXPECT_EQ(DirExists(at + "/inner"), !refused);
        EXPECT_EQ(DirEmpty(at), refused);
        EXPECT_EQ(GetFileSize(at + "/secret.txt"), refused ? -1 : 6);
        QStringList found;
        ScanFilesToStrList(at + "/*.txt", true, &found, nullptr);
        EXPECT_EQ(found.size(), refused ? 0 : 3);
        TSearchRec sr;
        EXPECT_EQ(FindFirst(at + "/*", faAnyFile, sr) != 0, refused);
        errno = 0;
        EXPECT_EQ(ForceDirectories(at + "/made/here"), !refused);
        if (refused) {
            EXPECT_EQ(errno, ELOOP);
        }
        EXPECT_EQ(ForceDirectories(at), !refused);
    }
    EXPECT_TRUE(QDir(Path("private/made/here")).exists()); // made through root's own link
    ::rmdir(Native(Path("private/made/here")));
    ::rmdir(Native(Path("private/made")));
    ExpectPrivateWhole();
}

} // namespace
