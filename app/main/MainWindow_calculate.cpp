// CALCULATE: the receiving system's figures from the station entries, the expected S/N of every
// pulsar of the band that holds the frequency, the list of the detectable ones and the choice of
// one; the S/N threshold, the horizon toggle, the sorting window and the full pulsar list.
//
// A press that finds the band tables flagged for re-ordering (an entry changed) orders them by
// expected S/N through the sorting window, and each ordering presses CALCULATE once more: the
// nested presses find the tables ordered and nest no further, and the one after the RAJD
// ordering stores the S/N of the current figures, by which the last ordering sorts.

#include "MainWindow.h"

#include "Astral.h"
#include "CulminationsWindow.h"
#include "Dud_matrix.h"
#include "NetSettings.h"
#include "NoiseSourceTrackingWindow.h"
#include "ObjectSelectionWindow.h"
#include "OsDialogs.h"
#include "PulsarCatalogue.h"
#include "PulsarListWindow.h"
#include "RtlDateTime.h"
#include "RtlNumText.h"
#include "SortingWindow.h"
#include "TrackingTableWindow.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace {
const char* const ZeroBandwidthMessage = "Bandwidth zero value is not allowed";
const char* const OutsideBandsMessage =
    "Please note the Pulsar detectability analysis is performed only for following frequency "
    "intervals \n \n"
    "390Mhz-500Mhz  1000Mhz-1500Mhz  2800Mhz-3200Mhz  ";
const char* const SnrOrderName = "Sorted by S/N ";

constexpr double LightYearsPerKiloparsec = 3261.56378;

// Why the entries cannot give sound figures: a value that the formulas divide by or take the
// logarithm of is not positive, or the figures come out infinite or undefined. Empty when the
// entries are sound.
QString StationRefusal(const StationEntries& in, const StationFigures& out) {
    if (!(in.Frequency > 0))
        return QStringLiteral("ERROR: The frequency must be >0");
    if (in.DishLayout && !(in.DishDiameter > 0))
        return QStringLiteral("ERROR: The dish diameter must be >0");
    if (in.DishLayout && !(in.EfficiencyPercent > 0))
        return QStringLiteral("ERROR: The efficiency must be >0");
    if (!(in.IntegrationTime > 0))
        return QStringLiteral("ERROR: The integration time must be >0");
    if (!(in.IntegrationBandwidth > 0))
        return QStringLiteral("ERROR: The integration bandwidth must be >0");
    if (!in.PulsarMode && !(in.EvalBandwidth > 0))
        return QStringLiteral("ERROR: The bandwidth must be >0");
    if (!(out.SystemTemperature > 0))
        return QStringLiteral("ERROR: The system noise temperature must be >0");
    const double figures[] = {out.Wavelength,
                              out.DishEfficiency,
                              out.DishArea,
                              out.BeamWidth,
                              out.FarFieldDistance,
                              out.AntennaGain,
                              out.EffectiveAperture,
                              out.SystemNoiseFactor,
                              out.SystemTemperature,
                              out.SystemNoiseFigure,
                              out.GainOverTemperature,
                              out.NoiseFloor,
                              out.Sefd,
                              out.MinimumDetectableSignal};
    if (!std::all_of(std::begin(figures), std::end(figures),
                     [](double x) { return std::isfinite(x); }))
        return QStringLiteral("ERROR: The station parameters give no finite result");
    return {};
}

// Sets the ephemeris to the current instant. The process clock runs on UTC.
void SetToNow(Astral& sky) {
    int year, month, day, hour, minute, second, msec;
    const TDateTime now = Now();
    DecodeDate(now, year, month, day);
    DecodeTime(now, hour, minute, second, msec);
    sky.UtcYear = year - 1900;
    sky.UtcMonth = month - 1;
    sky.UtcDay = day;
    sky.UtcHour = hour;
    sky.UtcMinute = minute;
    sky.UtcSecond = second;
}

QString FluxText(double flux, const char* missing) {
    return flux > 0 ? FormatFloat("#0.0", flux) : QLatin1String(missing);
}
} // namespace

bool TForm1::InPulsarMode() const {
    return Label103->Caption() == QLatin1String("Pulsar mode");
}

TBandView TForm1::BandView(TPulsarBand Band) {
    switch (Band) {
    case pb400:
        return {Band, Matrix_DB_400Mhz, PulsarCount400, &PulsarNames400, &PulsarTable400, bcS400};
    case pb1400:
        return {Band,   Matrix_DB_1400Mhz, PulsarCount1400, &PulsarNames1400, &PulsarTable1400,
                bcS1400};
    case pb3000:
        return {Band,   Matrix_DB_3000Mhz, PulsarCount3000, &PulsarNames3000, &PulsarTable3000,
                bcS3000};
    case pbNone:
        break;
    }
    return {};
}

TSnrFigures TForm1::SnrFigures() const {
    return {IntegrationBandwidth, IntegrationTime, EffectiveAperture, SystemTemperature};
}

// --- CALCULATE ---------------------------------------------------------------------------------

StationEntries TForm1::ReadStationEntries(bool ThresholdChange) const {
    StationEntries in;
    // A threshold change keeps the frequency of the last calculation.
    in.Frequency = ThresholdChange ? Frequency : StrToFloat(Edit4->Text());
    in.LnaNoiseFigure = StrToFloat(Edit5->Text());
    in.LnaGain = StrToFloat(Edit6->Text());
    in.LossBeforeLna = StrToFloat(Edit7->Text());
    in.LossAfterLna = StrToFloat(Edit8->Text());
    in.ReceiverNoiseFigure = StrToFloat(Edit9->Text());
    in.IntegrationTime = StrToFloat(Edit11->Text());
    in.IntegrationBandwidth = StrToFloat(Edit12->Text());
    in.SkyTemperature = StrToFloat(Edit13->Text());
    in.SpilloverTemperature = StrToFloat(Edit19->Text());
    in.AtmosphereTemperature = StrToFloat(Edit20->Text());
    in.DishLayout = RadioButton3->Checked();
    if (in.DishLayout) {
        in.DishDiameter = StrToFloat(Edit1->Text());
        in.EfficiencyPercent = StrToFloat(Edit2->Text());
        in.SensitivityConstant = StrToFloat(Edit3->Text());
    } else {
        // The other antenna's efficiency is only kept; its gain is the entry.
        if (!ThresholdChange)
            in.EfficiencyPercent = StrToFloat(Edit2->Text());
        in.AntennaGain = StrToFloat(Edit1->Text());
    }
    // The threshold's figures always take the noise floor over the integration bandwidth.
    in.PulsarMode = ThresholdChange || PulsarMode;
    return in;
}

void TForm1::StoreStationFigures(const StationEntries& in, const StationFigures& out,
                                 bool ReadsEfficiency) {
    Wavelength = out.Wavelength;
    LnaNoiseFigure = in.LnaNoiseFigure;
    LnaGain = in.LnaGain;
    LossBeforeLna = in.LossBeforeLna;
    LossAfterLna = in.LossAfterLna;
    ReceiverNoiseFigure = in.ReceiverNoiseFigure;
    IntegrationTime = in.IntegrationTime;
    IntegrationBandwidth = in.IntegrationBandwidth;
    SkyTemperature = in.SkyTemperature;
    SpilloverTemperature = in.SpilloverTemperature;
    AtmosphereTemperature = in.AtmosphereTemperature;
    if (ReadsEfficiency)
        DishEfficiency = out.DishEfficiency;
    if (in.DishLayout) {
        // The other antenna has no dish: these keep the last dish's values.
        DishDiameter = in.DishDiameter;
        DishRadius = out.DishRadius;
        DishArea = out.DishArea;
        BeamWidth = out.BeamWidth;
        FarFieldDistance = out.FarFieldDistance;
    }
    AntennaGain = out.AntennaGain;
    EffectiveAperture = out.EffectiveAperture;
    LnaNoiseTemperature = out.LnaNoiseTemperature;
    LnaGainFactor = out.LnaGainFactor;
    LossBeforeLnaGain = out.LossBeforeLnaGain;
    LossBeforeLnaFactor = out.LossBeforeLnaFactor;
    LossAfterLnaGain = out.LossAfterLnaGain;
    LossAfterLnaFactor = out.LossAfterLnaFactor;
    ReceiverNoiseFactor = out.ReceiverNoiseFactor;
    LnaNoiseFactor = out.LnaNoiseFactor;
    SystemNoiseFactor = out.SystemNoiseFactor;
    SystemTemperature = out.SystemTemperature;
    SystemNoiseFigure = out.SystemNoiseFigure;
    GainOverTemperature = out.GainOverTemperature;
    NoiseFloor = out.NoiseFloor;
    SensitivityConstant = out.SensitivityConstant;
    MinimumDetectableSignal = out.MinimumDetectableSignal;
}

void TForm1::ShowStationFigures(const StationEntries& in, const StationFigures& out,
                                bool ThresholdChange) {
    SetFieldText(Edit15, FormatFloat("#0.00", out.Wavelength));
    if (in.DishLayout) {
        SetFieldText(Edit14, FormatFloat("#0.00", out.DishArea));
        SetFieldText(Edit10, FormatFloat("00.00", out.AntennaGain));
        SetFieldText(Edit16,
                     FormatFloat(ThresholdChange ? "#0.00" : "#0.0", out.EffectiveAperture));
        SetFieldText(Edit27, FormatFloat("#0.00", out.BeamWidth));
        // In arc seconds, from the degrees as shown.
        SetFieldText(Edit56, FormatFloat("0.#", StrToFloat(Edit27->Text()) * 3600));
        Label34->SetCaption(out.FarFieldUnit);
        SetFieldText(Edit18, FormatFloat("##0", out.FarFieldDistance));
    } else {
        SetFieldText(Edit16, FormatFloat("#0.00", out.EffectiveAperture));
    }
    const QString systemTemperature =
        FormatFloat(out.SystemTemperature < 10000 ? "00.0" : "0.#E+0", out.SystemTemperature);
    SetFieldText(Edit21, systemTemperature);
    SetFieldText(Edit51, systemTemperature);
    const QString noiseFigure = FormatFloat("##0.00", out.SystemNoiseFigure);
    SetFieldText(Edit22, noiseFigure);
    SetFieldText(Edit52, noiseFigure);
    if (ThresholdChange) {
        SetFieldText(Edit17, FormatFloat("###.00", out.MinimumDetectableSignal));
        return;
    }
    SetFieldText(Edit34, FormatFloat("##0.00", out.GainOverTemperature));
    const QString noiseFloor = FormatFloat("##0.0", out.NoiseFloor);
    SetFieldText(Edit35, noiseFloor);
    SetFieldText(Edit53, noiseFloor);
    SetFieldText(Edit57, FormatFloat(out.Sefd < 100000 ? "###" : "0.#E+0", out.Sefd));
    SetFieldText(Edit17, FormatFloat("##0.00", out.MinimumDetectableSignal));
}

void TForm1::Button1Click(QObject*) {
    // The evaluation bandwidth counts in whole hertz.
    const double evalBandwidth = StrToFloat(Edit36->Text());
    if (IsZeroBandwidth(evalBandwidth)) {
        ShowMessage(QLatin1String(ZeroBandwidthMessage));
        SetFieldText(Edit36, FloatToStr(EvalBandwidth));
        return;
    }

    // Nothing changes until the entries are known to give sound figures.
    StationEntries in = ReadStationEntries(/*ThresholdChange=*/false);
    in.EvalBandwidth = evalBandwidth;
    const StationFigures out = ComputeStationFigures(in);
    if (const QString refusal = StationRefusal(in, out); !refusal.isEmpty()) {
        ShowMessage(refusal);
        return;
    }

    if (InitialValuesLoadCount < 1) {
        Button44->Click();
        SetControlsEnabled({ScrollBar1, ScrollBar2, ScrollBar3, ScrollBar4, ScrollBar5, ScrollBar6,
                            ScrollBar7, ScrollBar8},
                           true);
        ++InitialValuesLoadCount;
    }
    Button59->SetEnabled(true);
    if (EvaluationMode)
        Button61->Hide();
    else
        Button61->SetEnabled(true);
    FirstCalculationPending = false;

    Frequency = in.Frequency;
    if (InPulsarMode() && IsOutsidePulsarBands(Frequency)) {
        ShowMessage(QLatin1String(OutsideBandsMessage));
        Button33->SetEnabled(false);
        Button30->SetEnabled(false);
        return;
    }

    PreparePulsarList();

    StoreStationFigures(in, out, /*ReadsEfficiency=*/true);
    if (!PulsarMode)
        EvalBandwidth = in.EvalBandwidth;
    ShowStationFigures(in, out, /*ThresholdChange=*/false);

    const TPulsarBand band = PulsarBandOf(Frequency);
    // A press nested in the ordering by S/N would list what the ordering press lists again
    // from the same table and figures once the ordering is done.
    if (!OrderingBySnr)
        ListPulsars(band, /*WidthTest=*/true, /*HorizonTest=*/AboveHorizonOnly == 1);
    StoreExpectedSnr(band);
}

void TForm1::PreparePulsarList() {
    CopyBandTables();
    if (SortState == ssResortPending)
        OrderBandTablesBySnr();

    // The selection of the last list goes with it.
    SetControlsEnabled({Button18, Button19, Button23, Button24, Button25, Button32, Button34},
                       false);
    ListBox1->SetEnabled(true);
    ListBox1->ClearItems();
    SetControlsEnabled({ComboBox1, Button20, Button28, Button33, Button30, Button36}, true);
    for (TEdit* field : SelectedPulsarFields())
        field->Clear();
    Edit58->Clear();
    Timer1->SetInterval(0);

    Frequency = StrToFloat(Edit4->Text());
    if (!InPulsarMode())
        return; // the list keeps the table of the last pulsar-mode calculation
    const TBandView band = BandView(PulsarBandOf(Frequency));
    if (!band)
        return;
    std::copy_n(band.Names->begin(), band.RowsInUse(), PulsarNames.begin());
    PulsarTable = *band.Flat;
    PulsarTableBand = band.Band;
}

// Every row of the band tables, all twelve columns.
void TForm1::CopyBandTables() {
    for (const TPulsarBand band : {pb400, pb1400, pb3000})
        CopyBandToFlat(BandView(band));
}

void TForm1::OrderBandTablesBySnr() {
    const QScopedValueRollback<bool> ordering(OrderingBySnr, true);
    if (TForm42* sorting = ::Form42) {
        // Choosing "Expected S/N" runs its ordering unless it is the choice already; the RAJD
        // ordering then gives equal S/N values a defined order and stores the S/N of the
        // current figures.
        sorting->CheckExpectedSnr();
        sorting->RadioButton1Click(sorting->RadioButton1);
    }
    OrderBandTables(bcExpectedSnr, /*Ascending=*/false, QLatin1String(SnrOrderName));
}

void TForm1::OrderBandTables(int Column, bool Ascending, const QString& Caption) {
    for (const TPulsarBand band : {pb400, pb1400, pb3000})
        OrderBandRows(BandView(band), Column, Ascending);
    Button36->SetCaption(Caption);
    if (::Form30)
        ::Form30->ShowOrder(Caption);
    SortState = ssSorted;
    Button1->Click();
}

void TForm1::ListPulsars(TPulsarBand Band, bool WidthTest, bool HorizonTest) {
    ListBox1->ClearItems();
    const TBandView band = BandView(Band);
    if (!band)
        return;
    Astral sky;
    if (HorizonTest) {
        sky.Latitude = ObserverLatitude;
        sky.Longitude = ObserverLongitude;
        SetToNow(sky);
    }
    const TListFilter filter{MinimumDetectableSignal, SnThreshold, WidthTest, SnrFigures()};
    const TPulsarListing listing =
        ListDetectablePulsars(PulsarTable, band.RowsInUse(), band.FluxColumn, PulsarNames, filter,
                              HorizonTest ? &sky : nullptr);
    if (listing.HorizonTested) {
        PulsarRA = listing.LastRA;
        PulsarDec = listing.LastDec;
    }
    std::copy(listing.Rows.begin(), listing.Rows.end(), PulsarListRows.begin());
    ListBox1->addItems(listing.Names);
}

void TForm1::StoreExpectedSnr(TPulsarBand Band) {
    const TBandView band = BandView(Band);
    if (!band)
        return;
    StoreBandExpectedSnr(band, SnrFigures());
    LastListedPulsarCount = band.Count;
}

// --- Threshold, horizon toggle, sorting window, full list ---------------------------------------

void TForm1::ComboBox1Change(QObject*) {
    static constexpr double Thresholds[] = {6, 8, 10, 15, 30};
    const int choice = ComboBox1->ItemIndex();
    if (choice >= 0 && choice < static_cast<int>(std::size(Thresholds)))
        SnThreshold = Thresholds[choice];
    ComboBox1->SetEnabled(true);
    SetControlsEnabled({Button18, Button19, Button23, Button24, Button25}, false);
    for (TEdit* field : SelectedPulsarFields())
        field->Clear();
    Timer1->SetInterval(0);

    // A first list at the new threshold from the figures of the current entries; CALCULATE
    // replaces it. Entries that give no sound figures are left to CALCULATE to refuse.
    const StationEntries in = ReadStationEntries(/*ThresholdChange=*/true);
    const StationFigures out = ComputeStationFigures(in);
    if (StationRefusal(in, out).isEmpty()) {
        StoreStationFigures(in, out, /*ReadsEfficiency=*/in.DishLayout);
        ShowStationFigures(in, out, /*ThresholdChange=*/true);
        const TPulsarBand band = PulsarBandOf(Frequency);
        if (band == pb400 || band == pb1400)
            ListPulsars(band, /*WidthTest=*/false, /*HorizonTest=*/false);
        else
            ListBox1->ClearItems();
    }
    Button1->Click();
}

void TForm1::Button20Click(QObject*) {
    if (Button20->Caption() == QLatin1String("All")) {
        Button20->SetCaption(QStringLiteral("Above horizon"));
        AboveHorizonOnly = 1;
    } else {
        Button20->SetCaption(QStringLiteral("All"));
        AboveHorizonOnly = 0;
    }
    Button1->Click();
}

void TForm1::Button36Click(QObject*) {
    if (::Form42)
        ::Form42->Show();
}

void TForm1::Button28Click(QObject*) {
    // The selected pulsar's readout runs as often as the timer allows while the list is open.
    Timer1->SetInterval(1);
    TForm30* const window = ::Form30;
    if (!window)
        return;
    if (const TBandView band = BandView(PulsarBandOf(Frequency)))
        LastListedPulsarCount = band.Count;
    const int rows = std::clamp(LastListedPulsarCount, 0, FlatBandRows);
    std::vector<QStringList> texts;
    texts.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        const double* row = &PulsarTable[static_cast<std::size_t>(i) * BandRowValues];
        const QString name = BandPulsarName(PulsarNames, row[bcPulsarNumber - 1]);
        texts.push_back(FullListRowTexts(i, row, name));
    }
    window->ShowPulsarList(QStringLiteral("Pulsar list derived from ATNF Catalogue ") +
                               NetSettings().CatalogueServiceHost +
                               QStringLiteral("/research/pulsar/psrcat/"),
                           FloatToStr(Frequency), texts);
}

// --- Choice of a pulsar ------------------------------------------------------------------------

void TForm1::ListBox1Click(QObject*) {
    const int line = ListBox1->ItemIndex();
    if (line < 0 || line >= ListBox1->ItemCount())
        return; // a click beside the lines chooses nothing
    const int selected = PulsarListRows[static_cast<std::size_t>(line)];
    if (selected < 0 || selected >= FlatBandRows)
        return;

    if (::Form13)
        ::Form13->Hide();
    if (::Form30)
        ::Form30->Hide();
    SetControlsEnabled({Button18, Button19, Button23, Button24, Button25, Button32, Button34},
                       true);
    SelectedRow = selected;
    const double* row = &PulsarTable[static_cast<std::size_t>(SelectedRow) * BandRowValues];
    PulsarNumber = static_cast<int>(std::trunc(row[bcPulsarNumber - 1]));
    Timer1->SetInterval(1000);

    const double dm = row[bcDM - 1];
    const double w50 = row[bcW50 - 1];
    const MaxBandwidth widest = MaxIntegrationBandwidth(Frequency, dm, w50);
    FrequencyStep = widest.FrequencyStep;
    UpperFrequency = widest.UpperFrequency;
    Label51->SetCaption(widest.Unit);
    SetFieldText(Edit26, widest.Text);

    const int fluxColumn = PulsarBandFluxColumn(PulsarBandOf(Frequency));
    const double flux = fluxColumn ? row[fluxColumn - 1] : 0;
    SetFieldText(Edit28, FormatFloat("#0.0", SnrFigures().ExpectedSnr(flux, w50, row[bcP0 - 1])));

    SetFieldText(Edit29, FluxText(row[bcS400 - 1], "NA"));
    SetFieldText(Edit30, FluxText(row[bcS1400 - 1], "NA"));
    SetFieldText(Edit58, FluxText(row[bcS3000 - 1], "NA"));
    SetFieldText(Edit31, FormatFloat("#0.00", row[bcDist - 1]));
    SetFieldText(Edit32, FormatFloat("#0.0", row[bcDist - 1] * LightYearsPerKiloparsec));
    SetFieldText(Edit33, FormatFloat("0.00e+00", row[bcAge - 1]));
    SetFieldText(Edit25, FormatFloat("#0.00", dm));
    SetFieldText(Edit24, FormatFloat("#0.0", w50));
    SetFieldText(Edit44, FormatFloat("#0.00", row[bcRAJD - 1]));
    SetFieldText(Edit45, FormatFloat("#0.00", row[bcDECJD - 1]));
    SetFieldText(Edit23, FormatFloat("#0.00000", row[bcP0 - 1]));

    PulsarRA = row[bcRAJD - 1] / 15;
    PulsarDec = row[bcDECJD - 1];

    const QString name = BandPulsarName(PulsarNames, PulsarNumber);
    SelectedPulsarNumber = PulsarNumber;
    if (::Form2)
        ::Form2->ShowSelectedPulsar(name);
    if (::Form39)
        ::Form39->ShowSelectedPulsar(name);
    if (::Form34)
        ::Form34->ShowSelectedPulsar(name);
    SetControlsEnabled({Button23, Button24, Button18, Button19}, true);
}
