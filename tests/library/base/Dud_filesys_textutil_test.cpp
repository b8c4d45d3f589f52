#include "Dud_filesys.h"
#include "Dud_filesys_textutil_detail.h"

#include "RtlExceptions.h"
#include "RtlTextFile.h"

#include "TempDirTest.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <functional>
#include <vector>

namespace {

using TextUtilTest = TTempDirTest;

TEST_F(TextUtilTest, AppendCreatesThenAdds) {
    AppendToTextFile(Path("log.txt"), "x");
    EXPECT_EQ(Content("log.txt"), "x\r\n");
    AppendToTextFile(Path("log.txt"), QStringList{"y", "", "z"});
    EXPECT_EQ(Content("log.txt"), "x\r\ny\r\n\r\nz\r\n");
    EXPECT_THROW(AppendToTextFile(Path("no/log.txt"), "x"), EInOutError);
    QDir(dir.path()).mkdir("folder");
    EXPECT_THROW(AppendToTextFile(Path("folder"), "x"), EInOutError);
}

TEST_F(TextUtilTest, LastLinesOldestFirst) {
    int total = -1;
    const QString five = Write("five.txt", "a\r\nb\r\nc\nd\r\ne");
    EXPECT_EQ(ReadLastNLinesOfTextFile(five, 3, total), (TStrArray{"c", "d", "e"}));
    EXPECT_EQ(total, 5);
    EXPECT_EQ(ReadLastNLinesOfTextFile(Write("two.txt", "a\nb\n"), 3, total),
              (TStrArray{"", "a", "b"}));
    EXPECT_EQ(total, 2);
    EXPECT_EQ(ReadLastNLinesOfTextFile(five, 0, total), TStrArray{});
    EXPECT_EQ(total, 5);

    // The open form leaves the file open at its start.
    TTextFile f(five);
    f.Reset();
    f.ReadLn();
    EXPECT_EQ(ReadLastNLinesOfTextFile(f, 1, total), TStrArray{"e"});
    EXPECT_EQ(f.ReadLn(), "a");
    f.Close();
}

TEST_F(TextUtilTest, CountLinesReportsEveryThousand) {
    QByteArray text;
    for (int i = 1; i <= 2500; ++i)
        text += QByteArray::number(i) + "\r\n";
    std::vector<double> reports;
    const auto feedback = [&](TObject* sender, double count, double percent) {
        EXPECT_EQ(sender, nullptr);
        EXPECT_EQ(percent, 0);
        reports.push_back(count);
    };
    EXPECT_EQ(CountLinesInTextFile(Write("n.txt", text), feedback), 2500);
    EXPECT_EQ(reports, (std::vector<double>{1000, 2000}));
    EXPECT_EQ(CountLinesInTextFile(Write("e.txt", ""), nullptr), 0);
    EXPECT_EQ(CountLinesInTextFile(Write("l.txt", "a\n\nlast"), nullptr), 3);

    TTextFile f(Path("l.txt"));
    f.Reset();
    f.ReadLn();
    EXPECT_EQ(CountLinesInTextFile(f, nullptr), 3);
    EXPECT_EQ(f.ReadLn(), "a");
    f.Close();
    EXPECT_THROW(CountLinesInTextFile(Path("missing.txt"), nullptr), EInOutError);
}

// The lines of a file of line feeds as the counters read them (the counting of both counters,
// fed by a stand-in for the text file, which a test can give 2^31 lines and more).
class TLineFeeds {
public:
    explicit TLineFeeds(qint64 lines) : FLines(lines) {}
    void Rewind() { FRead = 0; }
    bool Next(QString* line) {
        if (FRead == FLines)
            return false;
        ++FRead;
        if (line)
            line->clear();
        return true;
    }
    QString Name() const { return QStringLiteral("/club/lines.txt"); }

private:
    qint64 FLines;
    qint64 FRead = 0;
};

// A file of 2^31 + 10 lines (2 GiB and 10 bytes of line feeds) holds more lines than the
// counters' int results: both raise the input/output error naming the file, instead of a
// negative count or a ring slot before the ring. 2^31 - 1 lines still count.
TEST(TextUtilManyLines, MoreLinesThanAnIntHoldsRaise) {
    const qint64 tooMany = (qint64{1} << 31) + 10;
    const QString message = SysErrorMessage(EOVERFLOW) + QStringLiteral(": \"/club/lines.txt\"");
    const struct {
        const char* Counter;
        std::function<void(TLineFeeds&)> Count;
    } counters[] = {
        {"CountLinesInTextFile",
         [](TLineFeeds& lines) { dud_filesys_detail::CountLines(lines, nullptr); }},
        {"ReadLastNLinesOfTextFile",
         [](TLineFeeds& lines) {
             int total = 0;
             dud_filesys_detail::ReadLastNLines(lines, 3, total);
         }},
    };
    for (const auto& c : counters) {
        SCOPED_TRACE(c.Counter);
        TLineFeeds lines(tooMany);
        try {
            c.Count(lines);
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode, EOVERFLOW);
            EXPECT_EQ(e.Message(), message);
        }
    }

    TLineFeeds most(INT_MAX);
    EXPECT_EQ(dud_filesys_detail::CountLines(most, nullptr), INT_MAX);
}

TEST(TextUtil, FileNameTagsAndExtensions) {
    EXPECT_EQ(InsertBeforeFileExt("_old", "data/a.b.txt"), "data/a_old.b.txt");
    EXPECT_EQ(InsertBeforeFileExt("_old", "readme"), "readme_old");
    EXPECT_EQ(InsertBeforeFileExt("_old", "v1.2/readme"), "v1.2/readme_old");
    EXPECT_EQ(EnsureDefaultFileExt("report", "txt"), "report.txt");
    EXPECT_EQ(EnsureDefaultFileExt("report", ".txt"), "report.txt");
    EXPECT_EQ(EnsureDefaultFileExt("report.csv", "txt"), "report.csv");
    EXPECT_EQ(EnsureDefaultFileExt("report.", "txt"), "report.");
    EXPECT_EQ(EnsureDefaultFileExt("v1.2/report", "txt"), "v1.2/report.txt");
    EXPECT_EQ(EnsureDefaultFileExt("report", ""), "report");
}

TEST_F(TextUtilTest, SearchingText) {
    const QString f = Write("s.txt", "abc\r\ndxy\r\nXYZ\r\n");
    EXPECT_EQ(DetectStringInFile(f, "xy", false, 10), 5);
    EXPECT_EQ(DetectStringInFile(f, "xy", false, 4), 0);
    EXPECT_EQ(DetectStringInFile(f, "YZ", false, 100), 8);
    EXPECT_EQ(DetectStringInFile(f, "BC", true, 100), 2);
    EXPECT_EQ(DetectStringInFile(f, "", false, 100), 0);

    QString line = "stale";
    EXPECT_EQ(FindFirstMatchInTextFile(f, "yz", true, line), 2);
    EXPECT_EQ(line, "XYZ");
    EXPECT_EQ(FindFirstMatchInTextFile(f, "yz", false, line), 0);
    EXPECT_EQ(line, "");
    EXPECT_EQ(FindFirstMatchInTextFile(f, "xy", false, line), 2);
    EXPECT_EQ(line, "dxy");
}

TEST_F(TextUtilTest, ProgramOfAFileType) {
    const char* vars[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"};
    QList<QByteArray> saved;
    for (const char* v : vars)
        saved << qgetenv(v);
    QDir(dir.path()).mkpath("config");
    QDir(dir.path()).mkpath("data/applications");
    QDir(dir.path()).mkpath("sys");
    QFile::link("/usr/share/mime", Path("sys/mime"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path("config")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(Path("none")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(Path("data")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(Path("sys")));
    Write("config/mimeapps.list", "[Default Applications]\napplication/pdf=viewer.desktop;\n");
    Write("data/applications/viewer.desktop", "[Desktop Entry]\nExec=viewer %U\n");

    EXPECT_EQ(GetProgAssoc("pdf"), "viewer %U");
    EXPECT_EQ(GetProgAssoc("png"), "image/png"); // a known type that nothing opens
    EXPECT_EQ(GetProgAssoc("nosuchextension"), "");

    for (int i = 0; i < 4; ++i)
        if (saved[i].isNull())
            qunsetenv(vars[i]);
        else
            qputenv(vars[i], saved[i]);
}

} // namespace
