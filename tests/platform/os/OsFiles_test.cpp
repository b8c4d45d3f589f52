#include "OsFiles.h"

#include "ChildProcess.h"

#include "RtlExceptions.h"
#include "RtlLinks.h"
#include "RtlTextFile.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
// the umask gives), so it is never open to more accounts than the target is.
TEST_F(FilesTest, TheTemporaryFileIsBornWithTheTargetsPermissions) {
    const mode_t oldMask = ::umask(022);
    const struct {
        const char* Why;
        mode_t Target; // 0: no target yet
        mode_t AtCreation, Final;
    } cases[] = {
        {"private target", 0600, 0600, 0600},
        {"group may read", 0640, 0640, 0640},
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

// In a sticky folder that every account may write, a link at the target (a save) or at the
// file's name (an append) is followed only when it belongs to the user or to the folder's
// owner; another account's link is refused (ELOOP) and nothing is written anywhere, also when
// the user's own link leads to it. Elsewhere, and for the user's own links, the file the link
// names is written and the link stays.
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
        {"a folder that is not sticky", 0777, me, other, true},
        {"a sticky folder only its owner writes", 01755, me, other, true},
    };
    ASSERT_TRUE(CreateDir(Path("third")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        struct stat folderStatus = {};
        folderStatus.st_mode = S_IFDIR | c.FolderMode;
        folderStatus.st_uid = c.FolderUid;
        struct stat linkStatus = {};
        linkStatus.st_mode = S_IFLNK | 0777;
        linkStatus.st_uid = c.LinkUid;
        EXPECT_EQ(MayFollowLink(folderStatus, linkStatus), c.Followed);
        if (!mayGiveAway && (c.FolderUid != me || c.LinkUid != me))
            continue;
        const QString shared = Path("shared");
        ASSERT_TRUE(CreateDir(shared));
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), c.FolderUid, gid_t(-1)), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), c.FolderMode), 0);
        for (const char* name : {"plan.txt", "notes.txt", "log.txt"}) {
            const QString link = shared + '/' + name;
            Make(QStringLiteral("third/") + name, "old\r\n");
            ASSERT_TRUE(QFile::link(Path(QStringLiteral("third/") + name), link));
            ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), c.LinkUid, gid_t(-1)), 0);
        }
        const QString at = c.ThroughOwnLink ? Path("own") : shared;
        if (c.ThroughOwnLink) {
            ASSERT_TRUE(CreateDir(at));
            for (const char* name : {"plan.txt", "notes.txt", "log.txt"})
                ASSERT_TRUE(QFile::link(shared + '/' + name, at + '/' + name));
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
        attempt([&] {
            TTextFile notes(at + "/notes.txt");
            notes.Append();
            notes.WriteLn(u"new");
            notes.Close();
        });
        attempt([&] {
            TTextFile log(at + "/log.txt");
            log.AppendOrCreate();
            log.WriteLn(u"new");
            log.Close();
        });

        if (c.Followed) {
            EXPECT_EQ(errors, QStringList({"", "", ""}));
            EXPECT_EQ(Content("third/plan.txt"), "new\r\n");
            EXPECT_EQ(Content("third/notes.txt"), "old\r\nnew\r\n");
            EXPECT_EQ(Content("third/log.txt"), "old\r\nnew\r\n");
        } else {
            EXPECT_EQ(errors, QStringList({"Symbolic link not followed: \"" + at + "/plan.txt\"",
                                           "Symbolic link not followed: \"" + at + "/notes.txt\"",
                                           "Symbolic link not followed: \"" + at + "/log.txt\""}));
            for (const char* name : {"plan.txt", "notes.txt", "log.txt"})
                EXPECT_EQ(Content(QStringLiteral("third/") + name), "old\r\n") << name;
        }
        for (const char* name : {"plan.txt", "notes.txt", "log.txt"}) {
            EXPECT_TRUE(QFileInfo(shared + '/' + name).isSymLink()) << name;
            EXPECT_TRUE(QFileInfo(at + '/' + name).isSymLink()) << name;
        }
        EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList({"log.txt", "notes.txt", "plan.txt"}));
        EXPECT_EQ(QDir(Path("third")).entryList(QDir::Files),
                  QStringList({"log.txt", "notes.txt", "plan.txt"}));
        ASSERT_TRUE(QDir(shared).removeRecursively());
        ASSERT_TRUE(QDir(Path("own")).removeRecursively());
    }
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
