// The observer-location window: its three notations, the hemisphere buttons, the confirms,
// saving, listing and loading stored locations, and the reset of the location list.

#include "LocationWindowTest.h"

#include "FileSizeLimit.h"
#include "Locator.h"
#include "RtlNumText.h"

#include <QFocusEvent>
#include <QtTest/QTest>

namespace {

class TLocationWindow : public TLocationTest {
protected:
    // Chooses a list entry with the mouse.
    static void ChooseLocation(int index) {
        TListBox* list = Form4->ListBox1;
        Form4->Show();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(index)).center());
    }
    // Leaves an entry as the user does by moving to the next one.
    static void Leave(TEdit* entry) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(entry, &out);
    }
    static std::vector<double> Latitude() {
        return {Form1->LatitudeDeg, Form1->LatitudeMin, Form1->LatitudeSec};
    }
    static std::vector<double> Longitude() {
        return {Form1->LongitudeDeg, Form1->LongitudeMin, Form1->LongitudeSec};
    }
};
} // namespace

TEST_F(TLocationWindow, OpensWithTheStoredLocationsListedAndNoNotationChosen) {
    StartWithLocations(Dwingeloo() + Santiago());
    EXPECT_EQ(Form4->Caption(), "Set Observer location");
    EXPECT_EQ(Form4->ListBox1->Items(), QStringList({Dwingeloo()[0], Santiago()[0], ""}));
    EXPECT_EQ(Form4->ListBox1->Hint(), "Click on location  to select");
    for (QWidget* control :
         std::initializer_list<QWidget*>{Form4->ListBox1, Form4->Button1, Form4->Button3})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    for (QWidget* control : std::initializer_list<QWidget*>{
             Form4->Edit31,  Form4->Edit32,  Form4->Edit33, Form4->Edit34,   Form4->Edit35,
             Form4->Edit36,  Form4->Edit37,  Form4->Edit38, Form4->Button23, Form4->Button24,
             Form4->Edit2,   Form4->Button4, Form4->Edit4,  Form4->Edit10,   Form4->Edit5,
             Form4->Button5, Form4->Edit11,  Form4->Edit12, Form4->Button6,  Form4->Edit13,
             Form4->Edit14,  Form4->Edit15,  Form4->Edit16, Form4->Edit17,   Form4->Edit18,
             Form4->Button7, Form4->Button8, Form4->Edit1,  Form4->Button2})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    for (TRadioButton* notation : {Form4->RadioButton1, Form4->RadioButton2, Form4->RadioButton3})
        EXPECT_FALSE(notation->Checked());
    // Degrees and minutes take digits only, the seconds any text.
    for (TEdit* entry :
         {Form4->Edit31, Form4->Edit32, Form4->Edit33, Form4->Edit35, Form4->Edit36, Form4->Edit37})
        EXPECT_EQ(entry->NumbersOnly(), entry != Form4->Edit33 && entry != Form4->Edit37)
            << entry->Name().toStdString();

    // Each notation opens its own group and closes the others, the name and Save data.
    const struct {
        TRadioButton* Notation;
        std::vector<QWidget*> Open;
        TBevel* Frame;
    } notations[] = {
        {Form4->RadioButton1,
         {Form4->Edit31, Form4->Edit32, Form4->Edit33, Form4->Edit35, Form4->Edit36, Form4->Edit37,
          Form4->Button23, Form4->Button24, Form4->Button4},
         Form4->Bevel2},
        {Form4->RadioButton2, {Form4->Edit4, Form4->Button5}, Form4->Bevel3},
        {Form4->RadioButton3, {Form4->Edit11, Form4->Edit12, Form4->Button6}, Form4->Bevel4},
    };
    const std::vector<QWidget*> all = {
        Form4->Edit31,  Form4->Edit32,  Form4->Edit33,   Form4->Edit35,
        Form4->Edit36,  Form4->Edit37,  Form4->Button23, Form4->Button24,
        Form4->Button4, Form4->Edit4,   Form4->Button5,  Form4->Edit11,
        Form4->Edit12,  Form4->Button6, Form4->Edit1,    Form4->Button2};
    Form4->Edit1->SetEnabled(true);
    for (const auto& n : notations) {
        SCOPED_TRACE(n.Notation->Name().toStdString());
        n.Notation->SetChecked(true);
        for (QWidget* control : all) {
            const bool open = std::find(n.Open.begin(), n.Open.end(), control) != n.Open.end();
            EXPECT_EQ(control->isEnabled(), open) << control->objectName().toStdString();
        }
        for (TBevel* frame : {Form4->Bevel2, Form4->Bevel3, Form4->Bevel4})
            EXPECT_EQ(frame->Style(), frame == n.Frame ? TBevel::bsRaised : TBevel::bsLowered);
    }
    Grab(Form4, "LocationWindow-decimal-notation");
}

TEST_F(TLocationWindow, DecimalEntryGivesDegreesMinutesSecondsAndTheLetter) {
    StartWithLocations({});
    Form4->RadioButton3->SetChecked(true);
    const struct {
        const char* Text;
        const char* Letter;
        std::vector<double> Parts;
        const char* Shown[3];
    } latitudes[] = {
        {"-0.5", "S", {0, 30, 0}, {"00", "30", "00.0000"}},
        {"0.5", "N", {0, 30, 0}, {"00", "30", "00.0000"}},
        {"0", "S", {0, 0, 0}, {"00", "00", "00.0000"}},
        {"45.5125", "N", {45, 30, 45}, {"45", "30", "45.0000"}},
    };
    for (const auto& c : latitudes) {
        SCOPED_TRACE(c.Text);
        Form4->Edit11->SetText(c.Text);
        EXPECT_EQ(Form1->ObserverLatitude, StrToFloat(QString(c.Text)));
        EXPECT_EQ(Form4->Button7->Caption(), c.Letter);
        EXPECT_EQ(Form1->LocationText[3], c.Letter);
        ASSERT_EQ(Latitude().size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Latitude()[i], c.Parts[i], 1e-9);
        EXPECT_EQ(Form4->Edit14->Text(), c.Shown[0]);
        EXPECT_EQ(Form4->Edit15->Text(), c.Shown[1]);
        EXPECT_EQ(Form4->Edit16->Text(), c.Shown[2]);
    }

    Form4->Edit12->SetText("-120.25");
    EXPECT_EQ(Form1->ObserverLongitude, -120.25);
    EXPECT_EQ(Form4->Button8->Caption(), "W");
    EXPECT_EQ(Form1->LocationText[2], "W");
    EXPECT_EQ(Form4->LongitudeHemisphere, "W");
    EXPECT_EQ(Longitude(), std::vector<double>({120, 15, 0}));
    EXPECT_EQ(Form4->Edit18->Text(), "120");
    EXPECT_EQ(Form4->Edit17->Text(), "15");
    EXPECT_EQ(Form4->Edit13->Text(), "00.0000");
    EXPECT_EQ(Dialogs.Texts(), QStringList());
}

TEST_F(TLocationWindow, DecimalValueOutOfRangeOrNoNumberIsRefusedAndNotKept) {
    StartWithLocations({});
    Form4->RadioButton3->SetChecked(true);
    Form4->Edit11->SetText("12.5");
    Form4->Edit12->SetText("-3.25");
    const struct {
        TEdit* Entry;
        const char* Text;
        QString Message;
    } cases[] = {
        {Form4->Edit11, "91", "Must be <= 90"},     {Form4->Edit11, "-90.5", "Must be >= -90"},
        {Form4->Edit12, "180.1", "Must be <= 180"}, {Form4->Edit12, "-181", "Must be >= -180"},
        {Form4->Edit11, "4,5", SeparatorMessage},   {Form4->Edit12, "", SeparatorMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Dialogs.Reset();
        c.Entry->SetText(c.Text);
        EXPECT_EQ(Dialogs.Texts(), QStringList({c.Message}));
        EXPECT_EQ(Form1->ObserverLatitude, 12.5);
        EXPECT_EQ(Form1->ObserverLongitude, -3.25);
        EXPECT_EQ(Form4->Edit14->Text(), "12");
        EXPECT_EQ(Form4->Button8->Caption(), "W");
    }

    // Confirm refuses the same values and leaves the entry open.
    Form4->Edit11->SetText("90");
    Form4->Edit12->SetText("181");
    Dialogs.Reset();
    Form4->Button6->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList({"Must be <= 180"}));
    EXPECT_TRUE(Form4->Edit12->isEnabled());
    EXPECT_FALSE(Form4->Button2->isEnabled());

    Form4->Edit12->SetText("-180");
    Dialogs.Reset();
    Form4->Button6->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    EXPECT_EQ(Form1->ObserverLatitude, 90);
    EXPECT_EQ(Form1->ObserverLongitude, -180);
    EXPECT_EQ(Form4->CalculatedLocator, LatLonToLocator(90, -180));
    EXPECT_EQ(Form1->LocationText[4], Form4->CalculatedLocator);
    EXPECT_FALSE(Form4->Edit11->isEnabled());
    EXPECT_FALSE(Form4->Button6->isEnabled());
    EXPECT_TRUE(Form4->ListBox1->isEnabled());
    EXPECT_TRUE(Form4->Edit1->isEnabled());
    EXPECT_TRUE(Form4->Button2->isEnabled());
}

TEST_F(TLocationWindow, DegreesMinutesSecondsFormTheDecimalPositionInTheHemisphereShown) {
    StartWithLocations({});
    Form4->RadioButton1->SetChecked(true);
    Form4->Edit31->SetText("45");
    Form4->Edit32->SetText("0");
    Form4->Edit33->SetText("0");
    EXPECT_DOUBLE_EQ(Form1->ObserverLatitude, 45.000001);
    EXPECT_EQ(Form4->Edit34->Text(), "45.0000");
    EXPECT_EQ(Form4->Edit2->Text(),
              LatLonToLocator(Form1->ObserverLatitude, Form1->ObserverLongitude));

    // Minutes and seconds up to 60; a refused part is kept but moves nothing.
    Form4->Edit32->SetText("60");
    EXPECT_DOUBLE_EQ(Form1->ObserverLatitude, 46.000001);
    const struct {
        TEdit* Entry;
        const char* Text;
        const char* Message;
        double* Member;
    } refused[] = {{Form4->Edit33, "60.5", "Must be <=60", &Form1->LatitudeSec},
                   {Form4->Edit31, "91", "Must be <= 90", &Form1->LatitudeDeg},
                   {Form4->Edit35, "181", "Must be <= 180", &Form1->LongitudeDeg},
                   {Form4->Edit37, "61", "Must be <=60", &Form1->LongitudeSec}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Text);
        Dialogs.Reset();
        const double latitude = Form1->ObserverLatitude;
        const double longitude = Form1->ObserverLongitude;
        c.Entry->SetText(c.Text);
        EXPECT_EQ(Dialogs.Texts(), QStringList({c.Message}));
        EXPECT_EQ(*c.Member, StrToFloat(QString(c.Text)));
        EXPECT_EQ(Form1->ObserverLatitude, latitude);
        EXPECT_EQ(Form1->ObserverLongitude, longitude);
    }
    // Confirm refuses the parts out of range.
    Dialogs.Reset();
    Form4->Button4->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList({"Must be <= 90"}));
    EXPECT_FALSE(Form4->Edit1->isEnabled());

    Form4->Edit33->SetText("30");
    Form4->Edit31->SetText("45");
    Form4->Edit35->SetText("7");
    Form4->Edit36->SetText("0");
    Leave(Form4->Edit36);
    Form4->Edit37->SetText("0");

    // The hemisphere buttons set the sign, and later edits keep it.
    Dialogs.Reset();
    Form4->Button23->Click();
    EXPECT_EQ(Form4->Button23->Caption(), "S");
    EXPECT_EQ(Form1->LocationText[3], "S");
    EXPECT_DOUBLE_EQ(Form1->ObserverLatitude, -(46 + 30.0 / 3600 + 0.000001));
    EXPECT_EQ(Form4->Edit34->Text(), "-46.0083");
    Form4->Edit31->SetText("33");
    EXPECT_DOUBLE_EQ(Form1->ObserverLatitude, -(34 + 30.0 / 3600 + 0.000001));
    Form4->Button24->Click();
    EXPECT_EQ(Form4->Button24->Caption(), "W");
    EXPECT_EQ(Form1->LocationText[2], "W");
    EXPECT_DOUBLE_EQ(Form1->ObserverLongitude, -(7.000001));

    // The longitude minutes count when the entry is left.
    Form4->Edit36->SetText("30");
    EXPECT_EQ(Form1->LongitudeMin, 0);
    Leave(Form4->Edit36);
    EXPECT_EQ(Form1->LongitudeMin, 30);
    EXPECT_DOUBLE_EQ(Form1->ObserverLongitude, -(7.5 + 0.000001));
    EXPECT_EQ(Form4->Edit2->Text(),
              LatLonToLocator(Form1->ObserverLatitude, Form1->ObserverLongitude));
    Form4->Button23->Click();
    EXPECT_EQ(Form4->Button23->Caption(), "N");
    EXPECT_GT(Form1->ObserverLatitude, 0);
    Form4->Button23->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList());

    // An emptied entry is no number: the error is shown and nothing is stored.
    Form4->Edit31->SetText("");
    EXPECT_EQ(Dialogs.Texts(), QStringList({"'' is not a valid floating point value"}));
    EXPECT_EQ(Form1->LatitudeDeg, 33);
    Form4->Edit31->SetText("33");

    Form4->Button4->Click();
    EXPECT_EQ(Form1->LocationText[4], Form4->Edit2->Text());
    EXPECT_EQ(Form1->LocationText[3], "S");
    EXPECT_EQ(Form4->LongitudeHemisphere, "W");
    EXPECT_TRUE(Form4->Button2->isEnabled());
    EXPECT_FALSE(Form4->Edit31->isEnabled());
}

TEST_F(TLocationWindow, LocatorEntryShowsTheCentreOfItsSquareAndConfirmSetsEveryNotation) {
    StartWithLocations({});
    Form4->RadioButton2->SetChecked(true);
    const struct {
        const char* Text;
        const char* Latitude;
        const char* Longitude;
    } cases[] = {
        {"jj00aa", "0.0208", "0.0417"},
        {"JO32E", "0.0208", "0.0417"},    // five characters: no locator
        {"JS00AA", "0.0208", "0.0417"},   // 'S' is beyond the last field
        {"JJ00AA0A", "0.0208", "0.0417"}, // the extended square takes digits
        {"IO91", "51.4792", "-1.2917"},   // square IO91, subsquare IL
        {"IO91wm", "51.5208", "-0.1250"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Form4->Edit4->SetText(c.Text);
        EXPECT_EQ(Form4->Edit10->Text(), c.Latitude);
        EXPECT_EQ(Form4->Edit5->Text(), c.Longitude);
    }
    Form4->Edit4->SetText("IO91");
    Form4->Button5->Click();
    EXPECT_EQ(Form1->ObserverLatitude, LocatorLatitude);
    EXPECT_EQ(Form1->ObserverLongitude, LocatorLongitude);
    EXPECT_EQ(Form1->LocationText[4], "IO91");
    // The degrees and letters follow: 51 28' 45", 1 17' 30" W.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Latitude()[i], std::vector<double>({51, 28, 45})[i], 1e-6);
        EXPECT_NEAR(Longitude()[i], std::vector<double>({1, 17, 30})[i], 1e-6);
    }
    EXPECT_EQ(Form1->LocationText[3], "N");
    EXPECT_EQ(Form1->LocationText[2], "W");
    EXPECT_EQ(Form4->LongitudeHemisphere, "W");
    EXPECT_FALSE(Form4->Edit4->isEnabled());
    EXPECT_TRUE(Form4->Button2->isEnabled());
    EXPECT_EQ(Dialogs.Texts(), QStringList());
}

TEST_F(TLocationWindow, SaveDataAppendsARecordAndListsIt) {
    StartWithLocations(Dwingeloo());
    Form1->Button26->Click();
    const QStringList before = FileLines("SorvanDB.txt");
    Form4->RadioButton3->SetChecked(true);
    Form4->Edit11->SetText("45");
    Form4->Edit12->SetText("-7.5");
    Form4->Button6->Click();
    Dialogs.Reset();

    // The prompt is no name.
    Form4->Button2->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList({"Please enter name of location"}));
    EXPECT_EQ(FileLines("SorvanDB.txt"), before);

    Dialogs.Reset();
    Form4->Edit1->selectAll();
    QTest::keyClicks(Form4->Edit1, "Home");
    EXPECT_EQ(Form1->LocationText[0], "Home");
    Form4->Button2->Click();
    const QStringList home = {"Home                 45.0000     -7.5000",
                              "45",
                              "0",
                              "0",
                              "N",
                              "7",
                              "30",
                              "0",
                              "W",
                              LatLonToLocator(45, -7.5)};
    EXPECT_EQ(FileLines("SorvanDB.txt"), before + home);
    EXPECT_TRUE(ReadFile("SorvanDB.txt").endsWith("\r\n"));
    EXPECT_EQ(Form1->LocationText[0], "Home            ");
    EXPECT_EQ(Form4->ListBox1->Items(), QStringList({Dwingeloo()[0], home[0], ""}));

    // Sixteen characters are one too many for the list's columns, but are saved whole.
    Form4->Edit1->SetText("Sixteen chars ab");
    EXPECT_EQ(Dialogs.Texts(), QStringList({"Must be <=15"}));
    EXPECT_EQ(Form4->Edit1->Text(), "Sixteen chars ab");
    Form4->Button2->Click();
    EXPECT_EQ(StoredLocations().mid(20, 1),
              QStringList({"Sixteen chars ab     45.0000     -7.5000"}));
    EXPECT_EQ(Form4->ListBox1->ItemCount(), 4);

    // A save of the defaults keeps the records.
    Form1->Button3->Click();
    EXPECT_EQ(StoredLocations().size(), 30);
    EXPECT_EQ(StoredLocations().mid(10, 10), home);
    EXPECT_EQ(Dialogs.Texts(), QStringList({"Must be <=15"}));
}

// A location the disk cannot take is reported and leaves the settings file as it was, so the
// next location saved is a whole record of its own and the list stays right.
TEST_F(TLocationWindow, ASaveTheDiskCannotTakeLeavesTheSettingsFileAsItWas) {
    StartWithLocations(Dwingeloo());
    Form1->Button26->Click();
    Form4->RadioButton3->SetChecked(true);
    Form4->Edit11->SetText("45");
    Form4->Edit12->SetText("-7.5");
    Form4->Button6->Click();
    Form4->Edit1->SetText("Home");
    Dialogs.Reset();
    const QByteArray before = ReadFile("SorvanDB.txt");
    {
        const TFileSizeLimit limit(before.size() + 60); // room for a few of the ten lines
        Form4->Button2->Click();
    }
    EXPECT_EQ(Dialogs.Texts(), QStringList({"File too large: \"SorvanDB.txt\""}));
    EXPECT_EQ(ReadFile("SorvanDB.txt"), before);

    Form4->Button2->Click();
    EXPECT_EQ(StoredLocations().mid(10),
              QStringList({"Home                 45.0000     -7.5000", "45", "0", "0", "N", "7",
                           "30", "0", "W", LatLonToLocator(45, -7.5)}));
    EXPECT_EQ(Form4->ListBox1->Items(),
              QStringList({Dwingeloo()[0], "Home                 45.0000     -7.5000", ""}));
}

TEST_F(TLocationWindow, ChoosingAStoredLocationMakesItTheObserversAndSavesIt) {
    StartWithLocations(Dwingeloo() + LongName() + Santiago());
    Form1->Timer2->SetInterval(0);
    Form1->Timer7->SetInterval(0);
    Form1->Button25->SetEnabled(true);
    Form4->Button1->SetEnabled(false);
    const QStringList stored = StoredLocations();

    ChooseLocation(1);
    EXPECT_EQ(Form1->LocationText[0], "Radio Observatory Hill");
    EXPECT_EQ(Form1->ObserverLatitude, 47.37);
    EXPECT_EQ(Form1->ObserverLongitude, 8.54);
    EXPECT_EQ(Latitude(), std::vector<double>({47, 22, 12}));
    EXPECT_EQ(Longitude(), std::vector<double>({8, 32, 24}));
    EXPECT_EQ(Form1->LocationText[3], "N");
    EXPECT_EQ(Form1->LocationText[2], "E");
    EXPECT_EQ(Form1->LocationText[4], "JN47GI");
    EXPECT_EQ(Form1->Label65->Caption(), "Radio Observatory Hill");
    EXPECT_EQ(Form1->Label70->Caption(), "47.3700");
    EXPECT_EQ(Form1->Label68->Caption(), "08.5400");
    EXPECT_EQ(Form1->Timer2->Interval(), 1000);
    EXPECT_EQ(Form1->Timer7->Interval(), 1000);
    EXPECT_FALSE(Form1->Button25->Enabled());
    EXPECT_TRUE(Form1->Button1->Enabled());
    EXPECT_TRUE(Form1->ListBox1->Enabled());
    EXPECT_TRUE(Form4->Button1->Enabled());
    // SAVE was pressed: the new location heads the file, the records stay.
    QStringList head = FileLines("SorvanDB.txt").mid(1, 12);
    EXPECT_EQ(head, QStringList({"Radio Observatory Hill", "47.37", "8.54", "47", "22", "12", "N",
                                 "8", "32", "24", "E", "JN47GI"}));
    EXPECT_EQ(StoredLocations(), stored);

    ChooseLocation(0);
    EXPECT_EQ(Form1->LocationText[0], "Dwingeloo       "); // padded, as stored
    EXPECT_EQ(Form1->Label65->Caption(), "Dwingeloo       ");
    ChooseLocation(2);
    EXPECT_EQ(Form1->ObserverLatitude, -33.45);
    EXPECT_EQ(Form1->Label68->Caption(), "-70.6667");

    // The empty last entry loads nothing and moves the choice up.
    ChooseLocation(3);
    EXPECT_EQ(Form4->ListBox1->ItemIndex(), 2);
    EXPECT_EQ(Form1->ObserverLatitude, -33.45);
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    Grab(Form4, "LocationWindow-stored-locations");
}

TEST_F(TLocationWindow, TheOnlyEntryOfAnEmptyListLoadsNothing) {
    StartWithLocations({});
    EXPECT_EQ(Form4->ListBox1->Items(), QStringList({""}));
    const double latitude = Form1->ObserverLatitude;
    ChooseLocation(0);
    EXPECT_EQ(Form4->ListBox1->ItemIndex(), -1);
    EXPECT_EQ(Form1->ObserverLatitude, latitude);
}

TEST_F(TLocationWindow, ResetEmptiesTheLocationListAndKeepsTheSettings) {
    StartWithLocations(Dwingeloo() + Santiago());
    Form1->Button26->Click();
    Form4->Button2->SetEnabled(true);
    Form4->Button1->SetEnabled(true);
    Form1->Button26->SetEnabled(false);

    // An entry of the main window that does not convert stops the reset.
    Form1->Edit3->SetText("x");
    Dialogs.Reset();
    Form4->Button3->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList({SeparatorMessage}));
    EXPECT_EQ(StoredLocations(), Dwingeloo() + Santiago());
    EXPECT_EQ(Form4->ListBox1->ItemCount(), 3);
    EXPECT_TRUE(Form4->Visible());

    Form1->Edit3->SetText("1");
    Dialogs.Reset();
    Form4->Button3->Click();
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    const QStringList lines = FileLines("SorvanDB.txt");
    ASSERT_EQ(lines.size(), 30);
    EXPECT_EQ(lines[1], "Dwingeloo");
    EXPECT_EQ(lines[29], "SORVAN LOCATIONS :");
    EXPECT_EQ(Form4->ListBox1->ItemCount(), 0);
    EXPECT_TRUE(Form1->Button26->Enabled());
    EXPECT_TRUE(Form4->Visible());
    EXPECT_FALSE(Form4->Button1->isEnabled());
    EXPECT_FALSE(Form4->Button2->isEnabled());
    EXPECT_EQ(Form4->Edit1->Text(), "Enter Location");
    EXPECT_EQ(Form1->LocationText[0], "Dwingeloo");

    Form4->Button1->Click();
    EXPECT_FALSE(Form4->Visible());
}
