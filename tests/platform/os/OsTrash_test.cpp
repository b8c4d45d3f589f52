// The trash: the entry moved is the one of the folder judged, whatever is put on its path
// meanwhile; its record's path reads back as the entry's path, whatever its name holds; the home
// trash takes the entries of its file system, made private where missing and never through
// another account's link; elsewhere only the user's own trash at the top of the file system
// does, and a foreign one is left unused with the entry where it was.

#include "OsFiles.h"

#include "ChildProcess.h"
#include "RunsAsRoot.h"
#include "TempDirTest.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A record's Path decoded: each "%XY" the byte it stands for; "<bad>" where a '%' is not
// followed by two hexadecimal digits or a byte stands that had to be encoded.
QByteArray Decoded(const QByteArray& Encoded) {
    static const QByteArray plain =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/";
    QByteArray bytes;
    for (qsizetype i = 0; i < Encoded.size(); ++i) {
        if (Encoded[i] != '%') {
            if (!plain.contains(Encoded[i]))
                return "<bad>";
            bytes += Encoded[i];
            continue;
        }
        const QByteArray hex = Encoded.mid(i + 1, 2);
        if (hex.size() != 2 || !std::isxdigit(uchar(hex[0])) || !std::isxdigit(uchar(hex[1])))
            return "<bad>";
        bytes += char(hex.toInt(nullptr, 16));
        i += 2;
    }
    return bytes;
}

// The path a record holds, decoded, after checking its form: "[Trash Info]", the Path and the
// deletion's local time (within a few minutes of now), each on its line; "<bad record ...>"
// otherwise.
QByteArray RecordPath(const QString& Record) {
    QFile file(Record);
    if (!file.open(QIODevice::ReadOnly))
        return "<no record>";
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.size() != 4 || lines[0] != "[Trash Info]" || !lines[1].startsWith("Path=") ||
        !lines[2].startsWith("DeletionDate=") || !lines[3].isEmpty())
        return "<bad record: " + lines.join("|") + '>';
    const QDateTime when =
        QDateTime::fromString(QString::fromLatin1(lines[2].mid(13)), "yyyy-MM-ddTHH:mm:ss");
    if (!when.isValid() || std::abs(when.secsTo(QDateTime::currentDateTime())) > 300)
        return "<bad date: " + lines[2] + '>';
    return Decoded(lines[1].mid(5));
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

mode_t ModeOf(const QString& path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class TrashTest : public TTempDirTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        UseDataHome(Path("home/.local/share"));
    }
    void TearDown() override {
        OnEntryActHook = nullptr;
        if (savedDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedDataHome);
    }

    // Writes the file name, its folders made first.
    void Make(const QString& name, const QByteArray& bytes) const {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(Path(name)).path()));
        Write(name, bytes);
    }
    // The path the kernel has for name (the records hold it).
    QByteArray KernelPath(const QString& name) const {
        return QFile::encodeName(QFileInfo(dir.path()).canonicalFilePath() + '/' + name);
    }
    void UseDataHome(const QString& folder) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
        trash = folder + "/Trash";
    }

    QString trash;
    QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
};

// The folder m is renamed away and a link m to a private folder put in its place between the
// look at m/x.txt and its move: the x.txt of the folder judged goes to the trash, the private
// folder's stays whole.
TEST_F(TrashTest, TheEntryOfTheFolderJudgedIsMovedThoughALinkTookItsPlace) {
    Make("m/x.txt", "judged");
    Make("private/x.txt", "private");
    ASSERT_EQ(::chmod(QFile::encodeName(Path("private")).constData(), 0700), 0);
    int swaps = 0;
    OnEntryActHook = [&](const QString& path) {
        EXPECT_EQ(QFile::encodeName(path), KernelPath("m/x.txt"));
        ++swaps;
        ASSERT_EQ(::rename(QFile::encodeName(Path("m")).constData(),
                           QFile::encodeName(Path("m-judged")).constData()),
                  0);
        ASSERT_EQ(::symlink(QFile::encodeName(Path("private")).constData(),
                            QFile::encodeName(Path("m")).constData()),
                  0);
    };
    EXPECT_TRUE(MoveFileToTrash(Path("m/x.txt")));
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(Content("private/x.txt"), "private");
    EXPECT_EQ(Entries(Path("private")), QStringList({"x.txt"}));
    EXPECT_EQ(Entries(Path("m-judged")), QStringList());
    EXPECT_EQ(Entries(trash + "/files"), QStringList({"x.txt"}));
    EXPECT_EQ(Content("home/.local/share/Trash/files/x.txt"), "judged");
}

// Every byte of a name that a record cannot hold as it is comes back from the record as it was.
TEST_F(TrashTest, TheRecordsOfOddNamesGiveBackTheirPaths) {
    const char* const names[] = {
        "100%.txt",         "line\nfeed.txt", "a space.txt",  "\xc3\x84rger \xe2\x82\xac.txt",
        "%0A.txt",          "a#b?c&d=e+f;g",  "[Trash Info]", "tab\tand\rcarriage",
        "~-_.all plain.txt"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString file = "odd/" + QFile::decodeName(name);
        Make(file, name);
        ASSERT_TRUE(MoveFileToTrash(Path(file))) << std::strerror(errno);
        EXPECT_FALSE(QFileInfo::exists(Path(file)));
        EXPECT_EQ(Content("home/.local/share/Trash/files/" + QFile::decodeName(name)), name);
        EXPECT_EQ(RecordPath(trash + "/info/" + QFile::decodeName(name) + ".trashinfo"),
                  KernelPath(file));
    }
}

// A missing home trash is made, private to the user, with the folders on its way; the same
// name trashed twice takes a second name; a data folder behind another account's link in a
// shared folder takes nothing.
TEST_F(TrashTest, TheHomeTrashIsMadePrivateWhereMissingAndNeverThroughAnotherAccountsLink) {
    ASSERT_TRUE(RunsAsRoot());
    Make("a/same.txt", "first");
    Make("b/same.txt", "second");
    EXPECT_TRUE(MoveFileToTrash(Path("a/same.txt")));
    EXPECT_TRUE(MoveFileToTrash(Path("b/same.txt")));
    for (const QString& folder :
         {Path("home/.local"), Path("home/.local/share"), trash, trash + "/files", trash + "/info"})
        EXPECT_EQ(ModeOf(folder), 0700u) << folder.toStdString();
    EXPECT_EQ(Entries(trash + "/files"), QStringList({"same.txt", "same.txt.2"}));
    EXPECT_EQ(Entries(trash + "/info"),
              QStringList({"same.txt.2.trashinfo", "same.txt.trashinfo"}));
    EXPECT_EQ(Content("home/.local/share/Trash/files/same.txt"), "first");
    EXPECT_EQ(Content("home/.local/share/Trash/files/same.txt.2"), "second");
    EXPECT_EQ(RecordPath(trash + "/info/same.txt.trashinfo"), KernelPath("a/same.txt"));
    EXPECT_EQ(RecordPath(trash + "/info/same.txt.2.trashinfo"), KernelPath("b/same.txt"));
    EXPECT_EQ(ModeOf(trash + "/info/same.txt.trashinfo"), 0600u);

    // Account 65534's link "data" in a sticky folder every account may write, to its own folder.
    ASSERT_TRUE(QDir().mkpath(Path("shared")));
    ASSERT_TRUE(QDir().mkpath(Path("theirs")));
    const QByteArray shared = QFile::encodeName(Path("shared"));
    const QByteArray theirs = QFile::encodeName(Path("theirs"));
    const QByteArray link = QFile::encodeName(Path("shared/data"));
    ASSERT_EQ(::chmod(shared.constData(), 01777), 0);
    ASSERT_EQ(::chown(theirs.constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(theirs.constData(), 0777), 0);
    ASSERT_EQ(::symlink(theirs.constData(), link.constData()), 0);
    ASSERT_EQ(::lchown(link.constData(), 65534, 65534), 0);
    UseDataHome(Path("shared/data"));
    Make("c/x.txt", "kept");
    errno = 0;
    EXPECT_FALSE(MoveFileToTrash(Path("c/x.txt")));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(Content("c/x.txt"), "kept");
    EXPECT_EQ(Entries(Path("theirs")), QStringList());
}

// Each case on a file system of its own (a memory file system mounted in a mount namespace of a
// child process, so that nothing of it outlives the test), with the entry sub/a.txt: what the
// top folder holds after the move, as "path" for a file with its bytes, "path/ mode uid" for a
// folder, "path -> target" for a link and "path: Path=<decoded>" for a record.
TEST_F(TrashTest, OnAnotherFileSystemOnlyTheUsersOwnTrashAtItsTopTakesTheEntry) {
    ASSERT_TRUE(RunsAsRoot());
    const uid_t other = 65534;
    const auto folder = [](const QString& path, mode_t mode, uid_t owner) {
        const QByteArray name = QFile::encodeName(path);
        return ::mkdir(name.constData(), 0700) == 0 &&
               ::chown(name.constData(), owner, owner) == 0 && ::chmod(name.constData(), mode) == 0;
    };
    const auto link = [](const QString& target, const QString& path) {
        return ::symlink(QFile::encodeName(target).constData(),
                         QFile::encodeName(path).constData()) == 0;
    };
    const QStringList made = {".Trash-0/ 700 0",
                              ".Trash-0/files/ 700 0",
                              ".Trash-0/files/a.txt=mine",
                              ".Trash-0/info/ 700 0",
                              ".Trash-0/info/a.txt.trashinfo: Path=sub/a.txt",
                              "sub/ 755 0"};
    const QStringList stays = {"sub/ 755 0", "sub/a.txt=mine"};
    const struct {
        const char* Why;
        std::function<bool(const QString& top)> Prepare;
        const char* Result;
        QStringList Holds;
    } cases[] = {
        {"no trash there: .Trash-0 made private and used", [](const QString&) { return true; },
         "moved", made},
        {"another account's .Trash-0, open to every account",
         [&](const QString& t) {
             return folder(t + "/.Trash-0", 0777, other) &&
                    folder(t + "/.Trash-0/files", 0777, other) &&
                    folder(t + "/.Trash-0/info", 0777, other);
         },
         "refused EACCES",
         stays + QStringList{".Trash-0/ 777 65534", ".Trash-0/files/ 777 65534",
                             ".Trash-0/info/ 777 65534"}},
        {"another account's private .Trash-0",
         [&](const QString& t) { return folder(t + "/.Trash-0", 0700, other); }, "refused EACCES",
         stays + QStringList{".Trash-0/ 700 65534"}},
        {"the user's .Trash-0 open to every account",
         [&](const QString& t) { return folder(t + "/.Trash-0", 0777, 0); }, "refused EACCES",
         stays + QStringList{".Trash-0/ 777 0"}},
        {"a link .Trash-0 to the user's private folder",
         [&](const QString& t) {
             return folder(t + "/private", 0700, 0) && link(t + "/private", t + "/.Trash-0");
         },
         "refused EACCES", stays + QStringList{".Trash-0 -> private", "private/ 700 0"}},
        {"a sticky .Trash: the user's folder made in it",
         [&](const QString& t) { return folder(t + "/.Trash", 01777, 0); },
         "moved",
         {".Trash/ 1777 0", ".Trash/0/ 700 0", ".Trash/0/files/ 700 0", ".Trash/0/files/a.txt=mine",
          ".Trash/0/info/ 700 0", ".Trash/0/info/a.txt.trashinfo: Path=sub/a.txt", "sub/ 755 0"}},
        {"a .Trash without the sticky bit",
         [&](const QString& t) { return folder(t + "/.Trash", 0777, 0); }, "moved",
         made + QStringList{".Trash/ 777 0"}},
        {"a link .Trash to a sticky folder",
         [&](const QString& t) {
             return folder(t + "/sticky", 01777, 0) && link(t + "/sticky", t + "/.Trash");
         },
         "moved", made + QStringList{".Trash -> sticky", "sticky/ 1777 0"}},
        {"another account's folder in the sticky .Trash",
         [&](const QString& t) {
             return folder(t + "/.Trash", 01777, 0) && folder(t + "/.Trash/0", 0700, other);
         },
         "moved", made + QStringList{".Trash/ 1777 0", ".Trash/0/ 700 65534"}},
    };

    const QString fs = Path("fs");
    ASSERT_TRUE(QDir().mkpath(fs));
    // What the top folder holds, in name order.
    const auto holding = [&] {
        QStringList found;
        QDirIterator it(fs, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = path.mid(fs.size() + 1);
            const QFileInfo info(path);
            struct stat st;
            ::lstat(QFile::encodeName(path).constData(), &st);
            if (info.isSymLink())
                found << name + " -> " + QFileInfo(info.symLinkTarget()).fileName();
            else if (info.isDir())
                found << QStringLiteral("%1/ %2 %3")
                             .arg(name)
                             .arg(st.st_mode & 07777, 0, 8)
                             .arg(st.st_uid);
            else if (name.endsWith(".trashinfo"))
                found << name + ": Path=" + QFile::decodeName(RecordPath(path));
            else {
                QFile file(path);
                found << name + '=' + (file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
            }
        }
        found.sort();
        return found.join(", ");
    };
    const std::optional<QByteArray> found = RunInChild(
        [&]() -> QByteArray {
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return QByteArray("no mount namespace: ") + std::strerror(errno);
            QByteArray transcript;
            for (const auto& c : cases) {
                if (::mount("tmpfs", QFile::encodeName(fs).constData(), "tmpfs", 0,
                            "size=1m,mode=0755") != 0)
                    return QByteArray("no memory file system: ") + std::strerror(errno);
                const bool prepared = c.Prepare(fs) && folder(fs + "/sub", 0755, 0);
                QFile file(fs + "/sub/a.txt");
                if (!prepared || !file.open(QIODevice::WriteOnly) || file.write("mine") != 4)
                    return QByteArray("not prepared: ") + c.Why;
                file.close();
                errno = 0;
                const bool trashed = MoveFileToTrash(fs + "/sub/a.txt");
                const int error = errno;
                transcript += QByteArray(c.Why) + ": " +
                              (trashed ? QByteArray("moved")
                                       : "refused " + QByteArray(::strerrorname_np(error))) +
                              " | " + holding().toUtf8() + '\n';
                ::umount2(QFile::encodeName(fs).constData(), MNT_DETACH);
            }
            return transcript;
        },
        60);
    ASSERT_TRUE(found);
    QByteArray expected;
    for (const auto& c : cases) {
        QStringList holds = c.Holds;
        holds.sort();
        expected += QByteArray(c.Why) + ": " + c.Result + " | " + holds.join(", ").toUtf8() + '\n';
    }
    EXPECT_EQ(found->toStdString(), expected.toStdString());
    // The home trash took nothing of another file system.
    EXPECT_EQ(Entries(trash + "/files"), QStringList());
}

} // namespace
