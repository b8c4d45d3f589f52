#include "SolarFluxList.h"

#include "NaturalSpline.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// rad.txt: the list of 20 and 21 February 2025 in the server's layout.
QString TestList() {
    return QStringLiteral(SORVAN_CORE_TEST_DATA "/rad.txt");
}

QStringList RadLines() {
    const std::optional<QStringList> lines = ReadSunFluxLines(TestList());
    EXPECT_TRUE(lines.has_value());
    return lines.value_or(QStringList());
}

// The flux grid as the reader fills it.
struct Grid {
    std::map<std::pair<int, int>, QString> cells;
    TSunFluxCellWriter Writer() {
        return [this](int c, int r, const QString& t) { cells[{c, r}] = t; };
    }
    QString at(int c, int r) const {
        const auto it = cells.find({c, r});
        return it == cells.end() ? QStringLiteral("<unset>") : it->second;
    }
};

// A frequency line laid out as the server writes it: the label in 6 characters, station 1
// right-aligned in 9, the others in 10.
QString FrequencyLine(const QString& label, const std::array<QString, 7>& readings) {
    QString line = label.rightJustified(6);
    for (int s = 0; s < 7; ++s)
        line += readings[s].rightJustified(s == 0 ? 9 : 10);
    return line;
}

// A list of the latest-day layout whose frequency lines are `rows`.
QStringList LatestDayList(const std::vector<QString>& rows) {
    QStringList lines = RadLines().mid(0, 27);
    lines.append("2025 Feb 21");
    for (const QString& row : rows)
        lines.append(row);
    return lines;
}

// One column of readings per station.
TSunFluxTable Table(const std::array<std::array<float, 9>, 7>& stations) {
    TSunFluxTable table{};
    for (int s = 0; s < 7; ++s)
        for (int f = 0; f < 9; ++f)
            table[f][s] = stations[s][f];
    return table;
}

constexpr std::array<float, 9> kFull = {30, 46, 77, 132, 181, 190, 206, 287, 571};
constexpr std::array<float, 9> kNone = {-1, -1, -1, -1, -1, -1, -1, -1, -1};

} // namespace

TEST(SolarFluxList, LatestDayFillsTheGridAndTheTable) {
    Grid grid;
    const TSunFluxTable table = ReadSunFluxList(RadLines(), SunFluxLatestDaySkip, grid.Writer());

    EXPECT_EQ(grid.at(0, 0), "2025 Feb 21");
    const QStringList stations = {
        "Learmonth ", " San Vito ", " Sag Hill ", "Penticton ", " Penticton",
        "  Palehua ", " Pentict",   "",           "",           ""};
    const QStringList times = {" 0500 UTC ", " 1200 UTC ", " 1700 UTC ", " 1700 UTC ", "  2000 UTC",
                               "  2300 UTC", "  2300 U",   "",           "",           ""};
    for (int c = 1; c <= 10; ++c) {
        EXPECT_EQ(grid.at(c, 1), stations[c - 1]) << "column " << c;
        EXPECT_EQ(grid.at(c, 2), times[c - 1]) << "column " << c;
    }
    const QStringList labels = {"  245     ", "  410     ", "  610     ",
                                " 1415     ", " 2695     ", " 2800     ",
                                " 4995     ", " 8800     ", "15400     "};
    for (int r = 3; r <= 11; ++r)
        EXPECT_EQ(grid.at(0, r), labels[r - 3]) << "row " << r;
    // Station fields as they stand in the file.
    EXPECT_EQ(grid.at(1, 3), "     30   ");
    EXPECT_EQ(grid.at(4, 8), "     199  ");
    EXPECT_EQ(grid.at(7, 11), "       -1");
    EXPECT_EQ(grid.cells.size(), 1u + 20u + 9u * 8u);

    EXPECT_EQ(table[0], (std::array<float, 7>{30, 20, 41, -1, -1, 29, -1}));
    EXPECT_EQ(table[5], (std::array<float, 7>{-1, -1, -1, 199, 197, -1, 194}));
    EXPECT_EQ(table[8], (std::array<float, 7>{571, 589, 577, -1, -1, 600, -1}));
}

// Stations 1, 2, 3 and 6 each miss the 2800 MHz reading: station 1 wins, and the spline through
// its eight readings gives the flux at 1296 MHz.
TEST(SolarFluxList, BestStationAndFluxOfBothDays) {
    Grid grid;
    const TSunFluxTable latest = ReadSunFluxList(RadLines(), SunFluxLatestDaySkip, grid.Writer());
    ASSERT_EQ(BestSunFluxStation(latest), 1);
    const TSunFluxKnots knots = SunFluxKnots(latest, 1);
    QStringList column;
    for (const double whole : knots.Whole)
        column.append(SunFluxWholeText(whole));
    EXPECT_EQ(column, QStringList({"30", "46", "77", "132", "181", "-1", "206", "287", "571"}));
    EXPECT_EQ(knots.Frequencies,
              (std::vector<double>{245, 410, 610, 1415, 2695, 4995, 8800, 15400}));
    EXPECT_FALSE(knots.FewReadings());
    EXPECT_FALSE(knots.NotUpdated());
    EXPECT_NEAR(SunFluxAt(knots, 1296), 1282316.26, 0.01);

    const TSunFluxTable previous =
        ReadSunFluxList(RadLines(), SunFluxPreviousDaySkip, grid.Writer());
    EXPECT_EQ(grid.at(0, 0), "2025 Feb 20");
    EXPECT_EQ(grid.at(1, 3), "     26   ");
    ASSERT_EQ(BestSunFluxStation(previous), 1);
    EXPECT_NEAR(SunFluxAt(SunFluxKnots(previous, 1), 1296) / JanskyPerSfu, 124.4429, 5e-5);
}

TEST(SolarFluxList, StationChoice) {
    std::array<float, 9> missOne = kFull;
    missOne[4] = -1;
    std::array<float, 9> missTwo = kFull;
    missTwo[0] = missTwo[8] = -1;
    std::array<float, 9> missAllButOne = kNone;
    missAllButOne[3] = 100;
    // The first of equal minima wins.
    EXPECT_EQ(BestSunFluxStation(
                  Table({missTwo, missOne, missTwo, kNone, missOne, missAllButOne, missTwo})),
              2);
    // Nine misses are never chosen, but every station missing everything gives station 1.
    EXPECT_EQ(BestSunFluxStation(Table({kNone, kNone, missAllButOne, kNone, kNone, kNone, kNone})),
              3);
    EXPECT_EQ(BestSunFluxStation(Table({kNone, kNone, kNone, kNone, kNone, kNone, kNone})), 1);
    // A reading of 0 is not missing; only those below 0 are.
    std::array<float, 9> zeros = kFull;
    zeros[1] = zeros[2] = 0;
    EXPECT_EQ(BestSunFluxStation(Table({missOne, zeros, kFull, kNone, kNone, kNone, kNone})), 2);
}

TEST(SolarFluxList, KnotsAreTheWholeReadingsAboveZero) {
    // 123.9 counts as 123; 0, -5 and -0.5 (shown as 0) are no knots.
    const std::array<float, 9> readings = {-5, 0, 123.9f, 132, -0.5f, 190, -1, 287, 571};
    const TSunFluxKnots knots =
        SunFluxKnots(Table({kNone, readings, kNone, kNone, kNone, kNone, kNone}), 2);
    QStringList texts;
    for (const double whole : knots.Whole)
        texts.append(SunFluxWholeText(whole));
    EXPECT_EQ(texts, QStringList({"-5", "0", "123", "132", "0", "190", "-1", "287", "571"}));
    EXPECT_EQ(knots.Frequencies, (std::vector<double>{610, 1415, 2800, 8800, 15400}));
    EXPECT_EQ(knots.Flux, (std::vector<double>{123, 132, 190, 287, 571}));
    EXPECT_FALSE(knots.FewReadings());
    EXPECT_FALSE(knots.NotUpdated());

    // Four usable readings: few, yet interpolated through those four points.
    const std::array<float, 9> four = {-1, 46, -1, 132, -1, -1, 206, -1, 571};
    const TSunFluxKnots few =
        SunFluxKnots(Table({four, kNone, kNone, kNone, kNone, kNone, kNone}), 1);
    EXPECT_TRUE(few.FewReadings());
    ASSERT_TRUE(few.Interpolable());
    for (size_t k = 0; k < few.Frequencies.size(); ++k)
        EXPECT_NEAR(SunFluxAt(few, few.Frequencies[k]), few.Flux[k] * JanskyPerSfu, 1e-6);

    // Nothing reported: nine "-1".
    const TSunFluxKnots none =
        SunFluxKnots(Table({kNone, kNone, kNone, kNone, kNone, kNone, kNone}), 1);
    EXPECT_TRUE(none.NotUpdated());
    EXPECT_TRUE(none.FewReadings());
    EXPECT_FALSE(none.Interpolable());

    // Readings of 0 leave one knot: no spline, though not "not updated" either.
    const std::array<float, 9> oneKnot = {0, 0, 0, 0, 0, 0, 0, 0, 571};
    const TSunFluxKnots single =
        SunFluxKnots(Table({oneKnot, kNone, kNone, kNone, kNone, kNone, kNone}), 1);
    EXPECT_FALSE(single.NotUpdated());
    EXPECT_FALSE(single.Interpolable());
    EXPECT_THROW(SunFluxAt(single, 1296), ESplineError);
}

// Below the lowest usable frequency the flux follows the first piece's slope.
TEST(SolarFluxList, ExtrapolatesBelowTheFirstUsableFrequency) {
    std::array<float, 9> no245 = kFull;
    no245[0] = -1;
    const TSunFluxKnots knots =
        SunFluxKnots(Table({no245, kNone, kNone, kNone, kNone, kNone, kNone}), 1);
    ASSERT_EQ(knots.Frequencies.front(), 410);
    const double at410 = 46 * JanskyPerSfu;
    const double slope = (SunFluxAt(knots, 410 + 1e-4) - at410) / 1e-4;
    for (const double f : {300.0, 350.0, 245.0, 100.0})
        EXPECT_NEAR(SunFluxAt(knots, f), at410 + slope * (f - 410), 1e-3) << f;
    // The slope is that of the first piece, not the chord to the next knot.
    EXPECT_GT(std::abs(slope - (77 - 46) * JanskyPerSfu / 200), 1);
}

TEST(SolarFluxList, FieldsTakeWhatTheLineHas) {
    EXPECT_EQ(SunFluxField("  Freq  Learmonth", 8), "Learmonth");
    EXPECT_EQ(SunFluxField("short", 8), "");
    EXPECT_EQ(SunFluxField("", 99), "");

    // Lines longer than any buffer neither shift nor cut the fields.
    std::vector<QString> rows;
    for (int f = 0; f < 9; ++f)
        rows.push_back(FrequencyLine(QString::number(SunFluxFrequencies[f]),
                                     {"100", "-1", "-1", "-1", "-1", "-1", QString::number(f)}));
    rows[2] += QString(10, u' ') + QString(400, u'x');
    QStringList lines = LatestDayList(rows);
    lines[10] += QString(300, u'=');
    Grid grid;
    const TSunFluxTable table = ReadSunFluxList(lines, SunFluxLatestDaySkip, grid.Writer());
    EXPECT_EQ(grid.at(7, 1), " Pentict==");
    EXPECT_EQ(grid.at(10, 1), QString(10, u'='));
    for (int f = 0; f < 9; ++f)
        EXPECT_EQ(table[f][6], f);
}

// A field that is not a number, or a list that ends early, stops the reading with what was
// shown until then left in the grid.
TEST(SolarFluxList, BadListsStopTheReading) {
    std::vector<QString> rows;
    for (int f = 0; f < 9; ++f)
        rows.push_back(FrequencyLine(QString::number(SunFluxFrequencies[f]),
                                     {"100", "-1", "-1", "-1", "-1", "-1", "-1"}));
    struct Case {
        int row;       // frequency line changed (0-8), -1 for a cut list
        QString line;  // its new text
        int lineCount; // lines kept of a cut list
        const char* message;
    };
    const Case cases[] = {
        {3, FrequencyLine("1415", {"132", "-1", "-1", "12a", "-1", "-1", "-1"}), 0,
         "SunFlowNoaa.txt, line 32: '    12a   ' is not a valid floating point value"},
        {3, rows[3].left(38), 0,
         "SunFlowNoaa.txt, line 32: '' is not a valid floating point value"},
        {3, FrequencyLine("1415", {"132", "-1", "1e39", "-1", "-1", "-1", "-1"}), 0,
         "SunFlowNoaa.txt, line 32: '   1e39   ' is out of range"},
        {-1,
         {},
         31,
         "SunFlowNoaa.txt, line 32: The sun flux data file ends at line 31; line 32 is missing."},
        {-1,
         {},
         5,
         "SunFlowNoaa.txt, line 11: The sun flux data file ends at line 5; line 11 is missing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<QString> changed = rows;
        if (c.row >= 0)
            changed[c.row] = c.line;
        QStringList lines = LatestDayList(changed);
        if (c.lineCount)
            lines = lines.mid(0, c.lineCount);
        Grid grid;
        try {
            ReadSunFluxList(lines, SunFluxLatestDaySkip, grid.Writer(), "SunFlowNoaa.txt");
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QString(c.message));
        } catch (const ESunFluxListError& e) {
            EXPECT_EQ(e.Message(), QString(c.message));
        }
        if (c.lineCount == 5) {
            EXPECT_TRUE(grid.cells.empty());
            continue;
        }
        // The bad line's texts are shown; nothing after it is.
        const int lastRow = c.row >= 0 ? 3 + c.row : 3 + (c.lineCount - 29);
        EXPECT_EQ(grid.at(0, lastRow), c.row >= 0 ? c.line.mid(1, 10) : lines.last().mid(1, 10));
        EXPECT_EQ(grid.at(0, lastRow + 1), "<unset>");
        EXPECT_EQ(grid.at(0, 0), "2025 Feb 21");
    }
}

// The garbled list kept in the solar_flux fuzz corpus: the reading stops at the field, naming the
// file and the line; without a file name the message is the conversion's alone.
TEST(SolarFluxList, FuzzRegressions) {
    const std::optional<QStringList> lines =
        ReadSunFluxLines(QStringLiteral(SORVAN_FUZZ_CORPUS "/solar_flux/regress-sf-garbled-field"));
    ASSERT_TRUE(lines.has_value());
    const QString field = "'    1x2   ' is not a valid floating point value";
    for (const QString& name : {QString("SunFlowNoaa.txt"), QString()}) {
        Grid grid;
        try {
            ReadSunFluxList(*lines, SunFluxLatestDaySkip, grid.Writer(), name);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), name.isEmpty() ? field : "SunFlowNoaa.txt, line 30: " + field);
        }
    }
}

TEST(SolarFluxList, FileReading) {
    QTemporaryDir dir;
    EXPECT_FALSE(ReadSunFluxLines(dir.filePath("SunFlowNoaa.txt")).has_value());

    // CR LF and LF read alike, 8-bit characters as Latin-1, long lines whole.
    const QByteArray bytes = "one\r\ntw\xb0\nthree" + QByteArray(500, 'x') + "\r\n\r\nlast";
    QFile file(dir.filePath("list.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    EXPECT_EQ(ReadSunFluxLines(file.fileName()),
              QStringList({"one", QString::fromLatin1("tw\xb0"), "three" + QString(500, u'x'), "",
                           "last"}));

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.close();
    EXPECT_EQ(ReadSunFluxLines(file.fileName()), QStringList());
}
