// Start-up of the main window: its three end states, the exit on a corrupted settings file,
// the noise-file migration, the internet check, the Julian day and the Moon's age, EXIT.

#include "MainWindowTest.h"

#include "Accounts.h"
#include "Dud_base.h"
#include "JulianDay.h"
#include "Locator.h"
#include "RtlExceptions.h"
#include "RtlNumText.h"
#include "SorvanBuild.h"
#include "SorvanForms.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <ctime>
#include <functional>
#include <new>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString CorruptedMessage =
    "Configuration file was found, but is either corrupted or obsolete.\n\n Please delete "
    "'SorvanDB.txt' and restart the program \n";

const QString CatalogueMissingMessage =
    "ERROR : The file ATNF.csv with Pulsars data was not found.\n\nATNF.csv file must be "
    "created again\n\nClick the button <Check ATNF Catalogue version> and follow all "
    "steps\n\nANY OTHER FUNCTION WILL CAUSE THE PROGRAM CRASH\n";

const QString InitialisationMessage =
    "Sorvan will be initialized using author's parameters\n\nPlease personalize the program "
    ":\n\n1-Enter the default settings of your specific system configuration\n\n2-Ensure to "
    "save your default settings selecting\n <Save current set as default> ";

using TMainWindowStartUp = TMainWindowTest;

// Unsets the process's TZ for one start and puts it back afterwards.
class TZoneVariable {
public:
    TZoneVariable() : FWasSet(qEnvironmentVariableIsSet("TZ")), FValue(qgetenv("TZ")) {
        qunsetenv("TZ");
    }
    ~TZoneVariable() {
        if (FWasSet)
            qputenv("TZ", FValue);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool FWasSet;
    QByteArray FValue;
};

// Presses every command of the main window that the user can reach (enabled and shown) and
// moves every reachable slider; none may throw or end the process. EXIT and "RESET Settings
// and EXIT" end it by design; the two online checks have tests of their own.
void PressEveryReachableCommand(const TScriptedDialogs& dialogs) {
    for (TButton* button : Form1->findChildren<TButton*>()) {
        const QString name = button->Name();
        if (!button->Enabled() || !button->isVisibleTo(Form1) || name == "Button2" ||
            name == "Button31" || name == "Button35" || name == "Button46")
            continue;
        SCOPED_TRACE(name.toStdString());
        EXPECT_NO_THROW(button->Click());
        EXPECT_EQ(dialogs.ExitCode(), std::nullopt);
    }
    for (TScrollBar* bar : Form1->findChildren<TScrollBar*>()) {
        if (!bar->isEnabled() || !bar->isVisibleTo(Form1) || !bar->OnScroll)
            continue;
        SCOPED_TRACE(bar->objectName().toStdString());
        int position = bar->value() + 1;
        EXPECT_NO_THROW(bar->OnScroll(bar, scEndScroll, position));
    }
}
} // namespace

TEST_F(TMainWindowStartUp, NormalStartLoadsTheSettingsAndRunsTheTrackers) {
    WriteCatalogue();
    WriteSettings("DP", {{28, "15"}});
    WriteParameterSet(1, "Night");
    WriteParameterSet(3, "Dish 3m");
    const TZoneVariable zone;
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_EQ(qgetenv("TZ"), "UTC"); // the process runs on UTC from here on
    EXPECT_EQ(Dialogs.Texts(), QStringList());

    EXPECT_TRUE(Form1->PulsarMode);
    EXPECT_FALSE(Form1->EvaluationMode);
    EXPECT_EQ(Form1->Label103->Caption(), "Pulsar mode");
    EXPECT_EQ(ModeCode, "DP");
    EXPECT_TRUE(Form1->RadioButton3->Checked());
    EXPECT_EQ(TimerIntervals(), TrackersRunning());
    EXPECT_EQ(Form1->SortState, ssResortPending);
    EXPECT_TRUE(Form1->InternetAvailable);
    EXPECT_TRUE(Form1->SunNoiseRefresh);
    EXPECT_TRUE(FirstCalculationPending);
    EXPECT_EQ(Form1->TrackedObject, toNone);
    EXPECT_EQ(Form1->Caption(), ProgramTitleLine());
    EXPECT_TRUE(Form1->Caption().contains("24.0.0"));
    // A fixed dialog-style window of 1151 x 608, centred on the screen.
    EXPECT_EQ(Form1->ClientWidth(), 1151);
    EXPECT_EQ(Form1->ClientHeight(), 608);
    EXPECT_EQ(Form1->BorderStyle(), TForm::bsDialog);
    EXPECT_EQ(Form1->Position(), TForm::poScreenCenter);

    // Threshold, toggle and order.
    EXPECT_EQ(Form1->ComboBox1->Items(), QStringList({"> 6", "> 8", "> 10", "> 15", "> 30"}));
    EXPECT_EQ(Form1->ComboBox1->ItemIndex(), 2);
    EXPECT_EQ(SnThreshold, 10.0);
    EXPECT_EQ(AboveHorizonOnly, 1);
    EXPECT_EQ(Form1->Button20->Caption(), "Above horizon");
    EXPECT_EQ(Form1->Button36->Caption(), "Sorted by S/N ");
    EXPECT_EQ(Form1->Button33->Caption(), "PLAN Observation");
    EXPECT_EQ(Form1->Button28->Caption(), "Show all PSR List");
    for (TButton* button : {Form1->Button20, Form1->Button28, Form1->Button33, Form1->Button36,
                            Form1->Button18, Form1->Button25, Form1->Button30, Form1->Button61})
        EXPECT_FALSE(button->Enabled()) << button->Name().toStdString();
    EXPECT_FALSE(Form1->ComboBox1->Enabled());
    EXPECT_TRUE(Form1->Button1->Enabled());
    EXPECT_TRUE(Form1->Button3->Enabled());
    EXPECT_TRUE(Form1->ListBox1->Enabled());
    EXPECT_FALSE(Form1->ScrollBar1->Enabled()); // the first CALCULATE enables the sliders

    // The location and the entries as the file holds them; the atmosphere starts at 0.
    EXPECT_EQ(Form1->LocationText[0], "Dwingeloo");
    EXPECT_EQ(Form1->Label65->Caption(), "Dwingeloo");
    EXPECT_EQ(Form1->Label70->Caption(), "52.8119");
    EXPECT_EQ(Form1->Label68->Caption(), "06.3964");
    EXPECT_EQ(Form1->ObserverLongitude, 6.39639);
    EXPECT_EQ(Form1->LatitudeSec, 43);
    EXPECT_EQ(Form1->LocationText[3], "N");
    EXPECT_EQ(Form1->LocationText[2], "E");
    EXPECT_EQ(Form1->LocationText[4], "JO32ET74");
    for (TLabel* label : {Form1->Label65, Form1->Label68, Form1->Label70, Form1->Label58})
        EXPECT_TRUE(label->Visible()) << label->Name().toStdString();
    EXPECT_EQ(Form1->Edit1->Text(), "3");
    EXPECT_EQ(Form1->Edit4->Text(), "1420");
    EXPECT_EQ(Form1->Edit13->Text(), "35.7");
    EXPECT_EQ(Form1->Edit20->Text(), "0");
    EXPECT_EQ(Form1->Edit36->Text(), "2500");
    EXPECT_EQ(Form1->EvalBandwidth, 2500);
    EXPECT_EQ(Form1->Edit54->Text(), "35.4");  // 0.5 dB
    EXPECT_EQ(Form1->Edit55->Text(), "627.1"); // 5 dB
    EXPECT_EQ(Form1->Label1->Caption(), "Dish diameter");
    EXPECT_TRUE(Form1->Edit11->Visible());
    EXPECT_FALSE(Form1->Edit36->Visible());
    EXPECT_FALSE(Form1->Panel3->Visible());

    // "Load initial settings" was pressed: panel fields and sliders.
    EXPECT_EQ(Form1->Edit48->Text(), "35.7");
    EXPECT_EQ(Form1->ScrollBar2->Position(), 35);
    EXPECT_EQ(Form1->Edit46->Text(), "0.5");
    EXPECT_EQ(Form1->ScrollBar7->Position(), 50);
    EXPECT_EQ(Form1->Edit50->Text(), "2.5E+3");
    EXPECT_EQ(Form1->ScrollBar6->Position(), 2500);
    EXPECT_EQ(Form1->Edit43->Text(), "20");
    EXPECT_EQ(Form1->ScrollBar3->Position(), 2000);
    EXPECT_FLOAT_EQ(InitialValues[1], 35.7f);
    EXPECT_EQ(InitialValuesLoadCount, 0);

    // Parameter sets: line 17 of each file, or the default name and a disabled button.
    EXPECT_EQ(Form1->Button55->Caption(), "Night");
    EXPECT_TRUE(Form1->Button55->Enabled());
    EXPECT_EQ(Form1->Button57->Caption(), "User2");
    EXPECT_FALSE(Form1->Button57->Enabled());
    EXPECT_EQ(Form1->Button58->Caption(), "Dish 3m");

    Grab(Form1, "MainWindow-normal-start");
}

TEST_F(TMainWindowStartUp, SettingsFileChoosesAntennaAndMode) {
    const struct {
        const char* Code;
        bool Dish;
        bool Evaluation;
    } cases[] = {{"DP", true, false}, {"OP", false, false}, {"DE", true, true},
                 {"OE", false, true}, {"D", true, false},   {"O", false, false}};
    WriteCatalogue();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        WriteSettings(c.Code);
        Restart();
        ASSERT_EQ(Start(), std::nullopt);
        EXPECT_EQ(Form1->RadioButton3->Checked(), c.Dish);
        EXPECT_EQ(Form1->RadioButton4->Checked(), !c.Dish);
        EXPECT_EQ(Form1->EvaluationMode, c.Evaluation);
        EXPECT_EQ(Form1->PulsarMode, !c.Evaluation);
        EXPECT_EQ(Form1->Label103->Caption(),
                  c.Evaluation ? "System evaluation mode" : "Pulsar mode");
        EXPECT_EQ(Form1->Panel3->Visible(), c.Evaluation);
        EXPECT_EQ(Form1->Edit36->Visible(), c.Evaluation);
        EXPECT_EQ(Form1->Edit11->Visible(), !c.Evaluation);
        EXPECT_EQ(Form1->Button61->Visible(), !c.Evaluation);
        EXPECT_EQ(Form1->Label1->Caption(), c.Dish ? "Dish diameter" : "Antenna gain");
        EXPECT_EQ(Form1->Label19->Caption(), c.Dish ? "m" : "dBi");
        EXPECT_EQ(Form1->Edit2->Visible(), c.Dish);
        EXPECT_EQ(Form1->Edit10->Visible(), c.Dish);
        EXPECT_EQ(Form1->Button17->Visible(), c.Dish); // the 'i' of Ks goes with its row
        EXPECT_EQ(Form1->Edit1->Text(), "3");          // the file's value, not the layout's 30.00
        EXPECT_EQ(TimerIntervals(), TrackersRunning());
        if (std::string(c.Code) == "OE")
            Grab(Form1, "MainWindow-evaluation-other-antenna");
    }
}

TEST_F(TMainWindowStartUp, CorruptedSettingsHeaderEndsTheProcess) {
    WriteCatalogue();
    for (const char* header :
         {"SORVAN DEFAULTS 6 : ", "SORVAN DEFAULTS 7 :", "sorvan defaults 7 : ", ""}) {
        SCOPED_TRACE(header);
        WriteSettings("DP", {{1, header}});
        Dialogs.Reset();
        Restart();
        EXPECT_EQ(Start(), 0);
        EXPECT_EQ(Form1, nullptr);
        EXPECT_EQ(Dialogs.Texts(), QStringList({CorruptedMessage}));
        EXPECT_EQ(Dialogs.ExitCode(), 0);
    }
}

TEST_F(TMainWindowStartUp, SettingsValueThatIsNoNumberEndsTheStartWithTheConversionError) {
    WriteCatalogue();
    WriteSettings("DP", {{3, "52,8119"}});
    EXPECT_EQ(App->Execute([this] { App->CreateForm(Form1); }), 0);
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(Dialogs.Texts(), QStringList({"'52,8119' is not a valid floating point value"}));
}

TEST_F(TMainWindowStartUp, FirstRunDeclinedEndsTheProcessWithoutWritingAFile) {
    WriteCatalogue();
    Dialogs.QueueAnswer(mrNo);
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(Form1, nullptr);
    const QStringList texts = Dialogs.Texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].startsWith("Please note that following files will be created in the "
                                    "installation folder"));
    EXPECT_TRUE(texts[0].contains("\nuser3.txt                                         User "
                                  "settings\nATNFX.Y.Z.csv "));
    EXPECT_EQ(texts[1], InitialisationMessage);
    EXPECT_EQ(texts[2], "Please confirm");
    EXPECT_EQ(Dialogs.Last()->Title, "Confirm");
    EXPECT_EQ(Dialogs.Last()->Buttons, mbYesNo);
    EXPECT_EQ(Dialogs.Last()->DefaultButton, mrNo);
    EXPECT_EQ(QDir(WorkDir()).entryList(QDir::Files), QStringList({"ATNF.csv"}));
}

// A settings file that cannot be read as one, because it is a link to a device that never ends
// or a link another account put in a shared working folder, is taken as missing: the start goes
// on to the first-run question instead of reading without end.
TEST_F(TMainWindowStartUp, SettingsThatCannotBeReadAreTakenAsMissing) {
    WriteCatalogue();
    const QString settings = WorkDir() + "/SorvanDB.txt";
    const QByteArray folder = QFile::encodeName(WorkDir());
    struct stat folderStatus;
    ASSERT_EQ(::stat(folder.constData(), &folderStatus), 0);
    const bool mayGiveAway = ::geteuid() == 0;
    for (const bool shared : {false, true}) {
        if (shared && !mayGiveAway)
            continue; // a link of another account needs root to make
        SCOPED_TRACE(shared ? "another account's link in a shared folder" : "a link to /dev/zero");
        if (shared) {
            WriteSettings("DP", {});
            ASSERT_TRUE(QFile::rename(settings, WorkDir() + "/real.txt"));
            ASSERT_TRUE(QFile::link("real.txt", settings));
            ASSERT_EQ(::lchown(QFile::encodeName(settings).constData(), 65534, 65534), 0);
            ASSERT_EQ(::chmod(folder.constData(), 01777), 0);
        } else {
            ASSERT_TRUE(QFile::link("/dev/zero", settings));
        }
        Dialogs.Reset();
        Restart();
        Dialogs.QueueAnswer(mrNo);
        EXPECT_EQ(Start(), 0);
        EXPECT_EQ(Form1, nullptr);
        const QStringList texts = Dialogs.Texts();
        ASSERT_EQ(texts.size(), 3);
        EXPECT_EQ(texts[1], InitialisationMessage);
        ::chmod(folder.constData(), folderStatus.st_mode & 07777);
        ASSERT_TRUE(QFile::remove(settings));
        QFile::remove(WorkDir() + "/real.txt");
    }
}

TEST_F(TMainWindowStartUp, FirstRunAcceptedInstallsTheDefaultsAndStartsTheTrackers) {
    WriteCatalogue();
    Dialogs.QueueAnswer(mrYes);
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_EQ(TimerIntervals(), TrackersRunning());
    EXPECT_TRUE(Form1->PulsarMode);
    EXPECT_FALSE(Form1->EvaluationMode);
    for (TButton* button : {Form1->Button26, Form1->Button25, Form1->Button1, Form1->Button53})
        EXPECT_FALSE(button->Enabled()) << button->Name().toStdString();
    // Disabled on the way too; "Pulsar mode" enables "System evaluation mode" again. "SAVE
    // current set  as default" waits for the antenna type, like CALCULATE ("Load initial
    // settings" only shows the values on the panel, which is no change of an entry).
    EXPECT_TRUE(Form1->Button43->Enabled());
    EXPECT_FALSE(Form1->Button3->Enabled());
    const std::pair<TButton*, const char*> sets[] = {
        {Form1->Button55, "User1"}, {Form1->Button57, "User2"}, {Form1->Button58, "User3"}};
    for (const auto& [button, caption] : sets) {
        EXPECT_EQ(button->Caption(), caption);
        EXPECT_FALSE(button->Enabled());
    }

    const std::pair<TEdit*, const char*> entries[] = {
        {Form1->Edit1, "5"},      {Form1->Edit2, "69"},     {Form1->Edit3, "1"},
        {Form1->Edit4, "1303"},   {Form1->Edit5, "0.23"},   {Form1->Edit6, "38"},
        {Form1->Edit7, "0.1"},    {Form1->Edit8, "0.5"},    {Form1->Edit9, "4"},
        {Form1->Edit11, "18000"}, {Form1->Edit12, "10000"}, {Form1->Edit13, "4"},
        {Form1->Edit19, "10"},    {Form1->Edit20, "0"},     {Form1->Edit36, "3000"}};
    for (const auto& [entry, text] : entries)
        EXPECT_EQ(entry->Text(), text) << entry->Name().toStdString();
    EXPECT_EQ(Form1->EvalBandwidth, 3000);
    EXPECT_EQ(Form1->LocationText[0], "Default");
    EXPECT_EQ(Form1->ObserverLatitude, DefaultLocation.Latitude);
    EXPECT_EQ(Form1->LocationText[4], DefaultLocation.Locator);
    // The observer's place shows at once, with the clock that the trackers now keep.
    EXPECT_EQ(Form1->Label65->Caption(), "Default");
    EXPECT_EQ(Form1->Label70->Caption(), FormatFloat("00.0000", DefaultLocation.Latitude));
    EXPECT_EQ(Form1->Label68->Caption(), FormatFloat("00.0000", DefaultLocation.Longitude));
    for (TLabel* label : {Form1->Label65, Form1->Label68, Form1->Label70, Form1->Label58})
        EXPECT_TRUE(label->Visible()) << label->Name().toStdString();

    // The receiver entries wait for an antenna type; the integration rows are shown.
    EXPECT_FALSE(Form1->Edit4->Visible());
    EXPECT_FALSE(Form1->Edit1->Visible());
    EXPECT_TRUE(Form1->Edit11->Visible());
    EXPECT_FALSE(Form1->RadioButton3->Checked());
    EXPECT_FALSE(Form1->RadioButton4->Checked());
    EXPECT_EQ(QDir(WorkDir()).entryList(QDir::Files), QStringList({"ATNF.csv"}));
    Grab(Form1, "MainWindow-first-run");

    // Choosing the antenna type shows the entries and enables CALCULATE.
    Form1->RadioButton3->SetChecked(true);
    EXPECT_TRUE(Form1->Edit4->Visible());
    EXPECT_TRUE(Form1->Edit2->Visible());
    EXPECT_TRUE(Form1->Button1->Enabled());
    EXPECT_TRUE(Form1->Button3->Enabled());

    // Whatever the new user presses next, with the author's defaults, works.
    CreateSecondaryForms(*App);
    PressEveryReachableCommand(Dialogs);
}

TEST_F(TMainWindowStartUp, DefaultLocationIsOnePlaceInEveryNotation) {
    EXPECT_NEAR(DefaultLocation.Latitude,
                DefaultLocation.LatitudeDeg + DefaultLocation.LatitudeMin / 60 +
                    DefaultLocation.LatitudeSec / 3600,
                1e-6);
    EXPECT_NEAR(DefaultLocation.Longitude,
                DefaultLocation.LongitudeDeg + DefaultLocation.LongitudeMin / 60 +
                    DefaultLocation.LongitudeSec / 3600,
                1e-6);
    EXPECT_EQ(LatLonToLocator(DefaultLocation.Latitude, DefaultLocation.Longitude),
              DefaultLocation.Locator);
}

TEST_F(TMainWindowStartUp, CatalogueMissingLeavesOnlyTheWayToANewCatalogue) {
    WriteSettings();
    const TZoneVariable zone;
    ASSERT_EQ(Start(), std::nullopt);
    // The process runs on UTC from the start; start-up stopped before the Julian day.
    EXPECT_EQ(qgetenv("TZ"), "UTC");
    EXPECT_EQ(Form1->Label104->Caption(), "");
    EXPECT_EQ(Dialogs.Texts(), QStringList({CatalogueMissingMessage}));
    EXPECT_TRUE(Form1->Visible());
    EXPECT_EQ(TimerIntervals(), std::vector<int>(13, 0));
    EXPECT_EQ(Form1->ComboBox1->ItemCount(), 0);
    EXPECT_EQ(CatalogueVersion, "");
    for (QWidget* control : std::initializer_list<QWidget*>{
             Form1->Button43, Form1->Button26,     Form1->Button3,     Form1->Button1,
             Form1->Button18, Form1->Button24,     Form1->Button19,    Form1->Button23,
             Form1->Button25, Form1->Button30,     Form1->Button4,     Form1->Button42,
             Form1->Button31, Form1->Button35,     Form1->Button36,    Form1->Button20,
             Form1->Button28, Form1->Button33,     Form1->Button34,    Form1->ComboBox1,
             Form1->Button32, Form1->RadioButton4, Form1->RadioButton3})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    for (TButton* button : {Form1->Button46, Form1->Button2, Form1->Button53})
        EXPECT_TRUE(button->Enabled()) << button->Name().toStdString();
    Grab(Form1, "MainWindow-catalogue-missing");

    // "LOAD default" reads the settings; EXIT ends the process.
    Dialogs.Reset();
    Form1->Button53->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    EXPECT_EQ(Form1->Edit4->Text(), "1420");
    EXPECT_EQ(TimerIntervals(), TrackersRunning());
    Form1->Button2->Click();
    EXPECT_EQ(Dialogs.ExitCode(), 0);
}

// A catalogue that is there but does not import, however the import fails, and a file that does
// not begin as a catalogue (its version line, then its header) leave only the way to a new
// catalogue, as a missing one does, with a message naming the file and the reason; nothing of
// it counts (version, band counts).
TEST_F(TMainWindowStartUp, CatalogueThatDoesNotImportIsTreatedAsMissing) {
    const QString unreadable = "ERROR : The file ATNF.csv with Pulsars data could not be read:\n";
    const QString wayOut = "\n\nATNF.csv file must be created again\n\nClick the button <Check "
                           "ATNF Catalogue version> and follow all steps\n";
    const QByteArray versionAndHeader =
        "Catalogue Version: 2.6.1\r\n#;NAME;RAJD;DECJD;P0;DM;W50;S400;S1400;S3000;DIST;AGE;\r\n";
    const QString noVersion = "Its first line does not begin with \"Catalogue Version: \", so it "
                              "is no pulsar catalogue.";
    const QString noHeader = "Its second line is not the catalogue's header";
    QByteArray randomBytes(4096, 0);
    std::mt19937 random(86);
    for (char& byte : randomBytes)
        byte = char(random());
    const struct {
        const char* Why;
        // Raised once the file is read; none: the file itself does not import.
        std::function<void()> Failure;
        QByteArray File;     // the catalogue file when it is not the usual one
        QString Reason;      // a part of the reason shown
        qint64 HoleUpTo = 0; // the file is then this long, the rest a hole, when not 0
    } cases[] = {
        {"a file wider than the table",
         {},
         versionAndHeader + QByteArray(70000, ';') + "\n1;J0002+6216;0.742375;\n",
         "more than 65536 columns"},
        {"one 40 KB line", {}, QByteArray(40000, 'x'), noVersion},
        {"1,000 ';'", {}, QByteArray(1000, ';') + "\r\n", noVersion},
        {"random bytes", {}, randomBytes, noVersion},
        {"an empty file", {}, QByteArray(""), "The file is empty."},
        // Once read whole first: std::bad_alloc at once, "not enough memory" for a gigabyte.
        {"a terabyte of one line after a UTF-8 mark",
         {},
         "\xEF\xBB\xBF",
         "Line too long: \"ATNF.csv\"",
         qint64(1) << 40},
        {"the version line and no header",
         {},
         "Catalogue Version: 2.6.1\r\n1;B0329+54;\r\n",
         noHeader},
        {"a matrix out of memory",
         [] { throw EDudMatrixError("Component \"DB_Base\": not enough memory on heap"); },
         {},
         "Component \"DB_Base\": not enough memory on heap"},
        {"a failed allocation", [] { throw std::bad_alloc(); }, {}, "not enough memory"},
        {"an input/output error",
         [] { throw EInOutError("Input/output error: \"ATNF.csv\"", EIO); },
         {},
         "Input/output error: \"ATNF.csv\""},
        {"any other error",
         [] { throw std::runtime_error("unexpected end"); },
         {},
         "unexpected end"},
    };
    WriteSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        if (c.Failure)
            WriteCatalogue();
        else
            WriteFile("ATNF.csv", c.File);
        if (c.HoleUpTo) {
            ASSERT_EQ(::truncate(QFile::encodeName(WorkFile("ATNF.csv")).constData(), c.HoleUpTo),
                      0);
        }
        Restart();
        Dialogs.Reset();
        TForm1::OnCatalogueReadHook = c.Failure;
        const std::optional<int> exitCode = Start();
        TForm1::OnCatalogueReadHook = nullptr;
        ASSERT_EQ(exitCode, std::nullopt);

        ASSERT_EQ(Dialogs.Texts().size(), 1);
        const QString message = Dialogs.Texts()[0];
        EXPECT_TRUE(message.startsWith(unreadable) && message.endsWith(wayOut) &&
                    message.contains(c.Reason))
            << message.toStdString();
        EXPECT_TRUE(Form1->Visible());
        EXPECT_EQ(TimerIntervals(), std::vector<int>(13, 0));
        EXPECT_EQ(Form1->ComboBox1->ItemCount(), 0);
        EXPECT_FALSE(Form1->Button1->Enabled());
        EXPECT_TRUE(Form1->Button46->Enabled());
        EXPECT_EQ(CatalogueVersion, "");
        for (TLabel* label : {Form1->Label94, Form1->Label93, Form1->Label95, Form1->Label145})
            EXPECT_EQ(label->Caption(), "") << label->Name().toStdString();
    }
}

// The version shown and compared is the first word of the version line, at most 16 characters.
TEST_F(TMainWindowStartUp, CatalogueVersionIsTheFirstWordOfItsLine) {
    const QByteArray rest = "\r\n#;NAME;RAJD;DECJD;P0;DM;W50;S400;S1400;S3000;DIST;AGE; \r\n"
                            " ; ;(deg);(deg);(s);(cm^-3 pc);(ms);(mJy);(mJy);(mJy);(kpc);(Yr);\r\n"
                            "1;B0329+54;53.247458;54.578767;0.714520;26.76;6.600;1500.00;203.00;"
                            "-999.99;1.00;5.53e+06;\r\n";
    const struct {
        QByteArray Line;
        QString Version;
    } cases[] = {
        {"Catalogue Version: 2.10.3", "2.10.3"},
        {"Catalogue Version: 2.6.1 (released 2024)", "2.6.1"},
        {"Catalogue Version: 12345678901234567890", "1234567890123456"},
    };
    WriteSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line.toStdString());
        WriteFile("ATNF.csv", c.Line + rest);
        Restart();
        Dialogs.Reset();
        ASSERT_EQ(Start(), std::nullopt);
        EXPECT_EQ(Dialogs.Texts(), QStringList());
        EXPECT_EQ(CatalogueVersion, c.Version);
        EXPECT_EQ(Form1->Label94->Caption(), c.Version);
        EXPECT_EQ(Form1->PulsarCount1400, 1);
        EXPECT_TRUE(Form1->Button1->Enabled());
    }
}

// Without a catalogue every command the user can still reach either works or says why not;
// the same after "LOAD default", which enables CALCULATE and the entries again.
TEST_F(TMainWindowStartUp, CatalogueMissingEveryReachableCommandIsSafe) {
    WriteSettings();
    WriteParameterSet(1, "Club dish");
    ASSERT_EQ(Start(), std::nullopt);
    CreateSecondaryForms(*App);
    PressEveryReachableCommand(Dialogs);
    Form1->Button53->Click();
    ASSERT_TRUE(Form1->Button1->Enabled());
    PressEveryReachableCommand(Dialogs);
    EXPECT_EQ(Form1->ListBox1->Items().size(), 0);
    EXPECT_EQ(Dialogs.ExitCode(), std::nullopt);
}

TEST_F(TMainWindowStartUp, LoadDefaultWithoutASettingsFileSaysSoAndGoesOn) {
    Connected = false;
    ASSERT_EQ(Start(), std::nullopt);
    Dialogs.Reset();
    Form1->Button53->Click();
    EXPECT_EQ(Dialogs.Texts(),
              QStringList({"The file SorvanDB.txt with the default settings was not found."}));
    EXPECT_EQ(Dialogs.ExitCode(), std::nullopt);
    // Without a connection nothing is left but LOAD default and EXIT.
    EXPECT_FALSE(Form1->Button46->Enabled());
}

TEST_F(TMainWindowStartUp, WithoutInternetTheOnlineChecksAreDisabled) {
    WriteCatalogue();
    WriteSettings();
    Connected = false;
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_FALSE(Form1->InternetAvailable);
    EXPECT_EQ(Form1->Label110->Caption(),
              "Internet connection not available. Program functions will be limited");
    EXPECT_FALSE(Form1->Button35->Enabled());
    EXPECT_FALSE(Form1->Button46->Enabled());
}

TEST_F(TMainWindowStartUp, NoiseMeasurementsMoveOnceFromTheOldName) {
    WriteCatalogue();
    WriteSettings();
    QByteArray old("1296.0\r\n12.5\r\n");
    old += char(0xb0);
    old += '\0';
    old += "end\n";
    WriteFile("NoiseMeasurents.txt", old);
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_EQ(ReadFile("NoiseMeasurements.txt"), old);
    EXPECT_EQ(ReadFile("NoiseMeasurents.txt"), old);

    // A second start, and a start with both files, touch neither.
    WriteFile("NoiseMeasurents.txt", "changed since");
    Restart();
    ASSERT_EQ(Start(), std::nullopt);
    EXPECT_EQ(ReadFile("NoiseMeasurements.txt"), old);
    EXPECT_EQ(ReadFile("NoiseMeasurents.txt"), "changed since");
}

// The measurements moved from the old name are no more open than the old file, as a copy is:
// its permission bits less the umask, and its ACL, so that an account it shut out stays out.
TEST_F(TMainWindowStartUp, MovedNoiseMeasurementsAreNoMoreOpenThanTheOldFile) {
    WriteCatalogue();
    WriteSettings();
    ASSERT_EQ(::chmod(QFile::encodeName(WorkDir()).constData(), 0711), 0);
    const mode_t mask = ::umask(022);
    const struct {
        const char* Why;
        mode_t Mode;
        const char* Acl; // nullptr: none
        mode_t Moved;
        const char* Access; // of 65532, 65533 and 65534, as root
    } cases[] = {
        {"a private file", 0600, nullptr, 0600, "---"},
        {"a file every account may write", 0666, nullptr, 0644, "rrr"},
        {"an ACL that shuts an account out", 0644, "u::rw-,u:65534:---,g::r--,m::r--,o::r--", 0644,
         "rr-"},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        QFile::remove(WorkFile("NoiseMeasurements.txt"));
        WriteFile("NoiseMeasurents.txt", "1296.0\r\n");
        const QByteArray old = QFile::encodeName(WorkFile("NoiseMeasurents.txt"));
        ASSERT_EQ(::chmod(old.constData(), c.Mode), 0);
        if (c.Acl && !SetAcl(WorkFile("NoiseMeasurents.txt"), c.Acl)) {
            ASSERT_EQ(errno, EOPNOTSUPP);
            continue; // the file system refuses ACLs
        }
        if (!first)
            Restart();
        first = false;
        ASSERT_EQ(Start(), std::nullopt);
        const QString moved = WorkFile("NoiseMeasurements.txt");
        EXPECT_EQ(ReadFile("NoiseMeasurements.txt"), "1296.0\r\n");
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(moved).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.Moved);
        if (c.Acl) {
            EXPECT_EQ(AclText(moved), AclText(WorkFile("NoiseMeasurents.txt")));
        }
        if (::geteuid() == 0) {
            EXPECT_EQ(ReadAccess(moved), c.Access);
        }
    }
    ::umask(mask);
}

TEST_F(TMainWindowStartUp, JulianDayAndMoonAgeOfTheLocalDate) {
    WriteCatalogue();
    WriteSettings();
    const struct {
        TDateTime Utc;
        const char* JulianDay;
    } cases[] = {
        {EncodeDateTime(2024, 3, 15, 12, 0, 0, 0), "2460384.5"},
        {EncodeDateTime(2024, 1, 15, 12, 0, 0, 0), "2460324.5"},
        {EncodeDateTime(2024, 2, 15, 12, 0, 0, 0), "2460355.5"},
        // 23:30 UTC is already the next day one hour east of Greenwich.
        {EncodeDateTime(2024, 3, 14, 23, 30, 0, 0), "2460384.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.JulianDay);
        PinClock(c.Utc);
        Restart();
        ASSERT_EQ(Start(), std::nullopt);
        EXPECT_EQ(Form1->Label104->Caption(), c.JulianDay);
        const float age = MoonAgeOfJulianDay(StrToFloat(QString(c.JulianDay)));
        EXPECT_EQ(Form1->MoonAge, age);
        EXPECT_EQ(Form1->Label105->Caption(), FormatFloat("#.##", age));
    }
}

TEST_F(TMainWindowStartUp, ExitEndsTheProcess) {
    WriteCatalogue();
    WriteSettings();
    ASSERT_EQ(Start(), std::nullopt);
    Form1->Button2->Click();
    EXPECT_EQ(Dialogs.ExitCode(), 0);
    EXPECT_TRUE(App->Terminated());
}
