// The settings file and the parameter sets read into plain values: what each line becomes,
// where a number that does not convert stops the reading, and files that are missing, short or
// foreign.

#include "StationSettings.h"

#include "RtlExceptions.h"
#include "StationFilesSample.h"
#include "TempDirTest.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace {
QByteArray Lines(const QStringList& lines) {
    return (lines.join("\r\n") + "\r\n").toLatin1();
}

// The sample settings file in system-evaluation mode with a dish, an atmosphere temperature
// of 15 and one stored location after its 30 lines, some lines replaced (1-based).
QStringList SettingsLines(const std::map<int, QString>& replaced = {}) {
    std::map<int, QString> lines = {{28, "15"}};
    for (const auto& [line, text] : replaced)
        lines[line] = text;
    return SampleSettingsLines("DE", lines) +
           QStringList{"Elsewhere              1.0000      2.0000"};
}

QStringList SetLines(const std::map<int, QString>& replaced = {}) {
    QStringList lines = {"OP", "32.5", "55",    "1.2",  "1420.41", "0.5", "20",   "0.5",     "0.7",
                         "5",  "3600", "2e+06", "35.7", "10",      "15",  "3000", "Hydrogen"};
    for (const auto& [line, text] : replaced)
        lines[line - 1] = text;
    return lines;
}

using StationSettingsTest = TTempDirTest;
} // namespace

TEST(StationSettings, ModeCodes) {
    const struct {
        const char* Code;
        bool Dish;
        bool Evaluation;
    } cases[] = {{"D", true, false},  {"DP", true, false},  {"DE", true, true},
                 {"O", false, false}, {"OP", false, false}, {"OE", false, true},
                 {"", false, false},  {"de", false, false}, {"DE ", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(IsDishModeCode(c.Code), c.Dish);
        EXPECT_EQ(IsEvaluationModeCode(c.Code), c.Evaluation);
    }
}

TEST_F(StationSettingsTest, SettingsFileGivesEveryLineItsValue) {
    const TSettingsFileValues v =
        ReadSettingsFileValues(Write("SorvanDB.txt", Lines(SettingsLines())));
    ASSERT_EQ(v.State, TSettingsFileState::Read);
    EXPECT_EQ(v.FailedLine, 0);
    EXPECT_NO_THROW(v.RaiseIfStoppedAt(29));
    EXPECT_EQ(v.Location.Name, "Dwingeloo");
    EXPECT_EQ(v.Location.Latitude, 52.8119);
    EXPECT_EQ(v.Location.Longitude, 6.39639);
    EXPECT_EQ(v.Location.LatitudeDeg, 52);
    EXPECT_EQ(v.Location.LatitudeMin, 48);
    EXPECT_EQ(v.Location.LatitudeSec, 43);
    EXPECT_EQ(v.Location.LatitudeHemisphere, "N");
    EXPECT_EQ(v.Location.LongitudeDeg, 6);
    EXPECT_EQ(v.Location.LongitudeMin, 23);
    EXPECT_EQ(v.Location.LongitudeSec, 47);
    EXPECT_EQ(v.Location.LongitudeHemisphere, "E");
    EXPECT_EQ(v.Location.Locator, "JO32ET74");
    EXPECT_EQ(v.ModeCode, "DE");
    // The station lines stay text, the atmosphere's 15 included: the window decides.
    EXPECT_EQ(QStringList(v.StationTexts.begin(), v.StationTexts.end()),
              SettingsLines().mid(14, SettingsStationLines));
    EXPECT_EQ(v.EvalBandwidth, 2500);
}

TEST_F(StationSettingsTest, SettingsFileThatIsMissingForeignOrShort) {
    EXPECT_EQ(ReadSettingsFileValues(Path("SorvanDB.txt")).State, TSettingsFileState::NotFound);
    EXPECT_EQ(ReadSettingsFileValues(dir.path()).State, TSettingsFileState::NotFound);

    // The header must match exactly, its trailing blank included.
    for (const QString& header :
         {QString("SORVAN DEFAULTS 6 : "), QString("SORVAN DEFAULTS 7 :"), QString()}) {
        SCOPED_TRACE(header.toStdString());
        const TSettingsFileValues v =
            ReadSettingsFileValues(Write("SorvanDB.txt", Lines(SettingsLines({{1, header}}))));
        EXPECT_EQ(v.State, TSettingsFileState::WrongHeader);
    }
    EXPECT_EQ(ReadSettingsFileValues(Write("SorvanDB.txt", "")).State,
              TSettingsFileState::WrongHeader);

    // Lines past the end read as empty text, and the first number among them stops the reading.
    const TSettingsFileValues shortFile =
        ReadSettingsFileValues(Write("SorvanDB.txt", Lines(SettingsLines().mid(0, 20))));
    EXPECT_EQ(shortFile.State, TSettingsFileState::Read);
    EXPECT_EQ(shortFile.FailedLine, 29);
    EXPECT_EQ(shortFile.ConversionError, "'' is not a valid floating point value");
    EXPECT_EQ(shortFile.StationTexts[5], "20");
    EXPECT_EQ(shortFile.StationTexts[6], "");

    // A header and nothing else: the name is empty and the latitude stops it.
    const TSettingsFileValues headerOnly =
        ReadSettingsFileValues(Write("SorvanDB.txt", "SORVAN DEFAULTS 7 : "));
    EXPECT_EQ(headerOnly.State, TSettingsFileState::Read);
    EXPECT_EQ(headerOnly.FailedLine, 3);
    EXPECT_EQ(headerOnly.Location.Name, "");
}

// Each number line that does not convert stops the reading there: the numbers before it are
// read, that one and those after it stay 0, and the window raises the error on that line.
TEST_F(StationSettingsTest, SettingsNumberThatDoesNotConvertStopsAtItsLine) {
    for (const int line : {3, 4, 5, 6, 7, 9, 10, 11, 29}) {
        SCOPED_TRACE(line);
        const TSettingsFileValues v =
            ReadSettingsFileValues(Write("SorvanDB.txt", Lines(SettingsLines({{line, "6,39"}}))));
        ASSERT_EQ(v.State, TSettingsFileState::Read);
        EXPECT_EQ(v.FailedLine, line);
        EXPECT_EQ(v.ConversionError, "'6,39' is not a valid floating point value");
        EXPECT_NO_THROW(v.RaiseIfStoppedAt(line - 1));
        try {
            v.RaiseIfStoppedAt(line);
            ADD_FAILURE() << "no conversion error";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), v.ConversionError);
        }
        EXPECT_THROW(v.RaiseIfStoppedAt(29), EConvertError);
        EXPECT_EQ(v.Location.Latitude, line > 3 ? 52.8119 : 0);
        EXPECT_EQ(v.Location.LatitudeSec, line > 7 ? 43 : 0);
        EXPECT_EQ(v.Location.LongitudeSec, line > 11 ? 47 : 0);
        EXPECT_EQ(v.EvalBandwidth, 0);
        // The texts are all there.
        EXPECT_EQ(v.Location.Locator, "JO32ET74");
        EXPECT_EQ(v.StationTexts[13], "15");
    }
}

TEST_F(StationSettingsTest, ParameterSetGivesEveryLineItsValue) {
    const QString file = Write("user1.txt", Lines(SetLines() + QStringList{"extra", "lines"}));
    const TParameterSetValues v = ReadParameterSetValues(file);
    ASSERT_EQ(v.State, TParameterSetState::Read);
    EXPECT_EQ(v.ModeCode, "OP");
    EXPECT_EQ(v.AntennaText, "32.5");
    EXPECT_EQ(v.DishEfficiency, 0.55);
    EXPECT_EQ(QStringList(v.StationTexts.begin(), v.StationTexts.end()),
              SetLines().mid(3, ParameterSetStationLines));
    EXPECT_EQ(v.EvalBandwidth, 3000);
    EXPECT_EQ(v.Name, "Hydrogen");

    QString name;
    ASSERT_TRUE(ReadParameterSetName(file, name));
    EXPECT_EQ(name, "Hydrogen");
}

TEST_F(StationSettingsTest, ParameterSetEfficiencyAboveOneIsAPercentage) {
    const struct {
        const char* Text;
        double Fraction;
    } cases[] = {{"55", 0.55}, {"0.55", 0.55}, {"1", 1}, {"1.5", 0.015}, {"100", 1}, {"0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const TParameterSetValues v =
            ReadParameterSetValues(Write("user2.txt", Lines(SetLines({{3, c.Text}}))));
        EXPECT_DOUBLE_EQ(v.DishEfficiency, c.Fraction);
    }
}

TEST_F(StationSettingsTest, ParameterSetThatIsMissingShortOrNotANumber) {
    const QString missing = Path("user3.txt");
    EXPECT_EQ(ReadParameterSetValues(missing).State, TParameterSetState::NotFound);
    QString name = "kept";
    EXPECT_FALSE(ReadParameterSetName(missing, name));
    EXPECT_EQ(name, "kept");

    // Sixteen lines are not a set; its name reads as empty text.
    const QString shortSet = Write("user3.txt", Lines(SetLines().mid(0, 16)));
    const TParameterSetValues cut = ReadParameterSetValues(shortSet);
    EXPECT_EQ(cut.State, TParameterSetState::Incomplete);
    EXPECT_EQ(cut.ModeCode, "");
    ASSERT_TRUE(ReadParameterSetName(shortSet, name));
    EXPECT_EQ(name, "");

    // Line 3 is converted before line 16; the lines between are never converted.
    const struct {
        std::map<int, QString> Replaced;
        const char* Message;
    } cases[] = {
        {{{3, "abc"}, {16, "xyz"}}, "'abc' is not a valid floating point value"},
        {{{16, "xyz"}, {4, "not a number"}}, "'xyz' is not a valid floating point value"},
        {{{3, ""}}, "'' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        const QString file = Write("user3.txt", Lines(SetLines(c.Replaced)));
        try {
            ReadParameterSetValues(file);
            ADD_FAILURE() << "no conversion error";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
    }
    const TParameterSetValues loose =
        ReadParameterSetValues(Write("user3.txt", Lines(SetLines({{4, "not a number"}}))));
    EXPECT_EQ(loose.StationTexts[0], "not a number");
}
