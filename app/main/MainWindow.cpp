// The main window: construction, the start-up sequence and EXIT.

#include "MainWindow.h"

#include "Dud_datatable.h"
#include "Dud_matrix.h"
#include "FormsEvents.h"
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
#include <functional>
#include <new>
#include <stdexcept>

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

// A catalogue that is there but does not import: the file, the reason and the way out.
QString CatalogueUnreadableMessage(const QString& Reason) {
    return QStringLiteral("ERROR : The file ATNF.csv with Pulsars data could not be read:\n%1\n\n"
                          "ATNF.csv file must be created again\n\nClick the button <Check ATNF "
                          "Catalogue version> and follow all steps\n")
        .arg(Reason);
}

// The reason of the exception being handled, as the user reads it: a failed allocation says
// so, anything else gives its message.
QString ImportFailureReason() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return QStringLiteral("not enough memory");
    } catch (const std::length_error&) {
        return QStringLiteral("not enough memory");
    } catch (...) {
        return ExceptionMessage(std::current_exception());
    }
}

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
    Button1->OnClick = std::bind_front(&TForm1::Button1Click, this);
    Button2->OnClick = std::bind_front(&TForm1::Button2Click, this);
    Button3->OnClick = std::bind_front(&TForm1::Button3Click, this);
    Button4->OnClick = std::bind_front(&TForm1::Button4Click, this);
    Button5->OnClick = std::bind_front(&TForm1::Button5Click, this);
    Button6->OnClick = std::bind_front(&TForm1::Button6Click, this);
    Button7->OnClick = std::bind_front(&TForm1::Button7Click, this);
    Button8->OnClick = std::bind_front(&TForm1::Button8Click, this);
    Button9->OnClick = std::bind_front(&TForm1::Button9Click, this);
    Button10->OnClick = std::bind_front(&TForm1::Button10Click, this);
    Button11->OnClick = std::bind_front(&TForm1::Button11Click, this);
    Button12->OnClick = std::bind_front(&TForm1::Button12Click, this);
    Button13->OnClick = std::bind_front(&TForm1::Button13Click, this);
    Button14->OnClick = std::bind_front(&TForm1::Button14Click, this);
    Button15->OnClick = std::bind_front(&TForm1::Button15Click, this);
    Button16->OnClick = std::bind_front(&TForm1::Button16Click, this);
    Button17->OnClick = std::bind_front(&TForm1::Button17Click, this);
    Button18->OnClick = std::bind_front(&TForm1::Button18Click, this);
    Button19->OnClick = std::bind_front(&TForm1::Button19Click, this);
    Button20->OnClick = std::bind_front(&TForm1::Button20Click, this);
    Button21->OnClick = std::bind_front(&TForm1::Button21Click, this);
    Button22->OnClick = std::bind_front(&TForm1::Button22Click, this);
    Button23->OnClick = std::bind_front(&TForm1::Button23Click, this);
    Button24->OnClick = std::bind_front(&TForm1::Button24Click, this);
    Button25->OnClick = std::bind_front(&TForm1::Button25Click, this);
    Button26->OnClick = std::bind_front(&TForm1::Button26Click, this);
    Button27->OnClick = std::bind_front(&TForm1::Button27Click, this);
    Button28->OnClick = std::bind_front(&TForm1::Button28Click, this);
    Button29->OnClick = std::bind_front(&TForm1::Button29Click, this);
    Button30->OnClick = std::bind_front(&TForm1::Button30Click, this);
    Button31->OnClick = std::bind_front(&TForm1::Button31Click, this);
    Button32->OnClick = std::bind_front(&TForm1::Button32Click, this);
    Button33->OnClick = std::bind_front(&TForm1::Button33Click, this);
    Button34->OnClick = std::bind_front(&TForm1::Button34Click, this);
    Button35->OnClick = std::bind_front(&TForm1::Button35Click, this);
    Button36->OnClick = std::bind_front(&TForm1::Button36Click, this);
    Button37->OnClick = std::bind_front(&TForm1::Button37Click, this);
    Button38->OnClick = std::bind_front(&TForm1::Button38Click, this);
    Button39->OnClick = std::bind_front(&TForm1::Button39Click, this);
    Button40->OnClick = std::bind_front(&TForm1::Button40Click, this);
    Button41->OnClick = std::bind_front(&TForm1::Button41Click, this);
    Button42->OnClick = std::bind_front(&TForm1::Button42Click, this);
    Button43->OnClick = std::bind_front(&TForm1::Button43Click, this);
    Button44->OnClick = std::bind_front(&TForm1::Button44Click, this);
    Button45->OnClick = std::bind_front(&TForm1::Button45Click, this);
    Button46->OnClick = std::bind_front(&TForm1::Button46Click, this);
    Button47->OnClick = std::bind_front(&TForm1::Button47Click, this);
    Button48->OnClick = std::bind_front(&TForm1::Button48Click, this);
    Button49->OnClick = std::bind_front(&TForm1::Button49Click, this);
    Button53->OnClick = std::bind_front(&TForm1::Button53Click, this);
    Button55->OnClick = std::bind_front(&TForm1::Button55Click, this);
    Button56->OnClick = std::bind_front(&TForm1::Button56Click, this);
    Button57->OnClick = std::bind_front(&TForm1::Button57Click, this);
    Button58->OnClick = std::bind_front(&TForm1::Button58Click, this);
    Button59->OnClick = std::bind_front(&TForm1::Button59Click, this);
    Button61->OnClick = std::bind_front(&TForm1::Button61Click, this);

    RadioButton3->OnClick = std::bind_front(&TForm1::RadioButton3Click, this);
    RadioButton4->OnClick = std::bind_front(&TForm1::RadioButton4Click, this);
    ComboBox1->OnChange = std::bind_front(&TForm1::ComboBox1Change, this);
    ListBox1->OnClick = std::bind_front(&TForm1::ListBox1Click, this);

    Edit1->OnChange = std::bind_front(&TForm1::Edit1Change, this);
    Edit4->OnChange = std::bind_front(&TForm1::Edit4Change, this);
    Edit5->OnChange = std::bind_front(&TForm1::Edit5Change, this);
    Edit6->OnChange = std::bind_front(&TForm1::Edit6Change, this);
    Edit7->OnChange = std::bind_front(&TForm1::Edit7Change, this);
    Edit8->OnChange = std::bind_front(&TForm1::Edit8Change, this);
    Edit9->OnChange = std::bind_front(&TForm1::Edit9Change, this);
    Edit11->OnChange = std::bind_front(&TForm1::Edit11Change, this);
    Edit12->OnChange = std::bind_front(&TForm1::Edit12Change, this);
    Edit13->OnChange = std::bind_front(&TForm1::Edit13Change, this);
    Edit19->OnChange = std::bind_front(&TForm1::Edit19Change, this);
    Edit20->OnChange = std::bind_front(&TForm1::Edit20Change, this);
    // The evaluation panel's fields run the LNA noise-figure check; the receiver's noise
    // temperature runs the receiver's; the evaluation bandwidth the integration bandwidth's.
    for (TEdit* panelField : {Edit37, Edit38, Edit41, Edit42, Edit43, Edit46, Edit47, Edit48,
                              Edit49, Edit50, Edit51, Edit52, Edit53, Edit54})
        panelField->OnChange = std::bind_front(&TForm1::Edit5Change, this);
    Edit55->OnChange = std::bind_front(&TForm1::Edit9Change, this);
    Edit36->OnChange = std::bind_front(&TForm1::Edit12Change, this);
    Edit2->OnKeyUp = std::bind_front(&TForm1::Edit2KeyUp, this);

    ScrollBar1->OnScroll = std::bind_front(&TForm1::ScrollBar1Scroll, this);
    ScrollBar2->OnScroll = std::bind_front(&TForm1::ScrollBar2Scroll, this);
    ScrollBar3->OnScroll = std::bind_front(&TForm1::ScrollBar3Scroll, this);
    ScrollBar4->OnScroll = std::bind_front(&TForm1::ScrollBar4Scroll, this);
    ScrollBar5->OnScroll = std::bind_front(&TForm1::ScrollBar5Scroll, this);
    ScrollBar6->OnScroll = std::bind_front(&TForm1::ScrollBar6Scroll, this);
    ScrollBar7->OnScroll = std::bind_front(&TForm1::ScrollBar7Scroll, this);
    ScrollBar8->OnScroll = std::bind_front(&TForm1::ScrollBar8Scroll, this);

    Timer1->OnTimer = std::bind_front(&TForm1::Timer1Timer, this);
    Timer2->OnTimer = std::bind_front(&TForm1::Timer2Timer, this);
    Timer3->OnTimer = std::bind_front(&TForm1::Timer3Timer, this);
    Timer4->OnTimer = std::bind_front(&TForm1::Timer4Timer, this);
    Timer5->OnTimer = std::bind_front(&TForm1::Timer5Timer, this);
    Timer6->OnTimer = std::bind_front(&TForm1::Timer6Timer, this);
    Timer7->OnTimer = std::bind_front(&TForm1::Timer7Timer, this);
    Timer8->OnTimer = std::bind_front(&TForm1::Timer8Timer, this);
    Timer9->OnTimer = std::bind_front(&TForm1::Timer9Timer, this);
    Timer10->OnTimer = std::bind_front(&TForm1::Timer10Timer, this);
    Timer11->OnTimer = std::bind_front(&TForm1::Timer11Timer, this);
    Timer12->OnTimer = std::bind_front(&TForm1::Timer12Timer, this);
    Timer13->OnTimer = std::bind_front(&TForm1::Timer13Timer, this);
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
    // Before anything reads the clock, on every start-up path (also without a catalogue): the
    // C library's time conversions then apply no zone of their own, so the run time's clock
    // reads UTC, and the sky clock adds the computer's zone, captured here, itself.
    SetProcessNumberFormat();
    SetProcessTimeZoneToUtc();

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
        EnterCatalogueMissingState(QLatin1String(CatalogueMissingMessage));
        return;
    }
    try {
        ImportCatalogue();
    } catch (const std::exception&) {
        // A catalogue that does not import (damaged, or too large for the memory) counts as
        // none, and the user learns why.
        EnterCatalogueMissingState(CatalogueUnreadableMessage(ImportFailureReason()));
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

void TForm1::EnterCatalogueMissingState(const QString& Message) {
    SetAllTimers(0);
    Show();
    ShowMessage(Message);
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
