// Tests of the curve fitter's ASC table export and import.

#include "Dud_math2.h"
#include "Math2TestSupport.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using math2_test::RaisedMessage;

class CurveFitAsc : public testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QByteArray ReadAll(const QString& name) const {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QString Write(const QString& name, const QByteArray& contents) const {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
        return Path(name);
    }
    static void Enter(TCurveFit& cf, const std::vector<std::pair<double, double>>& pairs) {
        for (const auto& [x, y] : pairs)
            cf.EnterStatValue(x, y);
    }
    QTemporaryDir dir;
};

TEST_F(CurveFitAsc, ExportWritesTheTable) {
    TCurveFit cf;
    Enter(cf, {{1.5, 2.25}, {-3, 4.004}, {1e7, -0.125}});
    // The file name as passed goes into the comment: a bare name, written in
    // the working folder.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const QString result = cf.ExportAsASC("a.asc", "", 2);
    QDir::setCurrent(before);
    EXPECT_EQ(result, "");
    EXPECT_EQ(ReadAll("a.asc"), "Exported by DUD TCurveFit component: a.asc\r\n"
                                "2\t;nr. of columns\r\n"
                                "3\t;nr. of rows\r\n"
                                "FALSE TRUE FALSE\t;row attributes, column names, row names\r\n"
                                "x   y\r\n"
                                "1.50\t2.25\r\n"
                                "-3.00\t4.00\r\n"
                                "10000000.00\t-0.13\r\n");

    // Line feeds of the comment become blanks; an empty fitter writes the header alone.
    TCurveFit empty;
    EXPECT_EQ(empty.ExportAsASC(Path("e.asc"), "first\nsecond\n", 3), "");
    EXPECT_EQ(ReadAll("e.asc"),
              "first second \r\n2\t;nr. of columns\r\n0\t;nr. of rows\r\n"
              "FALSE TRUE FALSE\t;row attributes, column names, row names\r\nx   y\r\n");
}

TEST_F(CurveFitAsc, ExportFormatsWithoutAsterisks) {
    TCurveFit cf;
    Enter(cf, {{1.5e300, -2.5e-250}});
    EXPECT_EQ(cf.ExportAsASC(Path("x.asc"), "c", -2), "");
    const QList<QByteArray> lines = ReadAll("x.asc").split('\n');
    ASSERT_GE(lines.size(), 6);
    EXPECT_FALSE(lines[5].contains('*')) << lines[5].constData();
    TCurveFit back;
    ASSERT_EQ(back.ImportASC(Path("x.asc")), 0);
    EXPECT_NEAR(back.DataX(1) / 1.5e300, 1, 1e-6);
    EXPECT_NEAR(back.DataY(1) / -2.5e-250, 1, 1e-6);
}

TEST_F(CurveFitAsc, ExportToAMissingFolderReturnsTheMessage) {
    TCurveFit cf;
    Enter(cf, {{1, 2}});
    const QString target = Path("no/such/folder/a.asc");
    const QString msg = cf.ExportAsASC(target, "", 2);
    EXPECT_FALSE(msg.isEmpty());
    EXPECT_TRUE(msg.contains(target)) << msg.toStdString();
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(CurveFitAsc, RoundTripRestoresPairsSumsAndExtremes) {
    TCurveFit cf;
    Enter(cf, {{1.5, 2.25}, {-3, 4}, {2, 0.5}, {7.125, -1}});
    ASSERT_EQ(cf.ExportAsASC(Path("r.asc"), "round trip", 4), "");

    TCurveFit back;
    Enter(back, {{100, -100}, {-50, 200}}); // replaced, extremes included
    ASSERT_EQ(back.ImportASC(Path("r.asc")), 0);
    ASSERT_EQ(back.NumData(), 4);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(back.DataX(i), cf.DataX(i));
        EXPECT_EQ(back.DataY(i), cf.DataY(i));
    }
    EXPECT_EQ(back.MinX(), -3);
    EXPECT_EQ(back.MaxX(), 7.125);
    EXPECT_EQ(back.MinY(), -1);
    EXPECT_EQ(back.MaxY(), 4);
    EXPECT_DOUBLE_EQ(double(back.Sums().sumxy), double(cf.Sums().sumxy));
    EXPECT_DOUBLE_EQ(double(back.Sums().sumlnx), double(cf.Sums().sumlnx));
    EXPECT_EQ(back.ErrIndic(), cf.ErrIndic());
    EXPECT_DOUBLE_EQ(back.CorrCoeff(), cf.CorrCoeff());
    EXPECT_EQ(back.PairTable().NrOfRows(), 4);
    // The pair table grows again as usual.
    EXPECT_EQ(back.EnterStatValue(1, 1), 5);
    EXPECT_EQ(back.DataX(5), 1);
}

TEST_F(CurveFitAsc, RowAttributesAndRowNames) {
    const QString f =
        Write("attr.asc", "table with attributes\r\n2\r\n3\r\nTRUE TRUE TRUE FALSE\r\n"
                          "\"col x\" ycol\r\n"
                          "1 \"first row\" 1.0 10\r\n"
                          "2 second 2.0\t20\r\n"
                          "3 \"third\" 3.0 30.5\r\n");
    TCurveFit cf;
    ASSERT_EQ(cf.ImportASC(f), 0);
    ASSERT_EQ(cf.NumData(), 3);
    EXPECT_EQ(cf.DataX(2), 2);
    EXPECT_EQ(cf.DataY(2), 20);
    EXPECT_EQ(cf.DataY(3), 30.5);
}

TEST_F(CurveFitAsc, ImportFailures) {
    struct Case {
        QByteArray contents;
        int result;
        bool emptied; // the fitter is empty afterwards (else unchanged)
        const char* why;
    } cases[] = {
        {"c\r\nx\r\n3\r\nFALSE FALSE FALSE\r\n", -1, false, "column count unreadable"},
        {"c\r\n2\r\nmany\r\nFALSE FALSE FALSE\r\n", -2, false, "row count unreadable"},
        {"c\r\n2\r\n1\r\nFALSE MAYBE FALSE\r\n1 2\r\n", -3, false, "bad layout word"},
        {"c\r\n2\r\n1\r\nFALSE FALSE FALSE TRUE\r\n1 2\r\n", -7, false, "nominal variables"},
        {"c\r\n2\r\n2\r\nFALSE FALSE FALSE\r\n1.0 abc\r\n3 4\r\n", -6, true, "a value is a word"},
        {"c\r\n2\r\n2\r\nTRUE FALSE FALSE\r\nx 1 2\r\n", -5, true, "a row attribute is a word"},
        {"c\r\n2\r\n3\r\nFALSE FALSE FALSE\r\n1 2\r\n3 4\r\n", -6, true,
         "fewer rows than declared"},
        {"c\r\n2\r\n2\r\nFALSE FALSE FALSE\r\n1 2\r\n3\r\n", -6, true, "the last row ends early"},
        {"c\r\n2\r\n-4\r\nFALSE FALSE FALSE\r\n1 2\r\n", -6, true, "negative row count"},
        {"c\r\n2\r\n2000000000\r\nFALSE FALSE FALSE\r\n1 2\r\n", -6, true, "huge row count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TCurveFit cf;
        Enter(cf, {{1, 2}, {3, 5}, {4, 4}});
        cf.CubicSpline(2); // builds a cache that the import must drop
        const QString f = Write("bad.asc", c.contents);
        EXPECT_EQ(cf.ImportASC(f), c.result);
        EXPECT_EQ(cf.NumData(), c.emptied ? 0 : 3);
        if (!c.emptied) {
            EXPECT_EQ(cf.DataY(2), 5);
        }
    }

    TCurveFit cf;
    Enter(cf, {{1, 2}});
    const QString three = Write("three.asc", "c\r\n3\r\n1\r\nFALSE FALSE FALSE\r\n1 2 3\r\n");
    EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { cf.ImportASC(three); }),
              "TCurveFit.ImportASC: number of columns must be 2 (is actually 3).");
    EXPECT_EQ(cf.NumData(), 1);
}

TEST_F(CurveFitAsc, ImportDropsTheSplineCache) {
    TCurveFit cf;
    Enter(cf, {{0, 0}, {1, 1}, {2, 4}, {3, 9}});
    EXPECT_NEAR(cf.CubicSpline(1.5), 2.25, 0.2);
    const QString f =
        Write("lin.asc", "c\r\n2\r\n3\r\nFALSE FALSE FALSE\r\n0 0\r\n1 10\r\n2 20\r\n");
    ASSERT_EQ(cf.ImportASC(f), 0);
    EXPECT_NEAR(cf.CubicSpline(1.5), 15, 1e-9);
}

} // namespace
