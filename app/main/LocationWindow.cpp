// The observer-location window.

#include "LocationWindow.h"

#include "EntryMessages.h"
#include "LocationRecords.h"
#include "Locator.h"
#include "MainWindow.h"
#include "OsDialogs.h"
#include "RtlNumText.h"
#include "RtlTextFile.h"

#include <QFocusEvent>

#include <cmath>
#include <functional>

TForm4* Form4 = nullptr;

double LocatorLatitude = 0;
double LocatorLongitude = 0;

namespace {

TForm1& MainWindow() {
    return *::Form1;
}
} // namespace

TForm4::TForm4(QWidget* parent) : TForm(parent) {
    setupUi(this);
    LocatorLatitude = 0;
    LocatorLongitude = 0;

    RadioButton1->OnClick = std::bind_front(&TForm4::RadioButton1Click, this);
    RadioButton2->OnClick = std::bind_front(&TForm4::RadioButton2Click, this);
    RadioButton3->OnClick = std::bind_front(&TForm4::RadioButton3Click, this);
    Button1->OnClick = std::bind_front(&TForm4::Button1Click, this);
    Button2->OnClick = std::bind_front(&TForm4::Button2Click, this);
    Button3->OnClick = std::bind_front(&TForm4::Button3Click, this);
    Button4->OnClick = std::bind_front(&TForm4::Button4Click, this);
    Button5->OnClick = std::bind_front(&TForm4::Button5Click, this);
    Button6->OnClick = std::bind_front(&TForm4::Button6Click, this);
    Button23->OnClick = std::bind_front(&TForm4::Button23Click, this);
    Button24->OnClick = std::bind_front(&TForm4::Button24Click, this);
    ListBox1->OnClick = std::bind_front(&TForm4::ListBox1Click, this);

    Edit31->OnChange = std::bind_front(&TForm4::Edit31Change, this);
    Edit32->OnChange = std::bind_front(&TForm4::Edit32Change, this);
    Edit33->OnChange = std::bind_front(&TForm4::Edit33Change, this);
    Edit35->OnChange = std::bind_front(&TForm4::Edit35Change, this);
    Edit37->OnChange = std::bind_front(&TForm4::Edit37Change, this);
    Edit4->OnChange = std::bind_front(&TForm4::Edit4Change, this);
    Edit11->OnChange = std::bind_front(&TForm4::Edit11Change, this);
    Edit12->OnChange = std::bind_front(&TForm4::Edit12Change, this);
    Edit1->OnChange = std::bind_front(&TForm4::Edit1Change, this);
    for (TEdit* edit : {Edit31, Edit32, Edit33, Edit35, Edit36, Edit37, Edit1})
        edit->installEventFilter(this);

    FillLocationList();
    if (ListBox1->ItemCount() > 0)
        ListBox1->SetEnabled(true);
}

bool TForm4::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::FocusOut) {
        // Focus that moves to another window or a menu does not leave the entry.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(Event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            reason != Qt::MenuBarFocusReason) {
            const std::pair<QObject*, void (TForm4::*)(QObject*)> exits[] = {
                {Edit31, &TForm4::Edit31Change}, {Edit32, &TForm4::Edit32Change},
                {Edit33, &TForm4::Edit33Change}, {Edit35, &TForm4::Edit35Change},
                {Edit36, &TForm4::Edit36Change}, {Edit37, &TForm4::Edit37Change},
                {Edit1, &TForm4::Edit1Change}};
            for (const auto& [entry, handler] : exits)
                if (entry == Watched)
                    RunGuarded([this, h = handler, Watched] { (this->*h)(Watched); });
        }
    }
    return TForm::eventFilter(Watched, Event);
}

// --- Notation -------------------------------------------------------------------------------

void TForm4::RadioButton1Click(QObject*) {
    SelectNotation(ntSexagesimal);
}

void TForm4::RadioButton2Click(QObject*) {
    SelectNotation(ntLocator);
}

void TForm4::RadioButton3Click(QObject*) {
    SelectNotation(ntDecimal);
}

void TForm4::SelectNotation(TNotation Notation) {
    SetControlsEnabled(
        {Edit31, Edit32, Edit33, Edit35, Edit36, Edit37, Button23, Button24, Button4},
        Notation == ntSexagesimal);
    SetControlsEnabled({Edit4, Button5}, Notation == ntLocator);
    SetControlsEnabled({Edit11, Edit12, Button6}, Notation == ntDecimal);
    SetControlsEnabled({Edit1, Button2}, false);
    const auto frame = [Notation](TNotation own) {
        return own == Notation ? TBevel::bsRaised : TBevel::bsLowered;
    };
    Bevel2->SetStyle(frame(ntSexagesimal));
    Bevel3->SetStyle(frame(ntLocator));
    Bevel4->SetStyle(frame(ntDecimal));
}

// --- Degrees, minutes and seconds -----------------------------------------------------------

void TForm4::Edit31Change(QObject*) {
    SexagesimalPartChanged(Edit31, /*Latitude=*/true, dpDegrees);
}
void TForm4::Edit32Change(QObject*) {
    SexagesimalPartChanged(Edit32, /*Latitude=*/true, dpMinutes);
}
void TForm4::Edit33Change(QObject*) {
    SexagesimalPartChanged(Edit33, /*Latitude=*/true, dpSeconds);
}
void TForm4::Edit35Change(QObject*) {
    SexagesimalPartChanged(Edit35, /*Latitude=*/false, dpDegrees);
}
void TForm4::Edit36Change(QObject*) {
    SexagesimalPartChanged(Edit36, /*Latitude=*/false, dpMinutes);
}
void TForm4::Edit37Change(QObject*) {
    SexagesimalPartChanged(Edit37, /*Latitude=*/false, dpSeconds);
}

// The part is kept in its member even when it is refused; only the position waits for a
// valid one. Text that is no number raises the conversion error, and nothing is stored.
void TForm4::SexagesimalPartChanged(TEdit* Entry, bool Latitude, TDmsPart Part) {
    const double value = StrToFloat(Entry->Text());
    TForm1& main = MainWindow();
    double* const parts[2][3] = {{&main.LongitudeDeg, &main.LongitudeMin, &main.LongitudeSec},
                                 {&main.LatitudeDeg, &main.LatitudeMin, &main.LatitudeSec}};
    *parts[Latitude][Part] = value;
    if (SexagesimalPartAccepted(Latitude, Part, value))
        ComputeFromSexagesimal(Latitude);
}

bool TForm4::SexagesimalPartAccepted(bool Latitude, TDmsPart Part, double Value) {
    if (Part == dpDegrees)
        return DecimalAccepted(Latitude, Value);
    if (Value > 60) {
        ShowMessage(QStringLiteral("Must be <=60"));
        return false;
    }
    return true;
}

bool TForm4::DecimalAccepted(bool Latitude, double Value) {
    const double limit = Latitude ? 90 : 180;
    if (Value > limit) {
        ShowMessage(Latitude ? QStringLiteral("Must be <= 90") : QStringLiteral("Must be <= 180"));
        return false;
    }
    if (Value < -limit) {
        ShowMessage(Latitude ? QStringLiteral("Must be >= -90")
                             : QStringLiteral("Must be >= -180"));
        return false;
    }
    return true;
}

void TForm4::ComputeFromSexagesimal(bool Latitude) {
    TForm1& main = MainWindow();
    if (Latitude) {
        const double value = DmsToDecimal(main.LatitudeDeg, main.LatitudeMin, main.LatitudeSec);
        main.ObserverLatitude = Button23->Caption() == QLatin1String("S") ? -value : value;
    } else {
        const double value = DmsToDecimal(main.LongitudeDeg, main.LongitudeMin, main.LongitudeSec);
        main.ObserverLongitude = Button24->Caption() == QLatin1String("W") ? -value : value;
    }
    ShowSexagesimalResults();
}

void TForm4::ShowCurrentObserver() {
    const TForm1& main = MainWindow();
    FillLocationList();

    // The hemisphere buttons show the stored letters; the observer keeps the signs the file
    // holds (the degrees, minutes and seconds written below take their sign from these).
    Button23->SetCaption(QLatin1String(main.LocationText[3] == QLatin1String("S") ? "S" : "N"));
    Button24->SetCaption(QLatin1String(main.LocationText[2] == QLatin1String("W") ? "W" : "E"));
    Edit31->SetText(FloatToStr(main.LatitudeDeg));
    Edit32->SetText(FloatToStr(main.LatitudeMin));
    Edit33->SetText(FloatToStr(main.LatitudeSec));
    Edit35->SetText(FloatToStr(main.LongitudeDeg));
    Edit36->SetText(FloatToStr(main.LongitudeMin));
    Edit37->SetText(FloatToStr(main.LongitudeSec));
    Edit4->SetText(main.LocationText[4]);
    ShowSexagesimalResults();
    Edit11->SetText(FormatFloat("#00.0000", main.ObserverLatitude));
    Edit12->SetText(FormatFloat("#00.0000", main.ObserverLongitude));
    Edit1->SetText(QLatin1String(LocationNamePrompt));
    Show();
}

void TForm4::ShowSexagesimalResults() {
    const TForm1& main = MainWindow();
    Edit34->SetText(FormatFloat("00.0000", main.ObserverLatitude));
    Edit38->SetText(FormatFloat("00.0000", main.ObserverLongitude));
    CalculatedLocator = LatLonToLocator(main.ObserverLatitude, main.ObserverLongitude);
    Edit2->SetText(CalculatedLocator);
}

// The hemisphere buttons switch the letter and put the position in that hemisphere.
void TForm4::Button23Click(QObject*) {
    TForm1& main = MainWindow();
    const bool south = Button23->Caption() != QLatin1String("S");
    Button23->SetCaption(south ? QStringLiteral("S") : QStringLiteral("N"));
    main.LocationText[3] = Button23->Caption();
    main.ObserverLatitude =
        south ? -std::fabs(main.ObserverLatitude) : std::fabs(main.ObserverLatitude);
    ShowSexagesimalResults();
}

void TForm4::Button24Click(QObject*) {
    TForm1& main = MainWindow();
    const bool west = Button24->Caption() == QLatin1String("E");
    Button24->SetCaption(west ? QStringLiteral("W") : QStringLiteral("E"));
    main.LocationText[2] = Button24->Caption();
    main.ObserverLongitude =
        west ? -std::fabs(main.ObserverLongitude) : std::fabs(main.ObserverLongitude);
    ShowSexagesimalResults();
}

// --- Locator and decimal entries ------------------------------------------------------------

// Text that is no locator leaves the last valid position on show.
void TForm4::Edit4Change(QObject*) {
    LocatorToLatLon(Edit4->Text(), LocatorLatitude, LocatorLongitude);
    Edit10->SetText(FormatFloat("#0.0000", LocatorLatitude));
    Edit5->SetText(FormatFloat("#0.0000", LocatorLongitude));
}

void TForm4::Edit11Change(QObject*) {
    double value = 0;
    if (!TryStrToFloat(Edit11->Text(), value)) {
        ShowMessage(QLatin1String(DecimalSeparatorMessage));
        return;
    }
    if (!DecimalAccepted(/*Latitude=*/true, value))
        return;
    MainWindow().ObserverLatitude = value;
    ApplyDecimal(/*Latitude=*/true, value);
}

void TForm4::Edit12Change(QObject*) {
    double value = 0;
    if (!TryStrToFloat(Edit12->Text(), value)) {
        ShowMessage(QLatin1String(DecimalSeparatorMessage));
        return;
    }
    if (!DecimalAccepted(/*Latitude=*/false, value))
        return;
    MainWindow().ObserverLongitude = value;
    ApplyDecimal(/*Latitude=*/false, value);
}

void TForm4::ApplyDecimal(bool Latitude, double Value) {
    TForm1& main = MainWindow();
    const Sexagesimal dms = DecimalToDms(Value, Latitude);
    if (Latitude) {
        Button7->SetCaption(dms.Hemisphere);
        main.LocationText[3] = dms.Hemisphere;
        main.LatitudeDeg = dms.Degrees;
        main.LatitudeMin = dms.Minutes;
        main.LatitudeSec = dms.Seconds;
        Edit14->SetText(FormatFloat("00", dms.Degrees));
        Edit15->SetText(FormatFloat("00", dms.Minutes));
        Edit16->SetText(FormatFloat("00.0000", dms.Seconds));
    } else {
        Button8->SetCaption(dms.Hemisphere);
        main.LocationText[2] = dms.Hemisphere;
        LongitudeHemisphere = dms.Hemisphere;
        main.LongitudeDeg = dms.Degrees;
        main.LongitudeMin = dms.Minutes;
        main.LongitudeSec = dms.Seconds;
        Edit18->SetText(FormatFloat("00", dms.Degrees));
        Edit17->SetText(FormatFloat("00", dms.Minutes));
        Edit13->SetText(FormatFloat("00.0000", dms.Seconds));
    }
}

// --- Confirm --------------------------------------------------------------------------------

void TForm4::BeginConfirm() {
    ListBox1->SetEnabled(true);
    SetControlsEnabled({Edit31, Edit32, Edit33, Edit35, Edit36, Edit37, Button23, Button24, Button4,
                        Edit4, Button5, Edit11, Edit12, Button6},
                       false);
}

void TForm4::EndConfirm() {
    SetControlsEnabled({Edit1, Button2}, true);
}

// Degrees, minutes and seconds: the position is in place; parts out of range are refused,
// and the letters are those of the hemisphere buttons, which signed the position.
void TForm4::Button4Click(QObject*) {
    TForm1& main = MainWindow();
    if (!SexagesimalPartAccepted(true, dpDegrees, main.LatitudeDeg) ||
        !SexagesimalPartAccepted(true, dpMinutes, main.LatitudeMin) ||
        !SexagesimalPartAccepted(true, dpSeconds, main.LatitudeSec) ||
        !SexagesimalPartAccepted(false, dpDegrees, main.LongitudeDeg) ||
        !SexagesimalPartAccepted(false, dpMinutes, main.LongitudeMin) ||
        !SexagesimalPartAccepted(false, dpSeconds, main.LongitudeSec))
        return;
    BeginConfirm();
    main.LocationText[3] = Button23->Caption();
    main.LocationText[2] = Button24->Caption();
    main.LocationText[4] = Edit2->Text();
    LongitudeHemisphere = main.LocationText[2];
    EndConfirm();
}

// Locator: the centre of its square, and the degrees, minutes, seconds and letters of that
// position, so that a record saved next describes one place.
void TForm4::Button5Click(QObject*) {
    TForm1& main = MainWindow();
    BeginConfirm();
    main.ObserverLongitude = LocatorLongitude;
    main.ObserverLatitude = LocatorLatitude;
    main.LocationText[4] = Edit4->Text();
    const Sexagesimal latitude = DecimalToDms(LocatorLatitude, /*IsLatitude=*/true);
    main.LatitudeDeg = latitude.Degrees;
    main.LatitudeMin = latitude.Minutes;
    main.LatitudeSec = latitude.Seconds;
    main.LocationText[3] = latitude.Hemisphere;
    const Sexagesimal longitude = DecimalToDms(LocatorLongitude, /*IsLatitude=*/false);
    main.LongitudeDeg = longitude.Degrees;
    main.LongitudeMin = longitude.Minutes;
    main.LongitudeSec = longitude.Seconds;
    main.LocationText[2] = longitude.Hemisphere;
    LongitudeHemisphere = longitude.Hemisphere;
    EndConfirm();
}

// Decimal degrees: refused like the entries when a value does not convert or is out of range.
void TForm4::Button6Click(QObject*) {
    double latitude = 0;
    double longitude = 0;
    if (!TryStrToFloat(Edit11->Text(), latitude) || !TryStrToFloat(Edit12->Text(), longitude)) {
        ShowMessage(QLatin1String(DecimalSeparatorMessage));
        return;
    }
    if (!DecimalAccepted(/*Latitude=*/true, latitude) ||
        !DecimalAccepted(/*Latitude=*/false, longitude))
        return;
    TForm1& main = MainWindow();
    BeginConfirm();
    main.ObserverLongitude = longitude;
    main.ObserverLatitude = latitude;
    ApplyDecimal(/*Latitude=*/true, latitude);
    ApplyDecimal(/*Latitude=*/false, longitude);
    CalculatedLocator = LatLonToLocator(latitude, longitude);
    main.LocationText[4] = CalculatedLocator;
    EndConfirm();
}

// --- Name and stored locations --------------------------------------------------------------

// The prompt that the window writes is not a name.
void TForm4::Edit1Change(QObject*) {
    const QString name = Edit1->Text();
    if (name != QLatin1String(LocationNamePrompt))
        MainWindow().LocationText[0] = name;
    if (name.size() >= LocationNameWidth)
        ShowMessage(QStringLiteral("Must be <=15"));
}

void TForm4::Button2Click(QObject*) {
    if (Edit1->Text() == QLatin1String(LocationNamePrompt)) {
        ShowMessage(QStringLiteral("Please enter name of location"));
        return;
    }
    TForm1& main = MainWindow();
    main.LocationText[0] = PaddedLocationName(main.LocationText[0]);

    TLocationRecord record;
    record.Name = main.LocationText[0];
    record.Latitude = main.ObserverLatitude;
    record.Longitude = main.ObserverLongitude;
    record.LatitudeDeg = main.LatitudeDeg;
    record.LatitudeMin = main.LatitudeMin;
    record.LatitudeSec = main.LatitudeSec;
    record.LatitudeHemisphere = main.LocationText[3];
    record.LongitudeDeg = main.LongitudeDeg;
    record.LongitudeMin = main.LongitudeMin;
    record.LongitudeSec = main.LongitudeSec;
    record.LongitudeHemisphere = LongitudeHemisphere;
    record.Locator = main.LocationText[4];

    // Appended to the existing settings file only: without one there is nothing to add to.
    TTextFile file{QLatin1String(SettingsFile)};
    file.Append();
    for (const QString& line : FormatLocationRecord(record))
        file.WriteLn(line);
    file.Close();
    FillLocationList();
}

void TForm4::FillLocationList() {
    const std::optional<QStringList> lines = ReadStoredLocationLines(QLatin1String(SettingsFile));
    if (!lines)
        return;
    ListBox1->ClearItems();
    for (const QString& entry : LocationListEntries(*lines))
        ListBox1->AddItem(entry);
}

// The last entry of the list stands for no location: choosing it moves the choice up.
void TForm4::ListBox1Click(QObject*) {
    const int index = ListBox1->ItemIndex();
    if (index < 0)
        return;
    if (index == ListBox1->ItemCount() - 1) {
        ListBox1->SetItemIndex(index - 1);
        return;
    }
    const std::optional<QStringList> lines = ReadStoredLocationLines(QLatin1String(SettingsFile));
    if (!lines)
        return;
    const TLocationRecord record = ParseLocationRecord(
        lines->mid(qsizetype(index) * LocationRecordLines, LocationRecordLines));

    MainWindow().TakeStoredLocation(record);
    Button1->SetEnabled(true);
}

// The settings are written anew without stored locations. An entry of the main window that
// does not convert stops the reset, and the file keeps its locations.
void TForm4::Button3Click(QObject*) {
    TForm1& main = MainWindow();
    ListBox1->ClearItems();
    main.SetObservationLocationEnabled(true);
    Close();
    if (!main.SaveCurrentSetAsDefault(/*KeepStoredLocations=*/false)) {
        FillLocationList();
        Show();
        return;
    }
    Button1->SetEnabled(false);
    Button2->SetEnabled(false);
    Edit1->SetText(QLatin1String(LocationNamePrompt));
    Show();
}

void TForm4::SetReturnEnabled(bool Enabled) {
    Button1->SetEnabled(Enabled);
}

void TForm4::Button1Click(QObject*) {
    Close();
}
