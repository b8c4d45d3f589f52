// The main window: construction, the start-up sequence and EXIT.

#include "MainWindow.h"

#include "Dud_datatable.h"
#include "Dud_matrix.h"
#include "JulianDay.h"
#include "OsDialogs.h"
#include "OsFiles.h"
#include "OsNetwork.h"
#include "OsTimeZone.h"
#include "RtlDateTime.h"
#include "RtlNumText.h"
#include "SorvanBuild.h"

#include <QDateTime>
#include <QLocale>

#include <clocale>

TForm1* Form1 = nullptr;

double SnThreshold = 0;
int AboveHorizonOnly = 0;
bool FirstCalculationPending = false;
QString CatalogueVersion;
QString CatalogueVersionLine;
QString ModeCode;
std::vector<int> PulsarListRows;
int PulsarNumber = 0;
std::vector<double> PulsarTable3000;
double MinimumDetectableSignal = 0;
int InitialValuesLoadCount = 0;
double DishRadius = 0;
double DishArea = 0;
double BeamWidth = 0;
double FarFieldDistance = 0;
std::array<float, 10> InitialValues{};

namespace {
const char* const CatalogueMissingMessage =
    "ERROR : The file ATNF.csv with Pulsars data was not found.\n\nATNF.csv file must be created "
    "again\n\nClick the button <Check ATNF Catalogue version> and follow all steps\n\nANY OTHER "
    "FUNCTION WILL CAUSE THE PROGRAM CRASH\n";

const char* const NoInternetNotice =
    "Internet connection not available. Program functions will be limited";

// The unit's globals start from zero with each main window, as in a fresh process.
void ResetUnitGlobals() {
    SnThreshold = 0;
    AboveHorizonOnly = 0;
    FirstCalculationPending = false;
    CatalogueVersion.clear();
    CatalogueVersionLine.clear();
    ModeCode.clear();
    PulsarListRows.assign(PulsarListRowCount, 0);
    PulsarNumber = 0;
    PulsarTable3000.assign(PulsarTableSize, 0.0);
    MinimumDetectableSignal = 0;
    InitialValuesLoadCount = 0;
    DishRadius = 0;
    DishArea = 0;
    BeamWidth = 0;
    FarFieldDistance = 0;
    InitialValues.fill(0);
}

// Today's date on the user's calendar. Once the process runs on TZ=UTC its clock reads UTC;
// the computer's own zone, captured before, gives the local date.
QDate LocalDateToday() {
    const TDateTime now = Now();
    int year, month, day, hour, minute, second, msec;
    DecodeDate(now, year, month, day);
    DecodeTime(now, hour, minute, second, msec);
    const QDateTime utc(QDate(year, month, day), QTime(hour, minute, second, msec), Qt::UTC);
    return CurrentTimeZone().LocalTimeAt(utc).date();
}
} // namespace

void SetProcessNumberFormat() {
    // The C locale of both the C library and Qt: '.' decimal and ',' thousands separator.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
}

TForm1::TForm1(QWidget* parent) : TForm(parent) {
    setupUi(this);
    ResetUnitGlobals();
    CreateComponents();
    BindHandlers();
    StartUp();
}

TForm1::~TForm1() = default;

void TForm1::CreateComponents() {
    PulsarNames400.assign(PulsarNameCount, QString());
    PulsarNames1400.assign(PulsarNameCount, QString());
    PulsarNames3000.assign(PulsarNameCount, QString());
    PulsarNames.assign(PulsarNameCount, QString());
    PulsarTable.assign(PulsarTableSize, 0.0);
    PulsarTable400.assign(PulsarTableSize, 0.0);
    PulsarTable1400.assign(PulsarTableSize, 0.0);

    // The catalogue and the three band tables, 20 columns by 5000 rows each.
    DB_Base = new TDataTable(this);
    DB_Base->SetName(QStringLiteral("DB_Base"));
    DB_Base->Resize(20, 5000);
    const auto bandTable = [this](const char* name) {
        auto* table = new TMatrix(this);
        table->SetName(QLatin1String(name));
        table->Resize(20, 5000);
        return table;
    };
    Matrix_DB_400Mhz = bandTable("Matrix_DB_400Mhz");
    Matrix_DB_1400Mhz = bandTable("Matrix_DB_1400Mhz");
    Matrix_DB_3000Mhz = bandTable("Matrix_DB_3000Mhz");

    TTimer** timers[] = {&Timer1, &Timer2, &Timer3,  &Timer4,  &Timer5,  &Timer6, &Timer7,
                         &Timer8, &Timer9, &Timer10, &Timer11, &Timer12, &Timer13};
    for (TTimer** timer : timers) {
        *timer = new TTimer(this);
        (*timer)->SetInterval(0);
    }
}

void TForm1::SetAllTimers(int Interval) {
    Timer1->SetInterval(Interval);
    SetTrackingTimers(Interval);
}

void TForm1::SetTrackingTimers(int Interval) {
    for (TTimer* timer : {Timer2, Timer3, Timer4, Timer5, Timer6, Timer7, Timer8, Timer9, Timer10,
                          Timer11, Timer12, Timer13})
        timer->SetInterval(Interval);
}

void TForm1::BindHandlers() {
    const auto click = [this](TButton* button, void (TForm1::*handler)(QObject*)) {
        button->OnClick = [this, handler](QObject* sender) { (this->*handler)(sender); };
    };
    click(Button1, &TForm1::Button1Click);
    click(Button2, &TForm1::Button2Click);
    click(Button3, &TForm1::Button3Click);
    click(Button4, &TForm1::Button4Click);
    click(Button5, &TForm1::Button5Click);
    click(Button6, &TForm1::Button6Click);
    click(Button7, &TForm1::Button7Click);
    click(Button8, &TForm1::Button8Click);
    click(Button9, &TForm1::Button9Click);
    click(Button10, &TForm1::Button10Click);
    click(Button11, &TForm1::Button11Click);
    click(Button12, &TForm1::Button12Click);
    click(Button13, &TForm1::Button13Click);
    click(Button14, &TForm1::Button14Click);
    click(Button15, &TForm1::Button15Click);
    click(Button16, &TForm1::Button16Click);
    click(Button17, &TForm1::Button17Click);
    click(Button18, &TForm1::Button18Click);
    click(Button19, &TForm1::Button19Click);
    click(Button20, &TForm1::Button20Click);
    click(Button21, &TForm1::Button21Click);
    click(Button22, &TForm1::Button22Click);
    click(Button23, &TForm1::Button23Click);
    click(Button24, &TForm1::Button24Click);
    click(Button25, &TForm1::Button25Click);
    click(Button26, &TForm1::Button26Click);
    click(Button27, &TForm1::Button27Click);
    click(Button28, &TForm1::Button28Click);
    click(Button29, &TForm1::Button29Click);
    click(Button30, &TForm1::Button30Click);
    click(Button31, &TForm1::Button31Click);
    click(Button32, &TForm1::Button32Click);
    click(Button33, &TForm1::Button33Click);
    click(Button34, &TForm1::Button34Click);
    click(Button35, &TForm1::Button35Click);
    click(Button36, &TForm1::Button36Click);
    click(Button37, &TForm1::Button37Click);
    click(Button38, &TForm1::Button38Click);
    click(Button39, &TForm1::Button39Click);
    click(Button40, &TForm1::Button40Click);
    click(Button41, &TForm1::Button41Click);
    click(Button42, &TForm1::Button42Click);
    click(Button43, &TForm1::Button43Click);
    click(Button44, &TForm1::Button44Click);
    click(Button45, &TForm1::Button45Click);
    click(Button46, &TForm1::Button46Click);
    click(Button47, &TForm1::Button47Click);
    click(Button48, &TForm1::Button48Click);
    click(Button49, &TForm1::Button49Click);
    click(Button53, &TForm1::Button53Click);
    click(Button55, &TForm1::Button55Click);
    click(Button56, &TForm1::Button56Click);
    click(Button57, &TForm1::Button57Click);
    click(Button58, &TForm1::Button58Click);
    click(Button59, &TForm1::Button59Click);
    click(Button61, &TForm1::Button61Click);

    RadioButton3->OnClick = [this](QObject* s) { RadioButton3Click(s); };
    RadioButton4->OnClick = [this](QObject* s) { RadioButton4Click(s); };
    ComboBox1->OnChange = [this](QObject* s) { ComboBox1Change(s); };
    ListBox1->OnClick = [this](QObject* s) { ListBox1Click(s); };

    const auto change = [this](TEdit* edit, void (TForm1::*handler)(QObject*)) {
        edit->OnChange = [this, handler](QObject* sender) { (this->*handler)(sender); };
    };
    change(Edit1, &TForm1::Edit1Change);
    change(Edit4, &TForm1::Edit4Change);
    change(Edit5, &TForm1::Edit5Change);
    change(Edit6, &TForm1::Edit6Change);
    change(Edit7, &TForm1::Edit7Change);
    change(Edit8, &TForm1::Edit8Change);
    change(Edit9, &TForm1::Edit9Change);
    change(Edit11, &TForm1::Edit11Change);
    change(Edit12, &TForm1::Edit12Change);
    change(Edit13, &TForm1::Edit13Change);
    change(Edit19, &TForm1::Edit19Change);
    change(Edit20, &TForm1::Edit20Change);
    // The evaluation panel's fields run the LNA noise-figure check; the receiver's noise
    // temperature runs the receiver's; the evaluation bandwidth the integration bandwidth's.
    for (TEdit* panelField : {Edit37, Edit38, Edit41, Edit42, Edit43, Edit46, Edit47, Edit48,
                              Edit49, Edit50, Edit51, Edit52, Edit53, Edit54})
        change(panelField, &TForm1::Edit5Change);
    change(Edit55, &TForm1::Edit9Change);
    change(Edit36, &TForm1::Edit12Change);
    Edit2->OnKeyUp = [this](QObject* s, int& key, Qt::KeyboardModifiers shift) {
        Edit2KeyUp(s, key, shift);
    };

    const auto scroll = [this](TScrollBar* bar,
                               void (TForm1::*handler)(QObject*, TScrollCode, int&)) {
        bar->OnScroll = [this, handler](QObject* sender, TScrollCode code, int& position) {
            (this->*handler)(sender, code, position);
        };
    };
    scroll(ScrollBar1, &TForm1::ScrollBar1Scroll);
    scroll(ScrollBar2, &TForm1::ScrollBar2Scroll);
    scroll(ScrollBar3, &TForm1::ScrollBar3Scroll);
    scroll(ScrollBar4, &TForm1::ScrollBar4Scroll);
    scroll(ScrollBar5, &TForm1::ScrollBar5Scroll);
    scroll(ScrollBar6, &TForm1::ScrollBar6Scroll);
    scroll(ScrollBar7, &TForm1::ScrollBar7Scroll);
    scroll(ScrollBar8, &TForm1::ScrollBar8Scroll);

    const auto tick = [this](TTimer* timer, void (TForm1::*handler)(QObject*)) {
        timer->OnTimer = [this, handler](QObject* sender) { (this->*handler)(sender); };
    };
    tick(Timer1, &TForm1::Timer1Timer);
    tick(Timer2, &TForm1::Timer2Timer);
    tick(Timer3, &TForm1::Timer3Timer);
    tick(Timer4, &TForm1::Timer4Timer);
    tick(Timer5, &TForm1::Timer5Timer);
    tick(Timer6, &TForm1::Timer6Timer);
    tick(Timer7, &TForm1::Timer7Timer);
    tick(Timer8, &TForm1::Timer8Timer);
    tick(Timer9, &TForm1::Timer9Timer);
    tick(Timer10, &TForm1::Timer10Timer);
    tick(Timer11, &TForm1::Timer11Timer);
    tick(Timer12, &TForm1::Timer12Timer);
    tick(Timer13, &TForm1::Timer13Timer);
}

std::vector<QWidget*> TForm1::ReceiverEntryControls() const {
    return {Edit1,    Edit2,    Edit3,    Edit4,   Edit5,   Edit6,    Edit7,    Edit8,   Edit9,
            Edit11,   Edit12,   Edit13,   Edit19,  Edit20,  Label1,   Label2,   Label3,  Label4,
            Label5,   Label6,   Label7,   Label8,  Label9,  Label11,  Label12,  Label13, Label37,
            Label39,  Label19,  Label21,  Label22, Label23, Label24,  Label25,  Label26, Label27,
            Label28,  Label29,  Label36,  Label38, Label40, Label138, Label139, Edit54,  Edit55,
            Button11, Button12, Button13, Button17};
}

std::vector<TEdit*> TForm1::ResultFields() const {
    return {Edit10, Edit14, Edit15, Edit16, Edit17, Edit18, Edit21, Edit22,
            Edit23, Edit24, Edit25, Edit26, Edit27, Edit28, Edit29, Edit30,
            Edit31, Edit32, Edit33, Edit39, Edit40, Edit44, Edit45};
}

std::vector<TEdit*> TForm1::SelectedPulsarFields() const {
    return {Edit44, Edit45, Edit24, Edit23, Edit25, Edit29, Edit30,
            Edit31, Edit33, Edit32, Edit26, Edit28, Edit39, Edit40};
}

void TForm1::StartUp() {
    SetAllTimers(0);

    Button30->SetBounds(610, 135, 219, 25);
    Label101->Hide();
    Label102->Hide();
    Edit36->Hide();
    Label103->SetCaption(QStringLiteral("Pulsar mode"));
    Button43->SetEnabled(true);
    Button47->SetEnabled(false);
    FirstCalculationPending = true;
    SunNoiseRefresh = true;
    Button61->SetEnabled(false);

    CheckInternetConnection();
    MigrateNoiseMeasurements();

    if (!FileCanOpenForReading(QLatin1String(PulsarCatalogueFile))) {
        EnterCatalogueMissingState();
        return;
    }
    try {
        ImportCatalogue();
    } catch (const EDudDataTableError&) {
        // A file too wide for the table (a damaged catalogue) counts as no catalogue.
        EnterCatalogueMissingState();
        return;
    }

    ComboBox1->SetItems({QStringLiteral("> 6"), QStringLiteral("> 8"), QStringLiteral("> 10"),
                         QStringLiteral("> 15"), QStringLiteral("> 30")});
    ComboBox1->SetItemIndex(2);
    SnThreshold = 10.0;

    Button33->SetCaption(QStringLiteral("PLAN Observation"));
    Button28->SetCaption(QStringLiteral("Show all PSR List"));
    Button20->SetCaption(QStringLiteral("Above horizon"));
    Button33->SetEnabled(false);
    Button28->SetEnabled(false);
    Button20->SetEnabled(false);
    AboveHorizonOnly = 1;

    // The C library's time conversions then apply no zone of their own; the tracking timers
    // add the computer's zone offset themselves.
    SetProcessNumberFormat();
    SetProcessTimeZoneToUtc();

    for (TLabel* label : {Label65, Label68, Label70, Label58})
        label->Hide();

    InvalidateResults();

    Button1->SetEnabled(false);
    for (TEdit* field : ResultFields())
        field->SetEnabled(false);
    ComboBox1->SetEnabled(false);
    Button3->SetEnabled(false);
    ListBox1->SetEnabled(false);
    Button36->SetCaption(QStringLiteral("Sorted by S/N "));
    Timer1->SetInterval(0);
    Timer2->SetInterval(0);
    Timer7->SetInterval(0);

    for (QWidget* control : ReceiverEntryControls())
        control->hide();
    Panel3->Hide();
    Bevel3->Hide();

    SetCaption(ProgramTitleLine());
    ShowJulianDayAndMoonAge();

    if (!ReadSettingsFile(/*AtStartUp=*/true))
        InstallFirstRunDefaults();

    // The mode once more: this restores the integration rows that the reader showed with
    // every other entry.
    if (ModeCode == QLatin1String("D") || ModeCode == QLatin1String("DP") ||
        ModeCode == QLatin1String("O") || ModeCode == QLatin1String("OP") || PulsarMode)
        Button47->Click();
    else
        Button43->Click();

    Button44->Click();
    InitialValuesLoadCount = 0;

    LabelParameterSetButtons();
}

void TForm1::CheckInternetConnection() {
    if (InternetConnected()) {
        Button46->SetEnabled(true);
        InternetAvailable = true;
    } else {
        Label110->SetCaption(QLatin1String(NoInternetNotice));
        Button35->SetEnabled(false);
        Button46->SetEnabled(false);
        InternetAvailable = false;
    }
}

void TForm1::MigrateNoiseMeasurements() {
    // The measurements were once kept under a misspelled name. The copy is written whole or
    // not at all; an existing file of the new name is never touched.
    const QString current = QLatin1String(NoiseMeasurementFile);
    const QString old = QLatin1String(OldNoiseMeasurementFile);
    if (!FileExists(current) && FileCanOpenForReading(old))
        CopyFileBytes(old, current);
}

void TForm1::EnterCatalogueMissingState() {
    SetAllTimers(0);
    Show();
    ShowMessage(QLatin1String(CatalogueMissingMessage));
    SetControlsEnabled({Button43, Button26,  Button3,  Button1,      Button18,    Button24,
                        Button19, Button23,  Button25, Button30,     Button4,     Button42,
                        Button31, Button35,  Button36, Button20,     Button28,    Button33,
                        Button34, ComboBox1, Button32, RadioButton4, RadioButton3},
                       false);
}

void TForm1::ShowJulianDayAndMoonAge() {
    const QDate today = LocalDateToday();
    const float julianDay = JulianDayOfDate(today.year(), today.month(), today.day());
    Label104->SetCaption(FloatToStr(julianDay));
    MoonAge = MoonAgeOfJulianDay(julianDay);
    Label105->SetCaption(FormatFloat("#.##", MoonAge));
}

void TForm1::Button2Click(QObject*) {
    Close();
    Halt(0);
}
