#include "Dud_filesys.h"

#include "OsDrives.h"
#include "RtlExceptions.h"

#include "TempDirTest.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct TPathCase {
    const char* path;
    const char* expected;
};

TEST(PathStrings, ExtensionNameAndParent) {
    for (const TPathCase& c : {TPathCase{R"(C:\dir.x\name)", R"(C:\dir.x\name)"},
                               {"a.tar.gz", "a.tar"},
                               {".bashrc", ""},
                               {"/home/u/.profile", "/home/u/"},
                               {"/home/u.v/notes", "/home/u.v/notes"},
                               {"C:x.txt", "C:x"},
                               {"report.", "report"}})
        EXPECT_EQ(StripExtension(c.path), c.expected) << c.path;
    for (const TPathCase& c : {TPathCase{R"(C:\a\b.txt)", "b.txt"},
                               {"/x/y", "y"},
                               {"C:name", "name"},
                               {"plain", "plain"},
                               {R"(C:\a\)", ""}})
        EXPECT_EQ(StripPath(c.path), c.expected) << c.path;
    for (const TPathCase& c : {TPathCase{R"(C:\a\b\)", R"(C:\a\)"},
                               {R"(C:\a\b)", R"(C:\a\)"},
                               {"name", ""},
                               {"/usr/lib/", "/usr/"},
                               {"/usr", "/"},
                               {"/", ""},
                               {"", ""}})
        EXPECT_EQ(ParentDir(c.path), c.expected) << c.path;
}

TEST(PathStrings, RootsAndDrives) {
    EXPECT_TRUE(IsRootDir(" c:\\ "));
    EXPECT_TRUE(IsRootDir("D:/"));
    EXPECT_TRUE(IsRootDir("/"));
    EXPECT_TRUE(IsRootDir("  /"));
    EXPECT_FALSE(IsRootDir("C:"));
    EXPECT_FALSE(IsRootDir("C:\\x"));
    EXPECT_FALSE(IsRootDir("/usr"));
    EXPECT_FALSE(IsRootDir(""));

    EXPECT_EQ(ExtractDrive("d:\\data"), 3);
    EXPECT_EQ(ExtractDrive("Z:"), 25);
    EXPECT_EQ(ExtractDrive("data"), -1);
    EXPECT_EQ(ExtractDrive("1:"), 0);
    EXPECT_EQ(ExtractDrive("d"), -1);
    EXPECT_EQ(ExtractDrive(""), -1);
}

TEST(PathStrings, ShortNames) {
    EXPECT_TRUE(IsDOS83Path(R"(C:\DOCUME~1\FILE.TXT)"));
    EXPECT_TRUE(IsDOS83Path("/tmp/ABCDEFGH.TXT"));
    EXPECT_TRUE(IsDOS83Path("NAME.ABCDEFGHI")); // the last part may have 9
    EXPECT_FALSE(IsDOS83Path(R"(C:\MY DOCS\FILE.TXT)"));
    EXPECT_FALSE(IsDOS83Path("ABCDEFGHI.TXT"));
    EXPECT_FALSE(IsDOS83Path(R"(C:\ABCDEFGHI\X)"));
    EXPECT_FALSE(IsDOS83Path("A+B.TXT"));
    EXPECT_FALSE(IsDOS83Path(QString::fromUtf8("\xC3\x84.TXT")));
}

TEST(PathStrings, AbridgedForDisplay) {
    EXPECT_EQ(AbridgeFilePath(R"(C:\Program Files\Company\App\file.txt)", 20),
              R"(C:\..\..\..\file.txt)");
    // One-letter folders grow when replaced; the loop still ends at the file name.
    EXPECT_EQ(AbridgeFilePath(R"(C:\a\b\c\d\e.txt)", 5), R"(C:\..\..\..\..\e.txt)");
    EXPECT_EQ(AbridgeFilePath("/home/user/documents/file.txt", 20), "/../../../file.txt");
    EXPECT_EQ(AbridgeFilePath("/home/user/file.txt", 40), "/home/user/file.txt");
    EXPECT_EQ(AbridgeFilePath("file.txt", 2), "file.txt");
}

using DiskPathTest = TTempDirTest;

TEST_F(DiskPathTest, DOSToWinPathSpellsComponentsAsOnDisk) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("MixedCase/Sub"));
    Write("MixedCase/Sub/Data.TXT", "x");
    const QString base = DOSToWinPath(dir.path());
    EXPECT_EQ(base, QDir(dir.path()).canonicalPath());
    EXPECT_EQ(DOSToWinPath(base + "/mixedcase/SUB/data.txt"), base + "/MixedCase/Sub/Data.TXT");
    EXPECT_EQ(DOSToWinPath(base + "/MIXEDCASE/sub/"), base + "/MixedCase/Sub/");
    // A missing last component: the expanded path unchanged.
    EXPECT_EQ(DOSToWinPath(base + "/mixedcase/./sub/../missing.txt"),
              base + "/mixedcase/missing.txt");
    EXPECT_EQ(DOSToWinPath("/"), "/");
}

TEST(DriveList, RootVolumeIsDriveC) {
    QStringList drives{"stale"};
    BuildDriveList(drives);
    ASSERT_FALSE(drives.isEmpty());
    EXPECT_EQ(drives.front(), "C:");
    EXPECT_FALSE(drives.contains("A:"));
    EXPECT_FALSE(drives.contains("B:"));
    for (qsizetype i = 1; i < drives.size(); ++i)
        EXPECT_LT(drives[i - 1], drives[i]);

    EXPECT_GE(GetDiskDriveType(2), dtRemovable);
    EXPECT_EQ(GetDiskDriveType(0), dtNoRootDir);
    EXPECT_EQ(GetDiskDriveType(26), dtUnknown);
    EXPECT_EQ(GetDiskDriveType(-1), dtUnknown);
    EXPECT_GT(DiskFreeExtended(2), 0);
    EXPECT_EQ(DiskFreeExtended(0), -1);
    EXPECT_EQ(DiskFreeExtended(26), -1);
    EXPECT_TRUE(DiskIsReadOnly(1));
}

using ReadOnlyProbeTest = TTempDirTest;

TEST_F(ReadOnlyProbeTest, WritableFolderStaysAsItWas) {
    EXPECT_FALSE(DirIsReadOnly(dir.path()));
    EXPECT_FALSE(DirIsReadOnly(dir.path() + "/"));
    EXPECT_TRUE(
        QDir(dir.path())
            .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    // A file that holds the probe's plain name is never truncated or erased.
    Write("$%$LO%$.$$$", "user data");
    EXPECT_FALSE(DirIsReadOnly(dir.path()));
    EXPECT_EQ(Content("$%$LO%$.$$$"), "user data");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ReadOnlyProbeTest, UnwritableOrMissingFolderIsReadOnly) {
    EXPECT_TRUE(DirIsReadOnly(""));
    EXPECT_TRUE(DirIsReadOnly(Path("missing")));
    EXPECT_TRUE(DirIsReadOnly("/proc"));
}

// DirIsReadOnly of a folder as seen by a user who is not the superuser (the superuser writes
// into any folder): run as root, the probe runs in a child process that gives up root's rights
// first. Answers 1 (read-only), 0 (writable) or -1 (the probe could not be run).
int ReadOnlyForAnOrdinaryUser(const QString& folder) {
    if (::geteuid() != 0)
        return DirIsReadOnly(folder) ? 1 : 0;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        constexpr uid_t nobody = 65534;
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0 || ::geteuid() == 0)
            ::_exit(3);
        int answer = 2;
        try {
            answer = DirIsReadOnly(folder) ? 1 : 0;
        } catch (...) {
        }
        ::_exit(answer);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    return WEXITSTATUS(status);
}

TEST_F(ReadOnlyProbeTest, FolderWithoutWriteRightIsReadOnly) {
    // Both folders open to everybody but for writing into "locked", so an ordinary user
    // reaches them and only the missing write right tells them apart.
    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                   QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                   QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), all));
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("open"));
    ASSERT_TRUE(QFile::setPermissions(Path("locked"), all & ~QFile::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(Path("open"), all | QFile::WriteGroup | QFile::WriteOther));
    EXPECT_EQ(ReadOnlyForAnOrdinaryUser(Path("locked")), 1);
    EXPECT_EQ(ReadOnlyForAnOrdinaryUser(Path("open")), 0);
    EXPECT_TRUE(QDir(Path("open")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QFile::setPermissions(Path("locked"), all);
}

TEST(SystemInfo, FoldersAndEnvironment) {
    EXPECT_EQ(GetSystemDir(), "/usr/lib");
    EXPECT_EQ(GetWindowsDir(), "/usr");
    const QString temp = GetTempDir();
    EXPECT_TRUE(temp.endsWith('/'));
    EXPECT_TRUE(QDir(temp).exists());
    EXPECT_EQ(GetEnviroVar("path"), qEnvironmentVariable("PATH"));
    EXPECT_EQ(GetEnviroVar("SORVAN_SURELY_UNSET_VARIABLE"), "");
}

// The letters of an invented password of length n: a vowel first when n is odd, then
// consonant-vowel pairs, the two digits from the 7th character (appended to shorter words).
bool IsInventedPassword(const QString& word, int n) {
    static const QString vowels = "aeiouy", consonants = "bcdfghjklmnpqrstvwxz";
    if (word.size() != n)
        return false;
    const int letters = n - 2;
    const int digitsAt = letters < 7 ? letters : 6;
    QString rest = word;
    for (int i = 0; i < 2; ++i)
        if (!rest[digitsAt + i].isDigit() || rest[digitsAt + i].unicode() > '9')
            return false;
    rest.remove(digitsAt, 2);
    for (int i = 0; i < letters; ++i) {
        const bool vowel = (letters - i) % 2 == 1;
        if (!(vowel ? vowels : consonants).contains(rest[i]))
            return false;
    }
    return true;
}

TEST(Passwords, FormatHoldsForEveryLength) {
    EXPECT_EQ(InventPassword(3).size(), 4);
    EXPECT_EQ(InventPassword(20).size(), 14);
    EXPECT_EQ(InventPassword(-5).size(), 4);
    QSet<QChar> seen;
    for (int n = 4; n <= 14; ++n)
        for (int i = 0; i < 300; ++i) {
            const QString word = InventPassword(n);
            ASSERT_TRUE(IsInventedPassword(word, n)) << word.toStdString();
            for (const QChar c : word)
                seen.insert(c);
        }
    // Every letter of both tables and every digit turns up.
    EXPECT_EQ(seen.size(), 6 + 20 + 10);
    const QString nine = InventPassword(9);
    EXPECT_TRUE(nine[6].isDigit() && nine[7].isDigit()) << nine.toStdString();
}

TEST(Passwords, FlagsOnlyVaryTheCharactersThatExist) {
    const QString special = "_!$%#=0123456789";
    bool upperSeen = false, specialSeen = false;
    for (int i = 0; i < 500; ++i) {
        const int n = 4 + i % 20; // up to 23: the password still has 14 at most
        const QString mixed = InventPassword(n, true, false);
        ASSERT_TRUE(IsInventedPassword(mixed.toLower(), std::clamp(n, 4, 14)))
            << mixed.toStdString();
        upperSeen = upperSeen || mixed != mixed.toLower();

        const QString both = InventPassword(n, true, true);
        ASSERT_EQ(both.size(), std::clamp(n, 4, 14));
        for (const QChar c : both) {
            const bool letter = c.toLower() >= 'a' && c.toLower() <= 'z';
            ASSERT_TRUE(letter || special.contains(c)) << both.toStdString();
            specialSeen = specialSeen || (!letter && !c.isDigit());
        }
    }
    EXPECT_TRUE(upperSeen);
    EXPECT_TRUE(specialSeen);
    EXPECT_EQ(InventPassword(9, false, false).size(), 9);
}

} // namespace
