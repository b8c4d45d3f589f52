#include "OsFiles.h"

#include "Accounts.h"
#include "ChildProcess.h"

#include "RtlExceptions.h"
#include "RtlFileGate.h"
#include "RtlLinks.h"
#include "RtlTextFile.h"
#include "RunsAsRoot.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void AppendLine(const QString& name, const QString& line) {
    TTextFile file(name);
    file.Append();
    file.WriteLn(line);
    file.Close();
}

class FilesTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    QString Make(const QString& name, const QByteArray& bytes = "x") const {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(bytes);
        return Path(name);
    }

    QByteArray Content(const QString& name) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static void MakeReadOnly(const QString& path) { ::chmod(QFile::encodeName(path), 0444); }

    static QStringList FindAll(const QString& path, int attr, int* firstCode = nullptr) {
        TSearchRec sr;
        QStringList names;
        int code = FindFirst(path, attr, sr);
        if (firstCode)
            *firstCode = code;
        while (code == 0) {
            names << sr.Name;
            code = FindNext(sr);
        }
        EXPECT_EQ(FindNext(sr), feNoMoreFiles);
        FindClose(sr);
        return names;
    }

    QTemporaryDir dir;
};

TEST(MatchesMask, OriginalWildcardRules) {
    const struct {
        const char16_t* name;
        const char16_t* mask;
        bool match;
    } cases[] = {
        {u"abc.txt", u"*.*", true},
        {u"abc", u"*.*", true},
        {u".", u"*.*", true},
        {u"..", u"*", true},
        {u"ABC.TXT", u"*.txt", true},
        {u"a.b.txt", u"*.txt", true},
        {u"a.txt.bak", u"*.txt", false},
        {u"x.txt", u"*.tx", false},
        {u"abc", u"*.", true},
        {u"a.b", u"*.", false},
        {u"abc", u"abc.*", true},
        {u"abc.d", u"abc.*", true},
        {u"abd", u"abc.*", false},
        {u"data1.csv", u"data??.csv", true},
        {u"data12.csv", u"data??.csv", true},
        {u"data123.csv", u"data??.csv", false},
        {u"a.txt", u"a?.txt", true},
        {u"ab", u"?", false},
        {u"a", u"?", true},
        {u"File.TXT", u"file.txt", true},
        {u"\u00c4rger.txt", u"\u00e4rger.*", true},
        {u"abc", u"a*c", true},
        {u"abcd", u"a*c", false},
        {u"", u"*", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMask(QStringView(c.name), QStringView(c.mask)), c.match)
            << QString::fromUtf16(c.name).toStdString() << " / "
            << QString::fromUtf16(c.mask).toStdString();
}

TEST_F(FilesTest, FindFirstNextWithAttributes) {
    Make("b.txt", "12345");
    Make("A.TXT");
    Make("c.csv");
    Make(".hidden.txt");
    MakeReadOnly(Make("ro.txt"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));

    // Hidden entries and directories only when asked for; name order.
    EXPECT_EQ(FindAll(Path("*.txt"), 0), (QStringList{"A.TXT", "b.txt", "ro.txt"}));
    EXPECT_EQ(FindAll(Path("*.*"), faAnyFile),
              (QStringList{".", "..", ".hidden.txt", "A.TXT", "b.txt", "c.csv", "ro.txt", "sub"}));
    EXPECT_EQ(FindAll(Path("*"), faDirectory),
              (QStringList{".", "..", "A.TXT", "b.txt", "c.csv", "ro.txt", "sub"}));

    TSearchRec sr;
    ASSERT_EQ(FindFirst(Path("B.TXT"), faAnyFile, sr), 0);
    EXPECT_EQ(sr.Name, "b.txt");
    EXPECT_EQ(sr.Size, 5);
    EXPECT_EQ(sr.Attr, faArchive);
    EXPECT_TRUE(sr.Time.isValid());
    ASSERT_EQ(FindFirst(Path("ro.txt"), faAnyFile, sr), 0);
    EXPECT_EQ(sr.Attr, faArchive | faReadOnly);
    ASSERT_EQ(FindFirst(Path(".hidden.txt"), faHidden, sr), 0);
    EXPECT_EQ(sr.Attr, faArchive | faHidden);
    ASSERT_EQ(FindFirst(Path("sub"), faDirectory, sr), 0);
    EXPECT_EQ(sr.Attr, faDirectory);
    EXPECT_EQ(FindFirst(Path("sub"), 0, sr), feFileNotFound);
    FindClose(sr);

    int code = 0;
    EXPECT_EQ(FindAll(Path("*.xyz"), faAnyFile, &code), QStringList{});
    EXPECT_EQ(code, feFileNotFound);
    EXPECT_EQ(FindAll(Path("nodir/*.*"), faAnyFile, &code), QStringList{});
    EXPECT_EQ(code, fePathNotFound);
}

TEST_F(FilesTest, FindFirstMatchesTheDirectoryIgnoringCase) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("Data/Sub"));
    Make("Data/Sub/file.txt");
    TSearchRec sr;
    ASSERT_EQ(FindFirst(Path("DATA/SUB/*.TXT"), 0, sr), 0);
    EXPECT_EQ(sr.Name, "file.txt");
}

TEST_F(FilesTest, RenameNeverOverwrites) {
    Make("a.txt", "A");
    Make("b.txt", "B");
    errno = 0;
    EXPECT_FALSE(RenameFile(Path("a.txt"), Path("b.txt")));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Content("a.txt"), "A");
    EXPECT_EQ(Content("b.txt"), "B");

    EXPECT_TRUE(RenameFile(Path("a.txt"), Path("c.txt")));
    EXPECT_FALSE(FileExists(Path("a.txt")));
    EXPECT_EQ(Content("c.txt"), "A");
    EXPECT_FALSE(RenameFile(Path("missing"), Path("d.txt")));

    // A writer's temporary file replaces the old one in one step.
    EXPECT_TRUE(ReplaceFile(Path("c.txt"), Path("b.txt")));
    EXPECT_EQ(Content("b.txt"), "A");
    EXPECT_FALSE(FileExists(Path("c.txt")));
}

// A new folder on another file system than the folder here: the memory file system (/dev/shm,
// on every Linux system), else the first of the usual temporary and home folders that is.
std::unique_ptr<QTemporaryDir> FolderOnAnotherFileSystem(const QString& here) {
    struct stat ours;
    if (::stat(QFile::encodeName(here).constData(), &ours) != 0)
        return nullptr;
    for (const QString& base :
         {QStringLiteral("/dev/shm"), QStringLiteral("/run/shm"), QStringLiteral("/var/tmp"),
          QStringLiteral("/tmp"), QDir::homePath(), QDir::currentPath()}) {
        auto folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/sorvan-XXXXXX"));
        struct stat theirs;
        if (folder->isValid() &&
            ::stat(QFile::encodeName(folder->path()).constData(), &theirs) == 0 &&
            theirs.st_dev != ours.st_dev)
            return folder;
    }
    return nullptr;
}

// A file renamed onto another file system is copied there with its access (owner and group as
// root, mode, ACL) and its time, then removed there; an existing name is never overwritten, and
// a folder cannot be moved there (EXDEV).
TEST_F(FilesTest, RenameOntoAnotherFileSystemMovesTheFileWithItsAccess) {
    std::unique_ptr<QTemporaryDir> elsewhere = FolderOnAnotherFileSystem(dir.path());
    ASSERT_TRUE(elsewhere) << "no folder on another file system than " << dir.path().toStdString();
    QTemporaryDir& other = *elsewhere;
    const bool root = ::geteuid() == 0;
    const QString from = QDir(other.path()).filePath("moved.txt");
    const QByteArray fromName = QFile::encodeName(from);
    {
        QFile file(from);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bytes");
    }
    ASSERT_EQ(::chmod(fromName.constData(), 0640), 0);
    if (root) {
        ASSERT_EQ(::chown(fromName.constData(), 65534, 12345), 0);
    }
    if (!SetAcl(from, "u::rw-,u:65533:---,g::r--,m::r--,o::---")) {
        ASSERT_EQ(errno, EOPNOTSUPP);
    }
    const QDateTime when(QDate(2020, 5, 6), QTime(7, 8, 9, 250), Qt::UTC);
    ASSERT_TRUE(FileSetDate(from, when));
    const std::string acl = AclText(from);

    EXPECT_TRUE(RenameFile(from, Path("moved.txt")));
    EXPECT_FALSE(QFileInfo::exists(from));
    EXPECT_EQ(Content("moved.txt"), "bytes");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(Path("moved.txt")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(AclText(Path("moved.txt")), acl);
    EXPECT_EQ(FileAge(Path("moved.txt")), when);
    if (root) {
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 12345u);
    }

    Make("taken.txt", "mine");
    const QString theirs = QDir(other.path()).filePath("taken.txt");
    {
        QFile file(theirs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("theirs");
    }
    errno = 0;
    EXPECT_FALSE(RenameFile(theirs, Path("taken.txt")));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Content("taken.txt"), "mine");
    EXPECT_TRUE(QFileInfo::exists(theirs));

    ASSERT_TRUE(QDir(other.path()).mkdir("folder"));
    errno = 0;
    EXPECT_FALSE(RenameFile(QDir(other.path()).filePath("folder"), Path("folder")));
    EXPECT_EQ(errno, EXDEV);
    EXPECT_TRUE(QFileInfo(QDir(other.path()).filePath("folder")).isDir());
    EXPECT_FALSE(QFileInfo::exists(Path("folder")));
}

TEST_F(FilesTest, DeleteKeepsReadOnlyFilesAndDirectories) {
    EXPECT_TRUE(DeleteFile(Path("missing.txt")));
    Make("gone.txt");
    EXPECT_TRUE(DeleteFile(Path("gone.txt")));
    EXPECT_FALSE(FileExists(Path("gone.txt")));

    MakeReadOnly(Make("ro.txt"));
    errno = 0;
    EXPECT_FALSE(DeleteFile(Path("ro.txt")));
    EXPECT_EQ(errno, EACCES);
    EXPECT_TRUE(FileExists(Path("ro.txt")));

    ASSERT_TRUE(CreateDir(Path("d")));
    EXPECT_FALSE(DeleteFile(Path("d")));
    EXPECT_TRUE(DirectoryExists(Path("d")));
}

TEST_F(FilesTest, CopyIsAllOrNothing) {
    QByteArray big(300000, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    Make("src.bin", big);
    EXPECT_TRUE(CopyFileBytes(Path("src.bin"), Path("dst.bin")));
    EXPECT_EQ(Content("dst.bin"), big);

    Make("keep.txt", "old");
    EXPECT_FALSE(CopyFileBytes(Path("missing.bin"), Path("keep.txt")));
    EXPECT_EQ(Content("keep.txt"), "old");
    EXPECT_FALSE(CopyFileBytes(Path("src.bin"), Path("nodir/dst.bin")));
    EXPECT_FALSE(CopyFileBytes(Path("src.bin"), dir.path()));     // a directory
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3); // no stray temporaries
}

// A failed copy leaves errno telling why, after its temporary file is gone.
TEST_F(FilesTest, FailedCopyLeavesItsReasonInErrno) {
    Make("src.bin", "data");
    const struct {
        const char* Why;
        QString Source, Dest;
        int Error;
    } cases[] = {
        {"missing source", Path("missing.bin"), Path("dst.bin"), ENOENT},
        {"destination is a directory", Path("src.bin"), dir.path(), EISDIR},
        {"destination folder missing", Path("src.bin"), Path("nodir/dst.bin"), ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        errno = 0;
        EXPECT_FALSE(CopyFileBytes(c.Source, c.Dest));
        EXPECT_EQ(errno, c.Error);
    }
}

TEST_F(FilesTest, ReplacementKeepsPermissionsAndGoesAroundALeftoverTemporary) {
    ::chmod(QFile::encodeName(Make("set.txt", "old")), 0640);
    Make("set.txt.tmp", "leftover"); // of a write that was interrupted
    WriteLinesReplacingFile(Path("set.txt"), {"new"});
    EXPECT_EQ(Content("set.txt"), "new\r\n");
    EXPECT_EQ(QFile::permissions(Path("set.txt")), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ReadUser | QFile::WriteUser |
                                                       QFile::ReadGroup);
    EXPECT_EQ(Content("set.txt.tmp"), "leftover");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({"set.txt", "set.txt.tmp"})); // nothing else left behind

    // Something that is no file at the temporary name stops the write; the target stays.
    ASSERT_TRUE(QFile::remove(Path("set.txt.tmp")));
    ASSERT_TRUE(CreateDir(Path("set.txt.tmp")));
    EXPECT_THROW(WriteLinesReplacingFile(Path("set.txt"), {"newer"}), EInOutError);
    EXPECT_EQ(Content("set.txt"), "new\r\n");
}

// Another account that can write into the folder swaps the temporary file for a link to one
// of the user's files between the steps: the text never reaches that file, the target never
// becomes the link, and the save fails leaving the target as it was.
TEST_F(FilesTest, ALinkPlantedAtTheTemporaryNameIsNeverFollowed) {
    using TStep = TReplacementFile::TStep;
    const struct {
        const char* Writer;
        TStep When;
    } cases[] = {{"text", TStep::Created},
                 {"text", TStep::Renaming},
                 {"copy", TStep::Created},
                 {"copy", TStep::Renaming}};
    Make("source.txt", "copied");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Writer) + (c.When == TStep::Created ? " created" : " renaming"));
        Make("set.txt", "old");
        Make("victim.txt", "victim");
        int planted = 0;
        TReplacementFile::OnStepHook = [&](TStep step, const QString& temporary) {
            if (step != c.When)
                return;
            ASSERT_TRUE(QFile::remove(temporary));
            ASSERT_TRUE(QFile::link(Path("victim.txt"), temporary));
            ++planted;
        };
        if (std::string(c.Writer) == "text") {
            EXPECT_THROW(WriteLinesReplacingFile(Path("set.txt"), {"new"}), EInOutError);
        } else {
            errno = 0;
            EXPECT_FALSE(CopyFileBytes(Path("source.txt"), Path("set.txt")));
            EXPECT_EQ(errno, EEXIST);
        }
        TReplacementFile::OnStepHook = nullptr;
        EXPECT_EQ(planted, 1);
        EXPECT_EQ(Content("victim.txt"), "victim");
        EXPECT_EQ(Content("set.txt"), "old");
        EXPECT_FALSE(QFileInfo(Path("set.txt")).isSymLink());
        ASSERT_TRUE(QFile::remove(Path("set.txt.tmp"))); // the planted link, left alone
    }
}

// While a save is under way another account may open the temporary file and keep reading it
// through that handle: it is created with the target's permission bits (a new file with what
// the umask gives), its group's no wider than the others' until it has the target's group, so
// it is never open to more accounts than the target is.
TEST_F(FilesTest, TheTemporaryFileIsBornWithTheTargetsPermissions) {
    const mode_t oldMask = ::umask(022);
    const struct {
        const char* Why;
        mode_t Target; // 0: no target yet
        mode_t AtCreation, Final;
    } cases[] = {
        {"private target", 0600, 0600, 0600},
        {"group may read: not before the file is the target's group", 0640, 0600, 0640},
        {"everyone may write: the umask narrows the creation only", 0666, 0644, 0666},
        {"new file", 0, 0644, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        const QByteArray target = QFile::encodeName(Path("set.txt"));
        ::unlink(target.constData());
        if (c.Target != 0)
            ::chmod(QFile::encodeName(Make("set.txt", "old")).constData(), c.Target);
        mode_t created = 0;
        TReplacementFile::OnStepHook = [&](TReplacementFile::TStep step, const QString& name) {
            struct stat st;
            if (step == TReplacementFile::TStep::Created &&
                ::stat(QFile::encodeName(name).constData(), &st) == 0)
                created = st.st_mode & 07777;
        };
        WriteLinesReplacingFile(Path("set.txt"), {"new"});
        TReplacementFile::OnStepHook = nullptr;
        struct stat st;
        ASSERT_EQ(::stat(target.constData(), &st), 0);
        EXPECT_EQ(created, c.AtCreation);
        EXPECT_EQ(st.st_mode & 07777, c.Final);
        EXPECT_EQ(Content("set.txt"), "new\r\n");
    }
    ::umask(oldMask);
}

// An account that may write the folder moves the checked temporary file away and puts a link
// at its name before the rename: the rename then makes the target that link, and the save
// reports it (EEXIST) instead of success.
TEST_F(FilesTest, ASaveWhoseTargetBecameALinkFails) {
    using TStep = TReplacementFile::TStep;
    Make("source.txt", "copied");
    for (const char* writer : {"text", "copy"}) {
        SCOPED_TRACE(writer);
        Make("set.txt", "old");
        Make("victim.txt", "victim");
        TReplacementFile::OnStepHook = [&](TStep step, const QString& temporary) {
            if (step != TStep::Checked)
                return;
            ASSERT_TRUE(QFile::rename(temporary, Path("moved.txt")));
            ASSERT_TRUE(QFile::link(Path("victim.txt"), temporary));
        };
        int error = 0;
        if (std::string(writer) == "text") {
            try {
                WriteLinesReplacingFile(Path("set.txt"), {"new"});
            } catch (const EInOutError& e) {
                error = e.ErrorCode;
            }
        } else {
            errno = 0;
            EXPECT_FALSE(CopyFileBytes(Path("source.txt"), Path("set.txt")));
            error = errno;
        }
        TReplacementFile::OnStepHook = nullptr;
        EXPECT_EQ(error, EEXIST);
        EXPECT_EQ(Content("victim.txt"), "victim");
        ASSERT_TRUE(QFile::remove(Path("set.txt")));
        ASSERT_TRUE(QFile::remove(Path("moved.txt")));
    }
}

// In a shared folder (sticky, and writable by every account or by its group), a link at the
// target (a save) or at the file's name (an append), or a link to a folder on the way to
// either, is followed only when it belongs to the user or to the folder's owner; another
// account's link is refused (ELOOP) and nothing is written anywhere, also when the user's own
// link leads to it. Elsewhere, and for the user's own links, the file the link leads to is
// written and the link stays.
TEST_F(FilesTest, ALinkInASharedFolderIsFollowedOnlyWhenTheUserOrTheFolderOwnerMadeIt) {
    const uid_t me = ::geteuid();
    // Giving a folder or a link to another account needs root: without it the table checks the
    // decision on the folder's and the link's status, as the writers take it, and the writes
    // themselves only where every owner is the user.
    const bool mayGiveAway = me == 0;
    const uid_t folderOwner = me + 1, other = me + 2; // accounts that are not the user
    const struct {
        const char* Why;
        mode_t FolderMode;
        uid_t FolderUid, LinkUid;
        bool Followed;
        bool ThroughOwnLink = false; // written through a link of the user's in a private folder
    } cases[] = {
        {"the user's own link", 01777, me, me, true},
        {"the folder owner's link", 01777, folderOwner, folderOwner, true},
        {"another account's link", 01777, me, other, false},
        {"another account's link in a third's folder", 01777, folderOwner, other, false},
        {"the user's link to another account's link", 01777, me, other, false, true},
        {"another account's link in a sticky folder its group may write", 01770, me, other, false},
        {"another account's link in a third's such folder, new files taking its group", 03770,
         folderOwner, other, false},
        {"the user's own link in a sticky folder its group may write", 01770, folderOwner, me,
         true},
        {"a folder that is not sticky", 0777, me, other, true},
        {"a folder its group may write, not sticky", 02770, me, other, true},
        {"a sticky folder only its owner writes", 01755, me, other, true},
    };
    const QStringList names = {"plan.txt", "notes.txt", "log.txt", "read.txt"};
    ASSERT_TRUE(CreateDir(Path("third")));
    for (const auto& c : cases) {
        struct stat folderStatus = {};
        folderStatus.st_mode = S_IFDIR | c.FolderMode;
        folderStatus.st_uid = c.FolderUid;
        struct stat linkStatus = {};
        linkStatus.st_mode = S_IFLNK | 0777;
        linkStatus.st_uid = c.LinkUid;
        EXPECT_EQ(MayFollowLink(folderStatus, linkStatus), c.Followed) << c.Why;
        if (!mayGiveAway && (c.FolderUid != me || c.LinkUid != me))
            continue;
        // The link stands at the file's name, or is the folder "evil" -> ../third on the way.
        for (const bool onTheWay : {false, true}) {
            SCOPED_TRACE(std::string(c.Why) + (onTheWay ? ", on the way" : ", at the name"));
            const QString shared = Path("shared");
            ASSERT_TRUE(CreateDir(shared));
            ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), c.FolderUid, gid_t(-1)), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), c.FolderMode), 0);
            QStringList links;
            if (onTheWay) {
                ASSERT_TRUE(QFile::link("../third", shared + "/evil"));
                links << "evil";
            }
            for (const QString& name : names) {
                Make("third/" + name, "old\r\n");
                if (!onTheWay) {
                    ASSERT_TRUE(QFile::link(Path("third/" + name), shared + '/' + name));
                    links << name;
                }
            }
            for (const QString& link : links)
                ASSERT_EQ(::lchown(QFile::encodeName(shared + '/' + link).constData(), c.LinkUid,
                                   gid_t(-1)),
                          0);
            QString at = onTheWay ? shared + "/evil" : shared;
            if (c.ThroughOwnLink) {
                ASSERT_TRUE(CreateDir(Path("own")));
                for (const QString& link : links)
                    ASSERT_TRUE(QFile::link(shared + '/' + link, Path("own/") + link));
                at = onTheWay ? Path("own/evil") : Path("own");
            }

            QStringList errors;
            auto attempt = [&](const std::function<void()>& write) {
                try {
                    write();
                    errors << "";
                } catch (const EInOutError& e) {
                    errors << e.Message();
                    EXPECT_EQ(e.ErrorCode, ELOOP);
                }
            };
            attempt([&] { WriteLinesReplacingFile(at + "/plan.txt", {"new"}); });
            attempt([&] { AppendLine(at + "/notes.txt", "new"); });
            attempt([&] {
                TTextFile log(at + "/log.txt");
                log.AppendOrCreate();
                log.WriteLn(u"new");
                log.Close();
            });
            QString read;
            attempt([&] {
                TTextFile in(at + "/read.txt");
                in.Reset();
                read = in.ReadLn();
            });

            if (c.Followed) {
                EXPECT_EQ(errors, QStringList({"", "", "", ""}));
                EXPECT_EQ(Content("third/plan.txt"), "new\r\n");
                EXPECT_EQ(Content("third/notes.txt"), "old\r\nnew\r\n");
                EXPECT_EQ(Content("third/log.txt"), "old\r\nnew\r\n");
                EXPECT_EQ(read, "old");
            } else {
                QStringList refused;
                for (const QString& name : names)
                    refused << "Symbolic link not followed: \"" + at + '/' + name + '"';
                EXPECT_EQ(errors, refused);
                for (const QString& name : names)
                    EXPECT_EQ(Content("third/" + name), "old\r\n") << name.toStdString();
                EXPECT_EQ(read, "");
            }
            for (const QString& link : links) {
                EXPECT_TRUE(QFileInfo(shared + '/' + link).isSymLink()) << link.toStdString();
                if (c.ThroughOwnLink) {
                    EXPECT_TRUE(QFileInfo(Path("own/") + link).isSymLink());
                }
            }
            links.sort();
            EXPECT_EQ(
                QDir(shared).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                links);
            EXPECT_EQ(QDir(Path("third")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                      QStringList({"log.txt", "notes.txt", "plan.txt", "read.txt"}));
            ASSERT_TRUE(QDir(shared).removeRecursively());
            ASSERT_TRUE(QDir(Path("own")).removeRecursively());
        }
    }
}

// The walk reaches what the kernel reaches: "." and "..", doubled slashes, links in the middle
// and at the end (".." after a link goes to the parent of the link's target), relative and
// absolute link texts, 40 links and no more, and the kernel's errors.
TEST_F(FilesTest, APathIsWalkedAsTheKernelWalksIt) {
    ASSERT_TRUE(ForceDirectories(Path("a/b/sub")));
    Make("a/b/file", "f");
    Make("a/file", "g");
    ASSERT_TRUE(QFile::link("a/b", Path("up")));
    ASSERT_TRUE(QFile::link(Path("a/b"), Path("abs")));
    ASSERT_TRUE(QFile::link("chain2", Path("chain1")));
    ASSERT_TRUE(QFile::link("up/", Path("chain2")));
    ASSERT_TRUE(QFile::link("loop", Path("loop")));
    ASSERT_TRUE(QFile::link("a/b/file", Path("tofile")));
    ASSERT_TRUE(QFile::link("missing", Path("dangling")));
    ASSERT_TRUE(QFile::link("../file", Path("a/b/sub/back")));
    // l0 -> l1 -> ... -> l40 -> a/b/file: 41 links from l0, 40 from l1.
    for (int i = 0; i <= 40; ++i)
        ASSERT_TRUE(QFile::link(i < 40 ? QStringLiteral("l%1").arg(i + 1) : "a/b/file",
                                Path(QStringLiteral("l%1").arg(i))));
    const QString paths[] = {
        "a/b/file",    "./a/./b//file",    "up/file",  "up/../file",  "up/sub/..",    "up/sub/back",
        "chain1/file", "chain1/../b/file", "abs/file", "abs/../file", "up/",          "up/.",
        "tofile",      "tofile/",          "tofile/x", "a/missing/x", "a/b/file/x",   "loop",
        "loop/x",      "dangling/x",       "l0",       "l1",          "a/b/sub/back", "/"};
    for (const QString& relative : paths) {
        const QString path = relative.startsWith('/') ? relative : Path(relative);
        SCOPED_TRACE(path.toStdString());
        struct stat kernel;
        const int kernelError =
            ::stat(QFile::encodeName(path).constData(), &kernel) == 0 ? 0 : errno;
        TFollowedName walk;
        int error = walk.Follow(path);
        struct stat reached = walk.Stat();
        if (error == 0 && !walk.Exists())
            error = ENOENT; // a name that names nothing
        EXPECT_EQ(error, kernelError);
        if (error == 0 && kernelError == 0) {
            EXPECT_EQ(reached.st_dev, kernel.st_dev);
            EXPECT_EQ(reached.st_ino, kernel.st_ino);
            EXPECT_EQ(walk.Name().isEmpty(), path.endsWith('/') || path.endsWith('.'));
        }
    }
    // The kernel takes a path of at most PATH_MAX - 1 bytes, and so does the walk; a save or an
    // append to a longer one fails as the kernel would, writing nothing.
    const QString base = dir.path();
    for (const int length : {PATH_MAX - 1, PATH_MAX, PATH_MAX + 945}) {
        SCOPED_TRACE(length);
        // base/./././.../a/b/<name of 4 letters>, length bytes long ("//" for an odd length).
        const auto padded = [&](const QString& name) {
            const int padding = length - int(QFile::encodeName(base + "/a/b/" + name).size());
            return base + QString("/").repeated(1 + padding % 2) +
                   QString("./").repeated(padding / 2) + "a/b/" + name;
        };
        const QString path = padded("file");
        ASSERT_EQ(QFile::encodeName(path).size(), length);
        struct stat kernel;
        const int kernelError =
            ::stat(QFile::encodeName(path).constData(), &kernel) == 0 ? 0 : errno;
        EXPECT_EQ(kernelError, length < PATH_MAX ? 0 : ENAMETOOLONG);
        TFollowedName walk;
        EXPECT_EQ(walk.Follow(path), kernelError);
        const std::string refused = length < PATH_MAX ? "" : "File name too long";
        EXPECT_EQ(ErrorOf([&] { WriteLinesReplacingFile(padded("new1"), {"new"}); }).substr(0, 18),
                  refused);
        EXPECT_EQ(ErrorOf([&] {
                      TTextFile file(padded("new2"));
                      file.AppendOrCreate();
                      file.Close();
                  }).substr(0, 18),
                  refused);
        ::unlink(QFile::encodeName(Path("a/b/new1")).constData());
        ::unlink(QFile::encodeName(Path("a/b/new2")).constData());
    }
    EXPECT_EQ(QDir(Path("a/b")).entryList(QDir::Files), QStringList({"file"}));

    // A relative path starts from the working folder.
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Path("a")));
    TFollowedName walk;
    EXPECT_EQ(walk.Follow("../up/sub/../file"), 0);
    QDir::setCurrent(saved);
    EXPECT_TRUE(walk.Exists());
    EXPECT_EQ(walk.Name(), "file");
    struct stat file;
    ASSERT_EQ(::stat(QFile::encodeName(Path("a/b/file")).constData(), &file), 0);
    EXPECT_EQ(walk.Stat().st_ino, file.st_ino);
}

// A link that names a folder, however its text is written, is neither replaced by a saved file
// nor written through by an append: both fail with EISDIR and the link stays as it was.
TEST_F(FilesTest, ALinkThatNamesAFolderIsNeitherReplacedNorWrittenThrough) {
    ASSERT_TRUE(CreateDir(Path("folder")));
    const QString home = Path("home");
    const QStringList texts = {
        "folder/",  "folder/.",          "folder//", "folder", "./folder/../folder/",
        "missing/", Path("folder") + '/'};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(QFile::link(text, home));
        int errors[3] = {};
        const std::function<void()> writes[] = {[&] { WriteLinesReplacingFile(home, {"new"}); },
                                                [&] { AppendLine(home, "new"); },
                                                [&] {
                                                    TTextFile file(home);
                                                    file.AppendOrCreate();
                                                    file.WriteLn(u"new");
                                                    file.Close();
                                                }};
        for (int i = 0; i < 3; ++i) {
            try {
                writes[i]();
            } catch (const EInOutError& e) {
                errors[i] = e.ErrorCode;
            }
        }
        EXPECT_EQ(errors[0], EISDIR);
        EXPECT_EQ(errors[1], EISDIR);
        EXPECT_EQ(errors[2], EISDIR);
        char target[256] = {};
        EXPECT_EQ(::readlink(QFile::encodeName(home).constData(), target, sizeof target),
                  QFile::encodeName(text).size());
        EXPECT_EQ(QFile::decodeName(target), text);
        EXPECT_EQ(QDir(Path("folder")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList());
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            QStringList({"folder", "home"}));
        ASSERT_TRUE(QFile::remove(home));
    }
}

// A save gives the new file the old one's owner (where the process may give files away) and
// group. An account not in the file's group saves it with its own group, and that group then
// gets no more than every other account had; where every other account had more than the old
// group, whose members are others on the new file, it keeps its owner's bits only. No one reads
// new text who could not read the old, from the temporary file's creation on.
TEST_F(FilesTest, ASaveKeepsTheFilesOwnerAndGroup) {
    struct stat st;
    const QByteArray name = QFile::encodeName(Path("set.txt"));
    if (::geteuid() == 0) {
        ::chmod(QFile::encodeName(Make("set.txt", "old")).constData(), 0640);
        ASSERT_EQ(::chown(name.constData(), 1, 12345), 0);
        WriteLinesReplacingFile(Path("set.txt"), {"new"});
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 1u);
        EXPECT_EQ(st.st_gid, 12345u);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(Content("set.txt"), "new\r\n");
    }

    // An account saving its own file of group 12345 in its own folder, in that group or not.
    const uid_t me = ::geteuid();
    const gid_t myGroup = me == 0 ? 65533 : ::getegid();
    const gid_t fileGroup = me == 0 ? 12345 : myGroup; // only root makes files of other groups
    const TAccount account = {me == 0 ? 65533 : me, myGroup, {}};
    TAccount member = account;
    member.Groups = {fileGroup};
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    const QString own = Path("own");
    ASSERT_TRUE(CreateDir(own));
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), account.Uid, account.Gid), 0);
    const struct {
        const char* Why;
        mode_t Mode;
        bool Member;
        gid_t Group;
        mode_t Saved;
    } cases[] = {
        {"in the group", 0640, true, fileGroup, 0640},
        {"not in the group: group may read, others not", 0640, false, myGroup, 0600},
        {"not in the group: group may write, others read", 0664, false, myGroup, 0644},
        {"not in the group: others may more than the group", 0635, false, myGroup, 0600},
        {"not in the group: the group is shut out, others read", 0604, false, myGroup, 0600},
    };
    for (const auto& c : cases) {
        if (me != 0 && !c.Member)
            continue; // the file's group is the user's own: there is nothing to lose
        SCOPED_TRACE(c.Why);
        const QString file = own + "/set.txt";
        const QByteArray fileName = QFile::encodeName(file);
        ::unlink(fileName.constData());
        Make("own/set.txt", "old");
        ASSERT_EQ(::chown(fileName.constData(), account.Uid, fileGroup), 0);
        ASSERT_EQ(::chmod(fileName.constData(), c.Mode), 0);
        // The saver's child reports the temporary file's mode at its creation too.
        const std::string saved = RunAs(c.Member ? member : account, [&] {
            mode_t born = 0;
            TReplacementFile::OnStepHook = [&](TReplacementFile::TStep step,
                                               const QString& temporary) {
                struct stat made;
                if (step == TReplacementFile::TStep::Created &&
                    ::stat(QFile::encodeName(temporary).constData(), &made) == 0)
                    born = made.st_mode & 07777;
            };
            WriteLinesReplacingFile(file, {"new"});
            return "saved, born " + std::to_string(born);
        });
        ASSERT_EQ(saved.rfind("saved, born ", 0), 0u) << saved;
        const mode_t born = mode_t(std::stoul(saved.substr(12)));
        EXPECT_EQ(born & ~c.Saved & 0077, 0u) << "born " << std::oct << born;
        ASSERT_EQ(::stat(fileName.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, account.Uid);
        EXPECT_EQ(st.st_gid, c.Group);
        EXPECT_EQ(st.st_mode & 07777, c.Saved);
        EXPECT_EQ(Content("own/set.txt"), "new\r\n");
    }
}

// A save gives the new file the old one's access ACL exactly, and none where the old had none
// (never the folder's default ACL), before any text: from its creation on, no account may open
// the new file that may not read it once saved. Where the group cannot be kept (the saver is not
// in it), the new ACL gives every account what the old one gave it: the old group becomes a
// named group, the saver's group gets nothing (or what a named entry gave it), each named entry
// keeps what it gave under the old mask, and the mask is what they give together.
TEST_F(FilesTest, ASaveKeepsTheFilesAcl) {
    const bool root = ::geteuid() == 0; // only root makes files of other accounts and groups
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    ASSERT_TRUE(CreateDir(Path("shared")));
    ASSERT_EQ(::chmod(QFile::encodeName(Path("shared")).constData(), 0755), 0);
    if (!SetAcl(Path("shared"), "u::rwx,u:65532:r--,g::r-x,m::r-x,o::r-x", ACL_TYPE_DEFAULT)) {
        ASSERT_EQ(errno, EOPNOTSUPP);
        GTEST_SKIP() << "the file system of " << dir.path().toStdString() << " refuses ACLs";
    }
    const TAccount saver = {65531, 65531, {}}; // not in group 12345
    ASSERT_TRUE(CreateDir(Path("own")));
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(Path("own")).constData(), saver.Uid, saver.Gid), 0);
    }
    const struct {
        const char* Why;
        const char* File;
        const char* Acl; // of the old file; nullptr: there is none
        bool BySaver;    // saved by the account outside the file's group, else by this process
        const char* OldAccess;
        const char* SavedAcl; // nullptr: the old one's
        const char* SavedAccess;
    } cases[] = {
        {"the ACL denies a member of the group and lets another account read", "set.txt",
         "u::rw-,u:65533:---,u:65534:r--,g::r--,m::r--,o::---", false, "--r", nullptr, "--r"},
        {"the ACL denies an account what every other may", "set.txt",
         "u::rw-,u:65533:---,g::r--,m::r--,o::r--", false, "r-r", nullptr, "r-r"},
        {"no ACL, in a folder whose default ACL lets an account read", "shared/set.txt",
         "u::rw-,g::r--,o::---", false, "-r-", nullptr, "-r-"},
        {"the group the saver is not in becomes a named group, the saver's group gets nothing",
         "own/set.txt", "u::rw-,u:65534:---,g::r--,m::r--,o::r--", true, "rr-",
         "u::rw-,u:65534:---,g::---,g:12345:r--,m::r--,o::r--", "rr-"},
        {"the named entries keep what they gave under the old mask", "own/set.txt",
         "u::rw-,u:65533:rwx,g::rwx,g:65534:r-x,m::r--,o::---", true, "-rr",
         "u::rw-,u:65533:r--,g::---,g:12345:r--,g:65534:r--,m::r--,o::---", "-rr"},
        {"the saver's own named entries go, its group's becomes the group entry", "own/set.txt",
         "u::rw-,u:65531:r--,g::---,g:65531:rw-,m::rw-,o::r--", true, "r-r",
         "u::rw-,g::rw-,g:12345:---,m::rw-,o::r--", "r-r"},
        {"a named entry of the old group that holds the group entry's bits", "own/set.txt",
         "u::rw-,g::r--,g:12345:rw-,m::rw-,o::---", true, "-r-",
         "u::rw-,g::---,g:12345:rw-,m::rw-,o::---", "-r-"},
        {"a named entry of the old group beside the group entry, neither holding the other",
         "own/set.txt", "u::rw-,g::r--,g:12345:-w-,m::rw-,o::---", true, "-r-",
         "u::rw-,g::---,g:12345:---,m::---,o::---", "---"},
        {"a new file takes the folder's default ACL", "shared/new.txt", nullptr, false, "",
         "u::rw-,u:65532:r--,g::r-x,m::r--,o::r--", "rrr"},
    };
    for (const auto& c : cases) {
        if (!root && c.BySaver)
            continue;
        SCOPED_TRACE(c.Why);
        const QString file = Path(c.File);
        const QByteArray name = QFile::encodeName(file);
        if (c.Acl) {
            Make(c.File, "old");
            if (root) {
                ASSERT_EQ(::chown(name.constData(), c.BySaver ? saver.Uid : 0, 12345), 0);
            }
            ASSERT_TRUE(SetAcl(file, c.Acl)) << std::strerror(errno);
            if (root) {
                EXPECT_EQ(ReadAccess(file), c.OldAccess);
            }
        }
        const std::string oldAcl = AclText(file);
        std::string created; // the saver's child runs no hook of this process
        if (root && !c.BySaver)
            TReplacementFile::OnStepHook = [&](TReplacementFile::TStep step,
                                               const QString& temporary) {
                if (step == TReplacementFile::TStep::Created)
                    created = ReadAccess(temporary);
            };
        if (c.BySaver)
            EXPECT_EQ(RunAs(saver,
                            [&] {
                                WriteLinesReplacingFile(file, {"new"});
                                return std::string("saved");
                            }),
                      "saved");
        else
            WriteLinesReplacingFile(file, {"new"});
        TReplacementFile::OnStepHook = nullptr;
        EXPECT_EQ(AclText(file), c.SavedAcl ? c.SavedAcl : oldAcl);
        EXPECT_EQ(Content(c.File), "new\r\n");
        if (!root)
            continue;
        EXPECT_EQ(ReadAccess(file), c.SavedAccess);
        for (std::size_t i = 0; i < created.size(); ++i)
            EXPECT_TRUE(created[i] == '-' || c.SavedAccess[i] == 'r')
                << "the account read the temporary file: " << created;
    }
}

// An account may append to its own file in a folder it may only enter (0711), and save its own
// file in a folder it may only enter and write (a drop box, 1733), as the shell can.
TEST_F(FilesTest, AFolderTheAccountMayNotListStillTakesItsAppendsAndSaves) {
    const uid_t me = ::geteuid();
    // As root the folders are root's and the account another; otherwise they are the user's,
    // without the right to read them.
    const TAccount account = {me == 0 ? 65533 : me, me == 0 ? 65533 : ::getegid(), {}};
    const mode_t enterOnly = me == 0 ? 0711 : 0311, dropBox = me == 0 ? 01733 : 01333;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    ASSERT_TRUE(CreateDir(Path("enter")));
    ASSERT_TRUE(CreateDir(Path("drop")));
    for (const char* name : {"enter/notes.txt", "drop/plan.txt"}) {
        const QByteArray file = QFile::encodeName(Make(name, "old\r\n"));
        ASSERT_EQ(::chown(file.constData(), account.Uid, account.Gid), 0);
        ASSERT_EQ(::chmod(file.constData(), 0600), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(Path("enter")).constData(), enterOnly), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Path("drop")).constData(), dropBox), 0);
    const std::string got = RunAs(account, [&] {
        return ErrorOf([&] { AppendLine(Path("enter/notes.txt"), "new"); }) + "|" +
               ErrorOf([&] { WriteLinesReplacingFile(Path("drop/plan.txt"), {"new"}); });
    });
    ::chmod(QFile::encodeName(Path("enter")).constData(), 0700);
    ::chmod(QFile::encodeName(Path("drop")).constData(), 0700);
    EXPECT_EQ(got, "|");
    EXPECT_EQ(Content("enter/notes.txt"), "old\r\nnew\r\n");
    EXPECT_EQ(Content("drop/plan.txt"), "new\r\n");
    EXPECT_EQ(QDir(Path("drop")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"plan.txt"}));
}

// In a shared folder (sticky, writable by every account or by its group) a file or a pipe is
// written, appended to or replaced only when it belongs to the user or to the folder's owner,
// whether or not the kernel's own guards are on: another account's is refused, named, and left
// as it was (a save over it as root would have kept that account as the owner of the new text).
TEST_F(FilesTest, AnotherAccountsFileOrPipeInASharedFolderIsNeitherWrittenNorReplaced) {
    const uid_t me = ::geteuid();
    const uid_t folderOwner = me + 1, other = me + 2; // accounts that are not the user
    const struct {
        const char* Why;
        mode_t FolderMode;
        uid_t FolderUid, FileUid;
        bool Written;
    } cases[] = {
        {"the user's own files", 01777, folderOwner, me, true},
        {"the folder owner's files", 01777, folderOwner, folderOwner, true},
        {"another account's files", 01777, folderOwner, other, false},
        {"another account's files in the user's shared folder", 01777, me, other, false},
        {"another account's files in a sticky folder its group may write", 01770, folderOwner,
         other, false},
        {"the user's own files there, new files taking its group", 03770, folderOwner, me, true},
        {"a folder that is not sticky", 0777, folderOwner, other, true},
        {"a folder its group may write, not sticky", 02770, folderOwner, other, true},
        {"a sticky folder only its owner writes", 01755, me, other, true},
    };
    const QString shared = Path("shared");
    const QStringList files = {"plan.txt", "notes.txt", "log.txt", "table.txt"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        struct stat folderStatus = {};
        folderStatus.st_mode = S_IFDIR | c.FolderMode;
        folderStatus.st_uid = c.FolderUid;
        struct stat fileStatus = {};
        fileStatus.st_mode = S_IFREG | 0666;
        fileStatus.st_uid = c.FileUid;
        EXPECT_EQ(MayWriteFile(folderStatus, fileStatus), c.Written);
        if (me != 0 && (c.FolderUid != me || c.FileUid != me))
            continue; // giving files away needs root
        ASSERT_TRUE(CreateDir(shared));
        const auto give = [&](const QString& path, mode_t mode) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), c.FileUid, gid_t(-1)), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        };
        for (const QString& name : files)
            give(Make("shared/" + name, "old\r\n"), 0666);
        const QByteArray pipe = QFile::encodeName(shared + "/SorvanDB.txt");
        ASSERT_EQ(::mkfifo(pipe.constData(), 0666), 0);
        give(shared + "/SorvanDB.txt", 0666);
        const int reader = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), c.FolderUid, gid_t(-1)), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), c.FolderMode), 0);

        QStringList errors;
        const auto attempt = [&](const std::function<void()>& write) {
            try {
                write();
                errors << "";
            } catch (const EInOutError& e) {
                errors << e.Message();
                EXPECT_EQ(e.ErrorCode, rteNotTheUsersFile);
            }
        };
        attempt([&] { WriteLinesReplacingFile(shared + "/plan.txt", {"new"}); });
        attempt([&] { AppendLine(shared + "/notes.txt", "new"); });
        attempt([&] {
            TTextFile log(shared + "/log.txt");
            log.AppendOrCreate();
            log.WriteLn(u"new");
            log.Close();
        });
        attempt([&] {
            TTextFile table(shared + "/table.txt");
            table.Rewrite();
            table.WriteLn(u"new");
            table.Close();
        });
        attempt([&] { WriteLinesReplacingFile(shared + "/SorvanDB.txt", {"new"}); });
        char got[16] = {};
        const ssize_t piped = ::read(reader, got, sizeof got);
        ::close(reader);

        if (c.Written) {
            EXPECT_EQ(errors, QStringList({"", "", "", "", ""}));
            EXPECT_EQ(Content("shared/plan.txt"), "new\r\n");
            EXPECT_EQ(Content("shared/notes.txt"), "old\r\nnew\r\n");
            EXPECT_EQ(Content("shared/log.txt"), "old\r\nnew\r\n");
            EXPECT_EQ(Content("shared/table.txt"), "new\r\n");
            EXPECT_EQ(piped, 5);
        } else {
            QStringList refused;
            for (const QString& name : files + QStringList{"SorvanDB.txt"})
                refused << "Another account's file in a shared folder: \"" + shared + '/' + name +
                               '"';
            EXPECT_EQ(errors, refused);
            for (const QString& name : files)
                EXPECT_EQ(Content("shared/" + name), "old\r\n") << name.toStdString();
            EXPECT_LE(piped, 0); // nothing was written into the pipe
        }
        for (const QString& name : files) {
            struct stat st;
            ASSERT_EQ(::stat(QFile::encodeName(shared + '/' + name).constData(), &st), 0);
            EXPECT_EQ(st.st_uid, c.FileUid) << name.toStdString();
        }
        EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList({"log.txt", "notes.txt", "plan.txt", "SorvanDB.txt", "table.txt"}));
        ASSERT_TRUE(QDir(shared).removeRecursively());
    }
}

// In a shared folder (sticky, writable by every account or by its group) a file is deleted,
// renamed, replaced, copied over, or has its mode or time changed only when it belongs to the
// user or to the folder's owner, as root too, whom the kernel's sticky bit does not stop:
// another account's is refused (rteNotTheUsersFile) and left as it was. A file another
// account puts at a save's missing target before its rename is not replaced either.
TEST_F(FilesTest, OperationsByNameInASharedFolderActOnlyOnTheUsersOrTheFolderOwnersFiles) {
    ASSERT_TRUE(RunsAsRoot());
    const uid_t folderOwner = 65533, other = 65534;
    const struct {
        const char* Why;
        mode_t FolderMode;
        uid_t FolderUid, FileUid;
        bool Acted;
    } cases[] = {
        {"the user's own files", 01777, folderOwner, 0, true},
        {"the folder owner's files", 01777, folderOwner, folderOwner, true},
        {"another account's files", 01777, folderOwner, other, false},
        {"another account's files in the user's shared folder", 01777, 0, other, false},
        {"another account's files in a sticky folder its group may write", 01770, folderOwner,
         other, false},
        {"the folder owner's files there, new files taking its group", 03770, folderOwner,
         folderOwner, true},
        {"a folder that is not sticky", 0777, folderOwner, other, true},
    };
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(Path("xdg"))); // the trash
    const QString shared = Path("shared");
    const auto in = [&](const char* name) { return shared + '/' + name; };
    const QDateTime when(QDate(2020, 5, 6), QTime(7, 8, 9), Qt::UTC);
    const QStringList files = {"attr.txt",   "copied.txt",   "date.txt", "delete.txt",
                               "rename.txt", "replaced.txt", "trash.txt"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        ASSERT_TRUE(CreateDir(shared));
        const auto give = [&](const QString& path) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), c.FileUid, gid_t(-1)), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        };
        for (const QString& name : files)
            give(Make("shared/" + name, "old"));
        ASSERT_TRUE(CreateDir(in("folder")));
        give(in("folder"));
        const QDateTime before = FileAge(in("date.txt"));
        Make("mine.txt", "new");
        Make("source.txt", "copy");
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), c.FolderUid, gid_t(-1)), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), c.FolderMode), 0);

        const struct {
            const char* Name;
            std::function<bool()> Act;
        } operations[] = {
            {"DeleteFile", [&] { return DeleteFile(in("delete.txt")); }},
            {"RenameFile", [&] { return RenameFile(in("rename.txt"), in("renamed.txt")); }},
            {"ReplaceFile", [&] { return ReplaceFile(Path("mine.txt"), in("replaced.txt")); }},
            {"CopyFileBytes", [&] { return CopyFileBytes(Path("source.txt"), in("copied.txt")); }},
            {"FileSetAttr", [&] { return FileSetAttr(in("attr.txt"), faReadOnly); }},
            {"FileSetDate", [&] { return FileSetDate(in("date.txt"), when); }},
            {"RemoveDir", [&] { return RemoveDir(in("folder")); }},
            {"MoveFileToTrash", [&] { return MoveFileToTrash(in("trash.txt")); }},
        };
        for (const auto& operation : operations) {
            SCOPED_TRACE(operation.Name);
            errno = 0;
            const bool acted = operation.Act();
            const int error = errno;
            EXPECT_EQ(acted, c.Acted);
            if (!c.Acted) {
                EXPECT_EQ(error, rteNotTheUsersFile);
            }
        }
        if (c.Acted) {
            EXPECT_EQ(
                QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                QStringList({"attr.txt", "copied.txt", "date.txt", "renamed.txt", "replaced.txt"}));
            EXPECT_EQ(Content("shared/copied.txt"), "copy");
            EXPECT_EQ(Content("shared/replaced.txt"), "new");
            EXPECT_EQ(FileGetAttr(in("attr.txt")) & faReadOnly, faReadOnly);
            EXPECT_EQ(FileAge(in("date.txt")), when);
        } else {
            QStringList all = files;
            all << "folder";
            all.sort(Qt::CaseInsensitive);
            EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), all);
            for (const QString& name : files) {
                EXPECT_EQ(Content("shared/" + name), "old") << name.toStdString();
                struct stat st;
                ASSERT_EQ(::stat(QFile::encodeName(shared + '/' + name).constData(), &st), 0);
                EXPECT_EQ(st.st_uid, c.FileUid) << name.toStdString();
                EXPECT_EQ(st.st_mode & 07777, 0644u) << name.toStdString();
            }
            EXPECT_EQ(FileAge(in("date.txt")), before);

            // Another account's file put at a save's target after the save found it missing.
            TReplacementFile::OnStepHook = [&](TReplacementFile::TStep step, const QString&) {
                if (step != TReplacementFile::TStep::Checked)
                    return;
                const QByteArray late = QFile::encodeName(Make("shared/late.txt", "theirs"));
                ASSERT_EQ(::chown(late.constData(), other, other), 0);
            };
            EXPECT_EQ(ErrorOf([&] { WriteLinesReplacingFile(in("late.txt"), {"mine"}); }),
                      "Another account's file in a shared folder: \"" +
                          in("late.txt").toStdString() + '"');
            TReplacementFile::OnStepHook = nullptr;
            EXPECT_EQ(Content("shared/late.txt"), "theirs");
        }
        ASSERT_TRUE(QDir(shared).removeRecursively());
        QFile::remove(Path("mine.txt"));
    }
    if (savedDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedDataHome);
}

// A device or a pipe is written in place, never replaced by a file; a pipe nobody reads is
// refused rather than waited for.
TEST_F(FilesTest, DevicesAndPipesAreWrittenInPlace) {
    WriteLinesReplacingFile(QStringLiteral("/dev/null"), {"nothing"});

    const QString pipe = Path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    try {
        WriteLinesReplacingFile(pipe, {"lost"});
        ADD_FAILURE() << "a pipe without a reader was written";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ENXIO);
    }
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    WriteLinesReplacingFile(pipe, {"through"});
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 9);
    EXPECT_STREQ(got, "through\r\n");
    ::close(reader);
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System), QStringList({"pipe"}));
}

TEST_F(FilesTest, DirectoriesAttributesAndTimes) {
    EXPECT_TRUE(ForceDirectories(Path("x/y/z")));
    EXPECT_TRUE(ForceDirectories(Path("x/y/z")));
    EXPECT_TRUE(DirectoryExists(Path("x/y/z")));
    EXPECT_FALSE(FileExists(Path("x/y/z")));
    EXPECT_FALSE(CreateDir(Path("x")));
    EXPECT_FALSE(CreateDir(Path("p/q")));
    EXPECT_FALSE(RemoveDir(Path("x")));
    EXPECT_TRUE(RemoveDir(Path("x/y/z")));

    const QString f = Make("f.txt");
    EXPECT_EQ(FileGetAttr(Path("missing")), -1);
    EXPECT_EQ(FileGetAttr(f), faArchive);
    EXPECT_EQ(FileGetAttr(Path("x")), faDirectory);
    EXPECT_EQ(FileGetAttr(Make(".dot")), faArchive | faHidden);
    EXPECT_TRUE(FileSetAttr(f, faReadOnly | faArchive));
    EXPECT_EQ(FileGetAttr(f), faArchive | faReadOnly);
    EXPECT_TRUE(FileSetAttr(f, faArchive));
    EXPECT_EQ(FileGetAttr(f), faArchive);
    EXPECT_FALSE(FileSetAttr(Path("missing"), 0));

    const QDateTime when(QDate(2020, 5, 6), QTime(7, 8, 9, 250), Qt::UTC);
    EXPECT_TRUE(FileSetDate(f, when));
    EXPECT_EQ(FileAge(f), when);
    EXPECT_FALSE(FileAge(Path("missing")).isValid());
    EXPECT_FALSE(FileSetDate(Path("missing"), when));

    EXPECT_TRUE(FileCanOpenForReading(f));
    EXPECT_FALSE(FileCanOpenForReading(Path("missing")));
    EXPECT_FALSE(FileCanOpenForReading(dir.path()));
    EXPECT_TRUE(FileCanOpenForReading(QStringLiteral("/dev/null")));
    // A pipe nobody writes is no file to read, and is not waited for.
    const QString fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(RunInChild([&] { return QByteArray::number(FileCanOpenForReading(fifo)); }), "0");
}

TEST_F(FilesTest, TrashTakesTheFileAway) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(Path("xdg")));
    const QString f = Make("trash-me.txt", "bytes");
    EXPECT_TRUE(MoveFileToTrash(f));
    EXPECT_FALSE(FileExists(f));
    EXPECT_EQ(Content("xdg/Trash/files/trash-me.txt"), "bytes");
    EXPECT_FALSE(MoveFileToTrash(Path("missing.txt")));
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}

TEST_F(FilesTest, PathsAndFolders) {
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString here = QDir::currentPath();
    EXPECT_EQ(ExpandFileName("a/../b/./c.txt"), here + "/b/c.txt");
    EXPECT_EQ(ExpandFileName("sub/"), here + "/sub/");
    EXPECT_EQ(ExpandFileName("/x//y/../z"), "/x/z");
    EXPECT_EQ(ExpandFileName(""), "");
    QDir::setCurrent(saved);

    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    EXPECT_EQ(TempFolder(), dir.path() + "/");
    qputenv("TMPDIR", QFile::encodeName(Path("missing")));
    EXPECT_EQ(TempFolder(), "");
    if (tmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);

    EXPECT_EQ(ExecutableFolder(), QCoreApplication::applicationDirPath() + "/");
}

TEST(Environment, CaseInsensitiveLastMatchWins) {
    ::setenv("SORVAN_Env_Test", "one", 1);
    ::setenv("sorvan_env_test", "two", 1);
    ::setenv("SORVAN_ENV_TESTX", "three", 1);
    EXPECT_EQ(EnvironmentVariable(u"SORVAN_ENV_TEST"), "two");
    EXPECT_EQ(EnvironmentVariable(u"sorvan_env_testx"), "three");
    EXPECT_EQ(EnvironmentVariable(u"SORVAN_ENV"), "");
    EXPECT_EQ(EnvironmentVariable(u""), "");
    ::unsetenv("SORVAN_Env_Test");
    ::unsetenv("sorvan_env_test");
    ::unsetenv("SORVAN_ENV_TESTX");
    EXPECT_EQ(EnvironmentVariable(u"SORVAN_ENV_TEST"), "");
}

} // namespace
