// The settings file "SorvanDB.txt" from the main window: "SAVE current set  as default",
// "LOAD default", "SET Observation location" and "RESET Settings and EXIT"; the stored
// location records.

#include "LocationWindowTest.h"

#include "LocationRecords.h"
#include "Locator.h"
#include "RtlExceptions.h"
#include "RtlNumText.h"

#include <QDir>

namespace {

using TSettingsFile = TLocationTest;
} // namespace

TEST_F(TSettingsFile, SaveWritesTheTwentyNineLinesAndLoadDefaultReadsThemBack) {
    const QStringList locations = Dwingeloo() + Santiago();
    StartWithLocations(locations);
    const QByteArray original = ReadFile("SorvanDB.txt");

    // Saved unchanged, the file is the same to the byte.
    Form1->Button3->Click();
    EXPECT_EQ(ReadFile("SorvanDB.txt"), original);
    EXPECT_EQ(Dialogs.Texts(), QStringList());

    // Values go through the general format with 6 significant digits.
    Form1->ObserverLatitude = 45.6789012;
    Form1->Edit4->SetText("1296.123456");
    Form1->Edit11->SetText("1234567");
    Form1->Edit5->SetText("0.0000001");
    Form1->Edit20->SetText("15"); // the atmosphere is always saved as 0
    Form1->Button3->Click();
    QStringList expected =
        SettingsLines("DP", {{3, "45.6789"}, {18, "1296.12"}, {19, "1e-07"}, {24, "1.23457e+06"}}) +
        locations;
    EXPECT_EQ(FileLines("SorvanDB.txt"), expected);
    EXPECT_EQ(Form1->Frequency, 1296.123456);
    EXPECT_EQ(Form1->AtmosphereTemperature, 0);
    EXPECT_TRUE(ReadFile("SorvanDB.txt").endsWith("W\r\nFF46RM\r\n"));

    // LOAD default puts the saved values back into the entries and the location.
    for (TEdit* entry : {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5,
                         Form1->Edit13, Form1->Edit19})
        entry->SetText("7");
    Form1->Edit20->SetText("15");
    Form1->LocationText[0] = "Elsewhere";
    Form1->ObserverLatitude = 1;
    Form1->Button53->Click();
    const std::pair<TEdit*, const char*> entries[] = {
        {Form1->Edit1, "3"},       {Form1->Edit2, "60"},    {Form1->Edit3, "1"},
        {Form1->Edit4, "1296.12"}, {Form1->Edit5, "1e-07"}, {Form1->Edit11, "1.23457e+06"},
        {Form1->Edit13, "35.7"},   {Form1->Edit19, "10"},   {Form1->Edit20, "0"},
        {Form1->Edit36, "2500"}};
    for (const auto& [entry, text] : entries)
        EXPECT_EQ(entry->Text(), text) << entry->Name().toStdString();
    EXPECT_EQ(Form1->LocationText[0], "Dwingeloo");
    EXPECT_EQ(Form1->ObserverLatitude, 45.6789);
    EXPECT_EQ(Form1->Label70->Caption(), "45.6789");
    EXPECT_EQ(Dialogs.Texts(), QStringList());
}

TEST_F(TSettingsFile, LineFourteenNamesAntennaAndModeAndLineFifteenItsSize) {
    StartWithLocations({});
    const struct {
        bool Dish;
        bool Evaluation;
        const char* Code;
    } cases[] = {
        {true, false, "DP"}, {false, false, "OP"}, {false, true, "OE"}, {true, true, "DE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        (c.Dish ? Form1->RadioButton3 : Form1->RadioButton4)->SetChecked(true);
        (c.Evaluation ? Form1->Button43 : Form1->Button47)->Click();
        Form1->Edit1->SetText(c.Dish ? "4.5" : "32.5");
        Form1->Button3->Click();
        const QStringList lines = FileLines("SorvanDB.txt");
        ASSERT_EQ(lines.size(), 30);
        EXPECT_EQ(lines[13], c.Code);
        EXPECT_EQ(lines[14], c.Dish ? "4.5" : "32.5");
        EXPECT_EQ(c.Dish ? Form1->DishDiameter : Form1->AntennaGain, c.Dish ? 4.5 : 32.5);
    }
}

TEST_F(TSettingsFile, LoadDefaultEntersTheModeAndAntennaOfTheFile) {
    StartWithLocations({});
    const struct {
        const char* Code;
        bool Dish;
        bool Evaluation;
    } cases[] = {{"O", false, false}, {"D", true, false}, {"OE", false, true}, {"DP", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        WriteFile("SorvanDB.txt", Lines(SettingsLines(c.Code, {{18, "430"}, {28, "15"}})));
        Form1->Timer2->SetInterval(0);
        Form1->Button53->Click();
        EXPECT_EQ(ModeCode, c.Code);
        EXPECT_EQ(Form1->RadioButton3->Checked(), c.Dish);
        EXPECT_EQ(Form1->RadioButton4->Checked(), !c.Dish);
        EXPECT_EQ(Form1->EvaluationMode, c.Evaluation);
        EXPECT_EQ(Form1->Label1->Caption(), c.Dish ? "Dish diameter" : "Antenna gain");
        EXPECT_EQ(Form1->Edit11->Visible(), !c.Evaluation); // the integration rows
        EXPECT_EQ(Form1->Edit4->Text(), "430");
        EXPECT_EQ(Form1->Edit20->Text(), "0");
        EXPECT_EQ(TimerIntervals(), TrackersRunning());
    }
    EXPECT_EQ(Dialogs.Texts(), QStringList());
}

// A value that is no number stops LOAD default with the conversion error; what was read
// before it stays and the program goes on. A wrong header ends the program.
TEST_F(TSettingsFile, LoadDefaultOfABrokenFile) {
    StartWithLocations({});
    WriteSettings("DP", {{2, "Elsewhere"}, {4, "6,39"}});
    Form1->Edit4->SetText("430");
    Dialogs.Reset();
    Form1->Button53->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList({"'6,39' is not a valid floating point value"}));
    EXPECT_EQ(Form1->LocationText[0], "Elsewhere");
    EXPECT_EQ(Form1->Edit4->Text(), "430");
    EXPECT_EQ(Dialogs.ExitCode(), std::nullopt);

    WriteSettings("DP", {{1, "SORVAN DEFAULTS 6 : "}});
    Dialogs.Reset();
    Form1->Button53->Click();
    EXPECT_EQ(Dialogs.Texts(),
              QStringList({"Configuration file was found, but is either corrupted or obsolete.\n\n "
                           "Please delete 'SorvanDB.txt' and restart the program \n"}));
    EXPECT_EQ(Dialogs.ExitCode(), 0);
    EXPECT_EQ(TimerIntervals(), std::vector<int>(13, 0));
}

TEST_F(TSettingsFile, EveryStoredLocationSurvivesASaveByteForByte) {
    // More than twenty records, a name longer than sixteen characters, lines longer than 49
    // characters and a final record without its last line break.
    QByteArray stored;
    for (int i = 0; i < 25; ++i)
        stored += Lines(i % 2 ? LongName() : Dwingeloo());
    stored += "Far Away Observatory With A Very Long Name Indeed      12.0000    -45.0000\r\n"
              "12\r\n0\r\n0\r\nN\r\n45\r\n0\r\n0\r\nW\r\nHK92AA";
    WriteCatalogue();
    WriteFile("SorvanDB.txt", Lines(SettingsLines()) + stored);
    ASSERT_EQ(Start(), std::nullopt);

    Form1->Edit4->SetText("1296");
    Form1->Button3->Click();
    const QByteArray saved = ReadFile("SorvanDB.txt");
    EXPECT_TRUE(saved.endsWith("SORVAN LOCATIONS :\r\n" + stored + "\r\n"));
    EXPECT_EQ(FileLines("SorvanDB.txt")[17], "1296");
}

TEST_F(TSettingsFile, AnEntryThatDoesNotConvertLeavesTheFileWhole) {
    StartWithLocations(Dwingeloo());
    const QByteArray original = ReadFile("SorvanDB.txt");
    Form1->Button26->SetEnabled(false);
    // Neither Ks nor the evaluation bandwidth is checked as it is typed.
    for (TEdit* entry : {Form1->Edit3, Form1->Edit36}) {
        SCOPED_TRACE(entry->Name().toStdString());
        const QString before = entry->Text();
        const double frequency = Form1->Frequency;
        entry->SetText("1,5");
        Dialogs.Reset();
        Form1->Edit4->SetText("1296");
        Form1->Button3->Click();
        EXPECT_EQ(Dialogs.Texts(), QStringList({SeparatorMessage}));
        EXPECT_EQ(ReadFile("SorvanDB.txt"), original);
        EXPECT_EQ(Form1->Frequency, frequency); // nothing taken from the entries either
        EXPECT_FALSE(Form1->Button26->Enabled());
        entry->SetText(before);
    }
    EXPECT_EQ(QDir(WorkDir()).entryList(QDir::Files), QStringList({"ATNF.csv", "SorvanDB.txt"}));
}

TEST_F(TSettingsFile, AWriteThatFailsLeavesTheOldFileAndReportsIt) {
    StartWithLocations(Dwingeloo());
    const QByteArray original = ReadFile("SorvanDB.txt");
    ASSERT_TRUE(QDir(WorkDir()).mkdir("SorvanDB.txt.tmp")); // the temporary cannot be made
    Form1->Edit4->SetText("1296");
    Form1->Button3->Click();
    ASSERT_EQ(Dialogs.Shown().size(), 1u);
    EXPECT_EQ(Dialogs.Last()->Kind, dkError);
    EXPECT_EQ(ReadFile("SorvanDB.txt"), original);
}

TEST_F(TSettingsFile, FirstSaveOfAFirstRunCreatesTheFileAndEnablesLoadAndLocation) {
    WriteCatalogue();
    Dialogs.QueueAnswer(mrYes);
    ASSERT_EQ(Start(), std::nullopt);
    Form1->RadioButton3->SetChecked(true);
    EXPECT_FALSE(Form1->Button53->Enabled());
    Form1->Button26->SetEnabled(false);
    Form1->Button3->Click();
    const QStringList lines = FileLines("SorvanDB.txt");
    ASSERT_EQ(lines.size(), 30);
    EXPECT_EQ(lines[0], "SORVAN DEFAULTS 7 : ");
    EXPECT_EQ(lines[1], "Default");
    EXPECT_EQ(lines[12], "JO32ET74");
    EXPECT_EQ(lines.mid(13, 16),
              QStringList({"DP", "5", "69", "1", "1303", "0.23", "38", "0.1", "0.5", "4", "18000",
                           "10000", "4", "10", "0", "3000"}));
    EXPECT_EQ(lines[29], "SORVAN LOCATIONS :");
    EXPECT_TRUE(Form1->Button53->Enabled());
    EXPECT_TRUE(Form1->Button26->Enabled());

    // The next start reads it as a normal start.
    Restart();
    Dialogs.Reset();
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    EXPECT_EQ(Form1->Edit4->Text(), "1303");
}

TEST_F(TSettingsFile, ResetDeletesTheSettingsAndWorkingFilesAfterYes) {
    WriteCatalogue();
    WriteSettings();
    const QStringList deleted = {"SorvanDB.txt",        "SunFlowNoaa.txt", "Sorvan_horizon.txt",
                                 "Sorvan_captured.txt", "Release.txt",     "VersionPage.txt",
                                 "user1.txt",           "user2.txt",       "user3.txt"};
    const QStringList kept = {"ATNF.csv",
                              "ATNF2.5.0.csv",
                              "NoiseMeasurements.txt",
                              "NoiseMeasurents.txt",
                              "OLD_NoiseMeasurements.txt",
                              "031524.csv"};
    for (const QString& name : deleted + kept)
        if (name != "ATNF.csv" && name != "SorvanDB.txt")
            WriteFile(name, "x\r\n");
    ASSERT_EQ(Start(), std::nullopt);
    Dialogs.Reset();

    Dialogs.QueueAnswer(mrNo);
    Form1->Button31->Click();
    EXPECT_EQ(Dialogs.Texts(),
              QStringList({"Are you sure that you want to delete local settings ?"}));
    EXPECT_EQ(Dialogs.Last()->Title, "Pls confirm");
    EXPECT_EQ(Dialogs.Last()->Buttons, mbYesNo);
    EXPECT_EQ(Dialogs.Last()->DefaultButton, mrNo);
    EXPECT_EQ(Dialogs.ExitCode(), std::nullopt);
    EXPECT_FALSE(App->Terminated());
    for (const QString& name : deleted + kept)
        EXPECT_TRUE(QFile::exists(WorkFile(name))) << name.toStdString();

    // A missing file is skipped without a word.
    QFile::remove(WorkFile("Release.txt"));
    Dialogs.Reset();
    Dialogs.QueueAnswer(mrYes);
    Form1->Button31->Click();
    EXPECT_EQ(Dialogs.ExitCode(), 0);
    EXPECT_TRUE(App->Terminated());
    EXPECT_EQ(Dialogs.Texts(),
              QStringList({"Are you sure that you want to delete local settings ?"}));
    QStringList left = QDir(WorkDir()).entryList(QDir::Files);
    QStringList expected = kept;
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
}

TEST_F(TSettingsFile, SetObservationLocationSavesFillsTheWindowAndShowsIt) {
    StartWithLocations(Dwingeloo() + LongName() + Santiago());
    Form1->Edit4->SetText("1296");
    Form4->Button1->SetEnabled(true);
    Form1->Button26->Click();
    EXPECT_EQ(FileLines("SorvanDB.txt")[17], "1296"); // saved first
    EXPECT_TRUE(Form4->Visible());
    EXPECT_FALSE(Form4->Button1->Enabled());
    EXPECT_EQ(Form4->ListBox1->Items(),
              QStringList({Dwingeloo()[0], LongName()[0], Santiago()[0], ""}));
    EXPECT_EQ(Form4->Edit31->Text(), "52");
    EXPECT_EQ(Form4->Edit32->Text(), "48");
    EXPECT_EQ(Form4->Edit33->Text(), "43");
    EXPECT_EQ(Form4->Edit35->Text(), "6");
    EXPECT_EQ(Form4->Edit36->Text(), "23");
    EXPECT_EQ(Form4->Edit37->Text(), "47");
    EXPECT_EQ(Form4->Button23->Caption(), "N");
    EXPECT_EQ(Form4->Button24->Caption(), "E");
    EXPECT_EQ(Form4->Edit4->Text(), "JO32ET74");
    double latitude = 0, longitude = 0;
    ASSERT_TRUE(LocatorToLatLon("JO32ET74", latitude, longitude));
    EXPECT_EQ(Form4->Edit10->Text(), FormatFloat("#0.0000", latitude));
    EXPECT_EQ(Form4->Edit11->Text(), "52.8119");
    EXPECT_EQ(Form4->Edit12->Text(), "06.3964");
    EXPECT_EQ(Form4->Button7->Caption(), "N");
    EXPECT_EQ(Form4->Edit1->Text(), "Enter Location");
    EXPECT_EQ(Form1->LocationText[0], "Dwingeloo"); // the prompt is no name
    EXPECT_NEAR(Form1->ObserverLatitude, 52.8119, 1e-4);
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    Grab(Form4, "LocationWindow-opened");
}

TEST_F(TSettingsFile, SetObservationLocationShowsSouthAndWestWithoutFlippingTheSigns) {
    StartWithLocations({}, "DP",
                       {{2, "Santiago"},
                        {3, "-33.45"},
                        {4, "-70.6667"},
                        {5, "33"},
                        {6, "27"},
                        {7, "0"},
                        {8, "S"},
                        {9, "70"},
                        {10, "40"},
                        {11, "0"},
                        {12, "W"},
                        {13, "FF46RM"}});
    // Twice: the second time the entries hold the same texts already.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Form1->Button26->Click();
        EXPECT_EQ(Form4->Button23->Caption(), "S");
        EXPECT_EQ(Form4->Button24->Caption(), "W");
        EXPECT_NEAR(Form1->ObserverLatitude, -33.45, 1e-5);
        EXPECT_NEAR(Form1->ObserverLongitude, -70.6667, 1e-5);
        EXPECT_EQ(Form4->Edit11->Text(), "-33.4500");
        EXPECT_EQ(Form4->Edit12->Text(), "-70.6667");
        EXPECT_EQ(Form4->Edit34->Text(), "-33.4500");
        EXPECT_EQ(Form4->Button7->Caption(), "S");
        EXPECT_EQ(Form4->Button8->Caption(), "W");
        EXPECT_EQ(Form1->LocationText[3], "S");
        EXPECT_EQ(Form1->LocationText[2], "W");
        EXPECT_EQ(Form4->Edit2->Text(),
                  LatLonToLocator(Form1->ObserverLatitude, Form1->ObserverLongitude));
    }
    EXPECT_EQ(Dialogs.Texts(), QStringList());
}

TEST_F(TSettingsFile, SetObservationLocationStopsWhenTheSaveIsRefused) {
    StartWithLocations(Dwingeloo());
    Form1->Edit3->SetText("x");
    Dialogs.Reset();
    Form1->Button26->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList({SeparatorMessage}));
    EXPECT_FALSE(Form4->Visible());
}

// --- Location records -------------------------------------------------------------------------

TEST(LocationRecords, FormatAndParseAgree) {
    const struct {
        QStringList Lines;
        const char* Name;
        double Latitude;
        double Longitude;
    } cases[] = {
        {Dwingeloo(), "Dwingeloo       ", 52.8119, 6.3964},
        {Santiago(), "Santiago        ", -33.45, -70.6667},
        {LongName(), "Radio Observatory Hill", 47.37, 8.54},
        {StoredRecord("Sixteen chars ab     -0.5000   -180.0000",
                      {"0", "30", "0", "S", "180", "0", "0", "W", "AA00AA00"}),
         "Sixteen chars ab", -0.5, -180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TLocationRecord record = ParseLocationRecord(c.Lines);
        EXPECT_EQ(record.Name, c.Name);
        EXPECT_EQ(record.Latitude, c.Latitude);
        EXPECT_EQ(record.Longitude, c.Longitude);
        EXPECT_EQ(FormatLocationRecord(record), c.Lines);
    }
    const TLocationRecord santiago = ParseLocationRecord(Santiago());
    EXPECT_EQ(santiago.LatitudeMin, 27);
    EXPECT_EQ(santiago.LatitudeHemisphere, "S");
    EXPECT_EQ(santiago.LongitudeDeg, 70);
    EXPECT_EQ(santiago.LongitudeHemisphere, "W");
    EXPECT_EQ(santiago.Locator, "FF46RM");

    // Whole numbers are rounded to the nearest; a record that lacks its numbers is refused.
    TLocationRecord rounded;
    rounded.Name = "Home";
    rounded.LatitudeSec = 42.84;
    rounded.LongitudeMin = 59.5001;
    const QStringList lines = FormatLocationRecord(rounded);
    EXPECT_EQ(lines[0], "Home                  0.0000      0.0000");
    EXPECT_EQ(lines[3], "43");
    EXPECT_EQ(lines[6], "60");
    EXPECT_THROW(ParseLocationRecord({"Home"}), EConvertError);
    EXPECT_THROW(ParseLocationRecord(Dwingeloo().mid(0, 6)), EConvertError);
}

TEST(LocationRecords, ListHasOneEntryPerRecordAndAnEmptyLast) {
    const QStringList lines = Dwingeloo() + Santiago();
    EXPECT_EQ(LocationListEntries(lines), QStringList({Dwingeloo()[0], Santiago()[0], ""}));
    EXPECT_EQ(LocationListEntries({}), QStringList({""}));
}
