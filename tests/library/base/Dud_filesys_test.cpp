#include "Dud_filesys.h"

#include "Accounts.h"
#include "OsFiles.h"
#include "RtlTextFile.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

class FileSysTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    QString Make(const QString& name, const QByteArray& bytes = "x") const {
        QDir(dir.path()).mkpath(QFileInfo(Path(name)).path());
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(bytes);
        return Path(name);
    }

    QByteArray Content(const QString& name) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // The names in a directory, sorted, to see that no temporary file stays.
    QStringList Entries(const QString& sub = ".") const {
        return QDir(Path(sub)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                         QDir::Name);
    }

    static void MakeReadOnly(const QString& path) { ::chmod(QFile::encodeName(path), 0444); }

    QTemporaryDir dir;
};

using TPair = std::pair<qint64, qint64>;

TEST_F(FileSysTest, CopyReportsEveryBlockAndKeepsTheDate) {
    const QByteArray data(8192, 'a');
    const QString src = Make("src.bin", data);
    const QDateTime old = QDateTime::fromSecsSinceEpoch(1000000000, Qt::UTC);
    ASSERT_TRUE(FileSetDate(src, old));
    std::vector<TPair> seen;
    const auto record = [&](qint64 b, qint64 s) { seen.emplace_back(b, s); };

    EXPECT_EQ(FileCopyFeedBk(src, Path("dst.bin"), false, record), fcOK);
    // An exact block needs a second read, which returns nothing.
    EXPECT_EQ(seen, (std::vector<TPair>{{0, 8192}, {0, 8192}, {8192, 8192}, {8192, 8192}}));
    EXPECT_EQ(Content("dst.bin"), data);
    EXPECT_EQ(FileAge(Path("dst.bin")), old);

    // Into a directory: under the source's own name; no feedback needed. The
    // attributes come along, without the read-only one.
    QDir(dir.path()).mkdir("sub");
    ::chmod(QFile::encodeName(src), 0550);
    EXPECT_EQ(FileCopyFeedBk(src, Path("sub"), true, nullptr), fcOK);
    EXPECT_EQ(Content("sub/src.bin"), data);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(Path("sub/src.bin")), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0750u);
    ::chmod(QFile::encodeName(src), 0644);

    // A larger file arrives whole.
    QByteArray big(3 * 8192 + 17, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    EXPECT_EQ(FileCopyFeedBk(Make("big.bin", big), Path("big.copy"), false, nullptr), fcOK);
    EXPECT_EQ(Content("big.copy"), big);
    EXPECT_EQ(Entries(), QStringList({"big.bin", "big.copy", "dst.bin", "src.bin", "sub"}));
}

TEST_F(FileSysTest, CopyFailuresLeaveTheDestinationAlone) {
    const QString src = Make("src.bin", QByteArray(5 * 8192, 's'));
    const QString dst = Make("dst.bin", "previous");

    // Aborted from the feedback: reported, and the old destination stays.
    int calls = 0;
    const auto abortSecond = [&](qint64, qint64) {
        if (++calls == 3)
            AbortAnyFileCopying();
    };
    EXPECT_EQ(FileCopyFeedBk(src, dst, false, abortSecond), fcAborted);
    EXPECT_EQ(Content("dst.bin"), "previous");
    // The next copy starts with the request cleared.
    EXPECT_EQ(FileCopyFeedBk(src, dst, false, nullptr), fcOK);
    EXPECT_EQ(Content("dst.bin"), QByteArray(5 * 8192, 's'));

    // Onto itself: refused, the file keeps its bytes.
    EXPECT_EQ(FileCopyFeedBk(src, src, false, nullptr), fcDestNotCreated);
    EXPECT_EQ(Content("src.bin"), QByteArray(5 * 8192, 's'));
    EXPECT_EQ(FileCopyFeedBk(src, dir.path() + "/./src.bin", false, nullptr), fcDestNotCreated);

    // A read-only destination and a missing folder cannot be created.
    const QString locked = Make("locked.bin", "keep");
    MakeReadOnly(locked);
    EXPECT_EQ(FileCopyFeedBk(src, locked, false, nullptr), fcDestNotCreated);
    EXPECT_EQ(Content("locked.bin"), "keep");
    EXPECT_EQ(FileCopyFeedBk(src, Path("missing/dst.bin"), false, nullptr), fcDestNotCreated);

    // A missing source raises before any code.
    EXPECT_THROW(FileCopyFeedBk(Path("none.bin"), dst, false, nullptr), EInOutError);
    EXPECT_EQ(Entries(), QStringList({"dst.bin", "locked.bin", "src.bin"}));
}

// A copy gives no account more reading than the source gave, nor than the destination it
// replaces: a new destination takes the source's bits (less the umask) and group, an existing one
// keeps its own, narrowed to the source's reading. Keeping the attributes carries only that a
// copy is not read-only (its owner may write it), never the source's reading onto the
// destination's group. As root, each account's reading is tried in a child process.
TEST_F(FileSysTest, ACopyGivesNoAccountMoreReadingThanBothFilesGave) {
    const bool root = ::geteuid() == 0; // only root makes files of other groups
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    const mode_t mask = ::umask(022);
    const gid_t mine = ::getegid();
    const struct {
        const char* Why;
        mode_t SourceMode;
        gid_t SourceGroup;
        mode_t DestMode; // 0: no destination yet
        gid_t DestGroup;
        bool Keep;
        mode_t Mode;
        gid_t Group;
        const char* Access; // of 65532, 65533 (in group 12345) and 65534, as root
    } cases[] = {
        {"a secret of the owner's group kept over one of group 12345", 0640, mine, 0600, 12345,
         true, 0600, 12345, "---"},
        {"a private source over a file every account reads", 0600, mine, 0644, mine, false, 0600,
         mine, "---"},
        {"a private source to a new name", 0600, mine, 0, 0, false, 0600, mine, "---"},
        {"a source of group 12345 to a new name", 0640, 12345, 0, 0, true, 0640, 12345, "-r-"},
        {"a read-only source: the copy is writable, nothing more", 0444, mine, 0644, mine, true,
         0644, mine, "rrr"},
    };
    for (const auto& c : cases) {
        if (!root && (c.SourceGroup != mine || (c.DestMode && c.DestGroup != mine)))
            continue;
        SCOPED_TRACE(c.Why);
        const QString source = Make("source.txt", "secret");
        ASSERT_EQ(::chown(QFile::encodeName(source).constData(), uid_t(-1), c.SourceGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), c.SourceMode), 0);
        const QString dest = Path("dest.txt");
        const QByteArray destName = QFile::encodeName(dest);
        if (c.DestMode) {
            Make("dest.txt", "previous");
            ASSERT_EQ(::chown(destName.constData(), uid_t(-1), c.DestGroup), 0);
            ASSERT_EQ(::chmod(destName.constData(), c.DestMode), 0);
        }
        EXPECT_EQ(FileCopyFeedBk(source, dest, c.Keep, nullptr), fcOK);
        EXPECT_EQ(Content("dest.txt"), "secret");
        struct stat st;
        ASSERT_EQ(::stat(destName.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.Mode);
        EXPECT_EQ(st.st_gid, c.Group);
        if (root) {
            EXPECT_EQ(ReadAccess(dest), c.Access);
        }
        ::chmod(QFile::encodeName(source).constData(), 0600);
        ASSERT_TRUE(QFile::remove(source));
        ASSERT_TRUE(QFile::remove(dest));
    }
    ::umask(mask);
}

// Another account that can write into the folder swaps the copy's temporary file for a link to
// one of the user's files: the source's date and attributes never reach that file, and the copy
// fails leaving the destination as it was.
TEST_F(FileSysTest, ALinkPlantedAtTheTemporaryNameGetsNoDateOrAttributes) {
    using TStep = TReplacementFile::TStep;
    const QString src = Make("src.bin", "copied");
    ASSERT_TRUE(FileSetDate(src, QDateTime::fromSecsSinceEpoch(1000000000, Qt::UTC)));
    ::chmod(QFile::encodeName(src), 0755);
    const QString dst = Make("dst.bin", "previous");
    const QString victim = Make("victim.bin", "victim");
    ::chmod(QFile::encodeName(victim), 0600);
    const QDateTime victimDate = FileAge(victim);
    int planted = 0;
    TReplacementFile::OnStepHook = [&](TStep step, const QString& temporary) {
        if (step != TStep::Created)
            return;
        ASSERT_TRUE(QFile::remove(temporary));
        ASSERT_TRUE(QFile::link(victim, temporary));
        ++planted;
    };
    EXPECT_EQ(FileCopyFeedBk(src, dst, true, nullptr), fcDestNotCreated);
    TReplacementFile::OnStepHook = nullptr;
    EXPECT_EQ(planted, 1);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(victim), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(FileAge(victim), victimDate);
    EXPECT_EQ(Content("victim.bin"), "victim");
    EXPECT_EQ(Content("dst.bin"), "previous");
}

TEST_F(FileSysTest, CopyFileTreeCopiesDepthFirstAndRefusesItself) {
    Make("tree/a.txt", "A");
    Make("tree/sub/b.txt", "BB");
    Make("tree/sub/deeper/c.txt", "CCC");
    QStringList names;
    std::vector<int> counts;
    const auto record = [&](qint64, qint64, const QString& name, int count) {
        if (names.isEmpty() || names.back() != name)
            names << name;
        counts.push_back(count);
    };
    CopyFileTree(Path("tree"), Path("copy/of/tree"), false, record);
    EXPECT_EQ(Content("copy/of/tree/a.txt"), "A");
    EXPECT_EQ(Content("copy/of/tree/sub/b.txt"), "BB");
    EXPECT_EQ(Content("copy/of/tree/sub/deeper/c.txt"), "CCC");
    const QString d = Path("copy/of/tree/");
    EXPECT_EQ(names, QStringList({d + "a.txt", d + "sub/b.txt", d + "sub/deeper/c.txt"}));
    // (0, size) first, one block, the final pair, and the pair once more after each file.
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}));

    // The same directory written another way, or a folder inside the source:
    // nothing is copied (the copy would run into itself).
    CopyFileTree(Path("tree"), dir.path() + "/./tree/", false, nullptr);
    CopyFileTree(Path("tree"), Path("tree/sub/inner"), false, nullptr);
    EXPECT_EQ(Entries("tree"), QStringList({"a.txt", "sub"}));
    EXPECT_EQ(Entries("tree/sub"), QStringList({"b.txt", "deeper"}));

    // An abort from the feedback ends the tree copy.
    int files = 0;
    CopyFileTree(Path("tree"), Path("partial"), false,
                 [&](qint64, qint64, const QString&, int count) {
                     files = count;
                     AbortAnyFileCopying();
                 });
    EXPECT_EQ(files, 1);
    EXPECT_EQ(Entries("partial"), QStringList({"a.txt"}));
}

TEST_F(FileSysTest, DeletingFilesAndTrees) {
    Make("d/a.txt");
    Make("d/b.txt");
    Make("d/.hidden.txt");
    Make("d/c.dat");
    MakeReadOnly(Make("d/ro.txt"));
    QDir(dir.path()).mkpath("d/dir.txt");
    EXPECT_EQ(DeleteFiles(Path("d/*.TXT")), 2);
    EXPECT_EQ(Entries("d"), QStringList({".hidden.txt", "c.dat", "dir.txt", "ro.txt"}));
    // The folder found in another letter case is where the files are deleted, and only what
    // was deleted counts.
    Make("data/a.tmp");
    Make("data/b.tmp");
    EXPECT_EQ(DeleteFiles(Path("DATA/*.tmp")), 2);
    EXPECT_EQ(Entries("data"), QStringList());
    EXPECT_EQ(DeleteFiles(Path("DATA/*.tmp")), 0);

    // A read-only file stops the tree deletion and is named.
    Make("t/x/y/z.txt");
    const QString ro = Make("t/x/ro.txt");
    MakeReadOnly(ro);
    EXPECT_EQ(DelDirTree(Path("t")), ro);
    EXPECT_TRUE(DirExists(Path("t/x")));
    ::chmod(QFile::encodeName(ro), 0644);
    EXPECT_EQ(DelDirTree(Path("t/")), "");
    EXPECT_FALSE(DirExists(Path("t")));
    EXPECT_EQ(DelDirTree(""), "");

    // A link to a directory outside the tree is removed, not followed.
    Make("outside/keep.txt");
    Make("u/file.txt");
    ASSERT_TRUE(QFile::link(Path("outside"), Path("u/link")));
    EXPECT_EQ(DelDirTree(Path("u")), "");
    EXPECT_EQ(Content("outside/keep.txt"), "x");
}

TEST_F(FileSysTest, MoveToRecycleBinUsesTheTrash) {
    const TScopedEnvironment trash("XDG_DATA_HOME", QFile::encodeName(Path("xdg")));
    Make("r/a.log", "first");
    Make("r/b.log", "second");
    Make("r/keep.txt");
    EXPECT_EQ(MoveToRecycleBin(Path("r/*.log")), 2);
    EXPECT_EQ(Entries("r"), QStringList({"keep.txt"}));
    EXPECT_EQ(Content("xdg/Trash/files/b.log"), "second");
    // A folder found in another letter case: its files go, and count.
    Make("r/c.log", "third");
    EXPECT_EQ(MoveToRecycleBin(Path("R/*.log")), 1);
    EXPECT_EQ(Entries("r"), QStringList({"keep.txt"}));
    EXPECT_EQ(Content("xdg/Trash/files/c.log"), "third");
}

TEST_F(FileSysTest, LetterCaseOfNames) {
    Make("c/One.TXT");
    Make("c/Sub/Two.txt");
    Make("c/other.dat");
    SetAllFilenameCase(Path("c/*.txt"), true);
    EXPECT_EQ(Entries("c"), QStringList({"ONE.TXT", "Sub", "other.dat"}));
    SetAllFilenameCase(Path("c/*"), false);
    EXPECT_EQ(Entries("c"), QStringList({"one.txt", "other.dat", "sub"}));
    EXPECT_EQ(Entries("c/sub"), QStringList({"two.txt"}));
    // Two names that become one: the rename fails and is raised.
    Make("c/TWO.TXT");
    Make("c/two.txt");
    EXPECT_THROW(SetAllFilenameCase(Path("c/two.txt"), true), EInOutError);
}

TEST_F(FileSysTest, ScanningCountingAndFinding) {
    Make("s/b.txt");
    Make("s/a.TXT");
    Make("s/x.dat");
    Make("s/k/c.txt");
    Make("s/k/m/d.txt");
    Make("s/l/e.txt");
    QStringList list{"kept"};
    QStringList dirs;
    ScanFilesToStrList(Path("s/*.txt"), true, &list,
                       [&](const QString& current, int) { dirs << current; });
    const QString s = Path("s/");
    EXPECT_EQ(list, QStringList({"kept", s + "a.TXT", s + "b.txt", s + "k/c.txt", s + "k/m/d.txt",
                                 s + "l/e.txt"}));
    EXPECT_EQ(dirs, QStringList({s, s + "k/", s + "k/m/", s + "l/"}));
    EXPECT_EQ(CountFiles(Path("s/*.txt"), false, nullptr), 2);
    EXPECT_EQ(CountFiles(Path("s/*.txt"), true, nullptr), 5);
    ScanFilesToStrList(Path("s/*.txt"), true, nullptr, nullptr); // no list: nothing happens

    EXPECT_EQ(FileDetect(Path("s/D.TXT")), s + "k/m/d.txt");
    EXPECT_EQ(FileDetect(Path("s/x.dat")), s + "x.dat");
    EXPECT_EQ(FileDetect(Path("s/none.txt")), "");
}

TEST_F(FileSysTest, DirectoryTestsAndSizes) {
    QDir(dir.path()).mkpath("only/sub");
    QDir(dir.path()).mkpath("void");
    Make("sized.bin", QByteArray(1234, 'z'));
    Make("empty.bin", "");
    EXPECT_TRUE(DirExists(Path("only")));
    EXPECT_FALSE(DirExists(Path("sized.bin")));
    EXPECT_FALSE(DirExists(""));
    EXPECT_FALSE(DirEmpty(Path("only")));
    EXPECT_TRUE(DirEmpty(Path("void")));
    EXPECT_TRUE(DirEmpty(Path("missing")));
    EXPECT_EQ(GetFileSize(Path("sized.bin")), 1234);
    EXPECT_EQ(GetFileSize(Path("empty.bin")), 0);
    EXPECT_EQ(GetFileSize(Path("missing.bin")), -1);
}

TEST_F(FileSysTest, TextFileTypeFromTheFirstBytes) {
    const struct {
        QByteArray bytes;
        TTextfileType type;
    } cases[] = {
        {"\xEF\xBB\xBFtext", tftUTF8},
        {QByteArray("\xFF\xFE\x00\x00", 4), tftUnicode4_le},
        {QByteArray("\x00\x00\xFE\xFF", 4), tftUnicode4_be},
        {QByteArray("\xFF\xFE\x41\x00", 4), tftUnicode_le},
        {QByteArray("\xFE\xFF\x00\x41", 4), tftUnicode_be},
        {"{\\rtf1", tftRTF},
        {"plain", tftUnknown},
        {"", tftUnknown},
        {"\xFF\xFE", tftUnicode4_le}, // the missing bytes read as 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckTextFileType(Make("t.txt", c.bytes)), c.type) << c.bytes.toHex().data();
    EXPECT_THROW(CheckTextFileType(Path("missing.txt")), EInOutError);
}

TEST_F(FileSysTest, EnsureCRLFRepairsLoneCarriageReturns) {
    const struct {
        QByteArray in, out;
    } cases[] = {
        {"a\rx", "a\r\nx"},   {"a\r\nb", "a\r\nb"},     {"end\r", "end\r\n"},
        {"\r\rx", "\r\n\rx"}, {"lf\nonly", "lf\nonly"}, {"", ""},
    };
    for (const auto& c : cases) {
        EnsureCRLFInFile(Make("in.txt", c.in), Path("out.txt"));
        EXPECT_EQ(Content("out.txt"), c.out) << c.in.toStdString();
    }
    // In place, and across the reading blocks.
    QByteArray big;
    for (int i = 0; i < 40000; ++i)
        big += "ab\r";
    EnsureCRLFInFile(Make("big.txt", big), Path("big.txt"));
    EXPECT_EQ(Content("big.txt"), QByteArray(big).replace("\r", "\r\n"));
    EXPECT_THROW(EnsureCRLFInFile(Path("missing.txt"), Path("out.txt")), EInOutError);
    EXPECT_THROW(EnsureCRLFInFile(Path("in.txt"), Path("no/out.txt")), EInOutError);
}

TEST_F(FileSysTest, ReadNextWordSkipsBlanksAndLineEnds) {
    TTextFile f(Make("words.txt", "  12 \r\n\t345"));
    f.Reset();
    EXPECT_EQ(ReadNextWordInTextFile(f), "12");
    EXPECT_EQ(ReadNextWordInTextFile(f), "345");
    EXPECT_EQ(ReadNextWordInTextFile(f), "");
    f.Close();
}

} // namespace

namespace {

TEST_F(FileSysTest, WriteFailuresAreReported) {
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const QString src = Make("src.txt", "a\rb\r\n");
    EXPECT_EQ(FileCopyFeedBk(src, "/dev/full", false, nullptr), fcWriteFailed);
    EXPECT_THROW(EnsureCRLFInFile(src, "/dev/full"), EInOutError);
    EXPECT_THROW(AppendToTextFile("/dev/full", "line"), EInOutError);
}

} // namespace
