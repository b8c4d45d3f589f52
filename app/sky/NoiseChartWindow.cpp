// The noise-measurement chart window.

#include "NoiseChartWindow.h"

#include "GraphicsScreen.h"
#include "SunNoiseWindow.h"

#include <QEvent>
#include <QMouseEvent>

#include <functional>

TForm53* Form53 = nullptr;
bool CrossHairReadoutOn = false;

namespace {

// The layers of the five kinds.
constexpr int FirstPlotLayer = 1;
constexpr int LastPlotLayer = 5;

TNoiseRecordView SunNoiseRecords() {
    const TForm35& f = *::Form35;
    TNoiseRecordView view;
    view.Frequency = f.MeasFrequency;
    view.Gain = f.MeasGain;
    view.Tsys = f.MeasTsys;
    view.SunFluxK = f.MeasSunFluxK;
    view.Expected = f.MeasExpected;
    view.Measured = f.MeasMeasured;
    view.Delta = f.MeasDelta;
    view.Date = f.MeasDate;
    view.Comment = f.MeasComment;
    view.RecordCount = f.RecordCount;
    return view;
}

} // namespace

TForm53::TForm53(QWidget* parent) : TForm(parent) {
    setupUi(this);
    setMouseTracking(true);
    SizeStep = 0;
    CrossHairReadoutOn = false;

    // The layout gives margins, grid, fill, mouse action and AutoRedraw; the axes and the
    // crosshair are set here.
    TCustomRChart* chart = RChart1;
    chart->JointLayers()->ResetComp(); // every layer's axes its own
    for (int pair = 1; pair <= 4; ++pair) {
        chart->GetScalePropsX(pair)->SetVisible(pair == 1);
        chart->GetScalePropsY(pair)->SetVisible(pair == 1);
    }
    chart->Scale1X()->SetLabelType(ftNum);
    chart->Scale1Y()->SetLabelType(ftNum);
    TCrossHair* crossHair = chart->GetCrossHair1();
    crossHair->SetCrossHLayer(1);
    crossHair->SetCrossHColor(clTeal);
    crossHair->SetCrossHMode(chBoth);
    chart->OnMouseMoveInChart = std::bind_front(&TForm53::RChart1MouseMoveInChart, this);
    // The pointer leaving the chart is over no record any more.
    chart->OnMouseLeave = [this](TObject*) { ClearReadout(); };

    Button4->OnClick = std::bind_front(&TForm53::Button4Click, this);
    Button5->OnClick = std::bind_front(&TForm53::Button5Click, this);
    Button6->OnClick = std::bind_front(&TForm53::Button6Click, this);
    Button7->OnClick = std::bind_front(&TForm53::Button7Click, this);
    Button8->OnClick = std::bind_front(&TForm53::Button8Click, this);
    Button9->OnClick = std::bind_front(&TForm53::Button9Click, this);
    Button2->OnClick = std::bind_front(&TForm53::Button2Click, this);
    Button3->OnClick = std::bind_front(&TForm53::Button3Click, this);
    Button1->OnClick = std::bind_front(&TForm53::Button1Click, this);
    OnClose = std::bind_front(&TForm53::FormClose, this);
}

// --- Plots ---------------------------------------------------------------------------------------

void TForm53::Button4Click(QObject*) {
    PlotSingleKind(npSunFlux);
}

void TForm53::Button5Click(QObject*) {
    PlotSingleKind(npExpected);
}

void TForm53::Button6Click(QObject*) {
    PlotSingleKind(npMeasured);
}

void TForm53::Button7Click(QObject*) {
    PlotSingleKind(npDelta);
}

void TForm53::PlotSingleKind(TNoisePlotKind kind) {
    const TNoisePlotStyle& style = NoisePlotStyle(kind);
    TCustomRChart* chart = RChart1;
    chart->SetActiveLayer(style.Layer);
    CrossHairReadoutOn = true;
    ClearReadout(); // the numbers of the kind shown before do not stand under the new labels
    chart->ClearGraf();
    chart->SetDataColor(style.DataColor);
    if (kind == npSunFlux)
        chart->SetLineWidth(1);
    if (style.YCaption)
        chart->Scale1Y()->SetCaption(QLatin1String(style.YCaption));
    if (style.XCaption)
        chart->Scale1X()->SetCaption(QLatin1String(style.XCaption));
    Edit2->SetText(QLatin1String(style.Title));
    Label6->SetCaption(QLatin1String(style.UnitLabel));
    SetShownKind(kind);

    const std::vector<double> values = NoisePlotValues(SunNoiseRecords(), kind);
    // Without records there is no first point to start the pen at: nothing is drawn.
    if (!values.empty())
        chart->MoveTo(1.0, values[0]);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double x = static_cast<double>(i + 1);
        chart->DrawTo(x, values[i]);
        chart->MarkAt(x, values[i], NoiseMarkShape);
    }
    ShowReadoutRows(style);
    Repaint();
    DisplayLayer(style.Layer, NoisePlotExtremes(values, NoiseExtremesStart(kind)),
                 kind == npSunFlux, kind == npSunFlux ? 50 : 1);
}

void TForm53::Button8Click(QObject*) {
    const TNoisePlotStyle& style = NoisePlotStyle(npExpectedVsMeasured);
    TCustomRChart* chart = RChart1;
    chart->SetActiveLayer(style.Layer);
    CrossHairReadoutOn = true;
    ClearReadout();
    chart->ClearGraf();
    Label6->SetCaption(QLatin1String(style.UnitLabel));
    Edit2->SetText(QLatin1String(style.Title));
    SetShownKind(npExpectedVsMeasured);

    const TNoiseRecordView records = SunNoiseRecords();
    const std::vector<double> expected = NoisePlotValues(records, npExpected);
    const std::vector<double> measured = NoisePlotValues(records, npMeasured);
    // Each series' marks take the colour of its own line.
    const auto marks = [chart](const std::vector<double>& values, TColor color) {
        chart->SetDataColor(color);
        for (std::size_t i = 0; i < values.size(); ++i)
            chart->MarkAt(static_cast<double>(i + 1), values[i], NoiseMarkShape);
    };
    marks(expected, NoiseExpectedColor);
    marks(measured, NoiseMeasuredColor);
    TNoiseExtremes range = NoisePlotExtremes(expected, NoiseExtremesStart(npExpectedVsMeasured));
    range = NoisePlotExtremes(measured, range);
    ShowReadoutRows(style);

    const auto polyline = [chart](const std::vector<double>& values, TColor color) {
        chart->SetDataColor(color);
        if (values.empty())
            return;
        chart->MoveTo(1.0, values[0]);
        for (std::size_t i = 0; i < values.size(); ++i)
            chart->DrawTo(static_cast<double>(i + 1), values[i]);
    };
    polyline(measured, NoiseMeasuredColor);
    polyline(expected, NoiseExpectedColor);
    DisplayLayer(style.Layer, range, false, 1);
}

void TForm53::ShowReadoutRows(const TNoisePlotStyle& style) {
    Edit9->SetVisible(true);
    Label13->SetVisible(true);
    Label15->SetVisible(true);
    Label13->SetCaption(QLatin1String(style.Row1Label));
    Label15->SetCaption(QLatin1String(style.Row1Unit));
    const bool second = style.Row2Label != nullptr;
    Edit10->SetVisible(second);
    Label14->SetVisible(second);
    Label16->SetVisible(second);
    if (second) {
        Label14->SetCaption(QLatin1String(style.Row2Label));
        Label16->SetCaption(QLatin1String(style.Row2Unit));
    }
}

void TForm53::DisplayLayer(int layer, TNoiseExtremes range, bool fitXOnly, double gridDy) {
    TCustomRChart* chart = RChart1;
    // A plot without records keeps the axis as it was rather than turning it upside down. One
    // record spans one unit about its value, as the auto-range widens equal bounds.
    if (range.Low <= range.High) {
        if (range.Low == range.High) {
            range.Low -= 1;
            range.High += 1;
        }
        chart->Scale1Y()->SetRangeLow(range.Low);
        chart->Scale1Y()->SetRangeHigh(range.High);
    }
    if (fitXOnly)
        chart->AutoRangeXOnly(layer, 0);
    else
        chart->AutoRange(layer, 0);
    FirstAxesFollow(layer);
    chart->SetGridDy(gridDy);
    chart->SetAutoRedraw(true);
    for (int l = FirstPlotLayer; l <= LastPlotLayer; ++l)
        chart->SetLayerVisib(l, l == layer);
    chart->setVisible(true);
    chart->ShowGraf();
}

void TForm53::FirstAxesFollow(int layer) {
    TCustomRChart* chart = RChart1;
    if (layer == 1 || chart->NumItems() == 0)
        return;
    const TScaleProps* x = chart->GetScalePropsX(layer);
    const TScaleProps* y = chart->GetScalePropsY(layer);
    chart->ForceRange(1, x->RangeLow(), y->RangeLow(), x->RangeHigh(), y->RangeHigh(), false,
                      false);
}

// --- Flags ---------------------------------------------------------------------------------------

void TForm53::SetShownKind(std::optional<TNoisePlotKind> kind) {
    ShowsSunFlux = kind == npSunFlux;
    ShowsExpected = kind == npExpected;
    ShowsMeasured = kind == npMeasured;
    ShowsDelta = kind == npDelta;
    ShowsExpectedVsMeasured = kind == npExpectedVsMeasured;
}

std::optional<TNoisePlotKind> TForm53::ShownKind() const {
    if (ShowsSunFlux)
        return npSunFlux;
    if (ShowsExpected)
        return npExpected;
    if (ShowsMeasured)
        return npMeasured;
    if (ShowsDelta)
        return npDelta;
    if (ShowsExpectedVsMeasured)
        return npExpectedVsMeasured;
    return std::nullopt;
}

void TForm53::PressPlotButton(TNoisePlotKind kind) {
    TButton* const buttons[NoisePlotKindCount] = {Button4, Button5, Button6, Button7, Button8};
    buttons[kind]->Click();
}

void TForm53::Replot(TNoisePlotKind kind) {
    RChart1->ClearGraf();
    PressPlotButton(kind);
}

void TForm53::HideForNewRecords() {
    RestoreSize();
    RChart1->setVisible(false);
    Edit2->SetText(QString());
    SetControlsVisible({Edit9, Edit10, Label13, Label14, Label15, Label16}, false);
}

void TForm53::ShowMeasuredRecords() {
    RChart1->ClearGraf();
    Button9->Click();
    Button6->Click();
    RChart1->setVisible(true);
    Show();
}

// --- Readout -------------------------------------------------------------------------------------

void TForm53::RChart1MouseMoveInChart(TObject*, bool InChart, TShiftState, double rMousePosX,
                                      double rMousePosY) {
    const std::optional<TNoisePlotKind> kind = ShownKind();
    const std::optional<int> record =
        ::Form35 ? NoiseRecordAt(rMousePosX, ::Form35->RecordCount) : std::nullopt;
    if (!InChart || !CrossHairReadoutOn || !kind || !record) {
        ClearReadout();
        return;
    }
    RChart1->CrossHairSetPos(1, rMousePosX, rMousePosY);
    const TNoiseReadout readout = NoiseReadoutOf(SunNoiseRecords(), *record, rMousePosY, *kind);
    Edit1->SetText(readout.Sample);
    Edit3->SetText(readout.Date);
    Edit4->SetText(readout.CrossHairValue);
    Edit5->SetText(readout.Frequency);
    Edit6->SetText(readout.Gain);
    Edit7->SetText(readout.Tsys);
    Edit8->SetText(readout.Comment);
    Edit9->SetText(readout.Row1);
    if (*kind == npExpectedVsMeasured)
        Edit10->SetText(readout.Row2);
}

void TForm53::ClearReadout() {
    RChart1->CrossHairSetPos(1, 0, 0);
    for (TEdit* edit : {Edit1, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10}) {
        edit->SetText(QString());
        edit->repaint();
    }
}

// --- Size, reset, close, activation --------------------------------------------------------------

// A size step keeps the window on the screen, so that "-" and "Reset" stay in reach: a larger
// window that the screen cannot hold is not made, and a step taken moves the window onto the
// screen as far as it needs.
void TForm53::Button2Click(QObject*) {
    if (SizeStep <= -2 || !ScaledFitsScreen(100, 75))
        return;
    ScaleBy(100, 75);
    MoveOntoScreen();
    --SizeStep;
}

void TForm53::Button3Click(QObject*) {
    if (SizeStep >= 2)
        return;
    ScaleBy(75, 100);
    MoveOntoScreen();
    ++SizeStep;
}

void TForm53::RestoreSize() {
    if (SizeStep == 0)
        return;
    for (; SizeStep > 0; --SizeStep)
        ScaleBy(100, 75);
    for (; SizeStep < 0; ++SizeStep)
        ScaleBy(75, 100);
    MoveOntoScreen();
}

void TForm53::Button9Click(QObject*) {
    RChart1->ClearGraf();
    RChart1->setVisible(false);
    SetShownKind(std::nullopt);
    ClearReadout(); // an empty chart has no record to read out
    RChart1->ClearGraf();
    RChart1->Scale1Y()->SetCaption(QString());
    RChart1->Scale1X()->SetCaption(QString());
    Label6->SetCaption(QString());
    RestoreSize();
    Edit2->SetText(QString());
    // A hidden chart does not paint: shown again, it is drawn anew, empty and without the
    // captions and tick labels of the plot before.
    RChart1->setVisible(true);
    RChart1->Repaint();
}

void TForm53::Button1Click(QObject*) {
    RChart1->Scale1Y()->SetCaption(QString());
    RChart1->Scale1X()->SetCaption(QString());
    Label6->SetCaption(QString());
    RChart1->ClearGraf();
    RChart1->Repaint();
    SetShownKind(std::nullopt);
    Close();
}

void TForm53::FormActivate(QObject*) {
    CrossHairReadoutOn = true;
    // A plot on screen keeps its axes; without one the first axis spans the record numbers.
    if (const std::optional<TNoisePlotKind> kind = ShownKind(); kind && RChart1->NumItems() > 0) {
        FirstAxesFollow(NoisePlotStyle(*kind).Layer);
        return;
    }
    RChart1->Scale1X()->SetRangeLow(0);
    RChart1->Scale1X()->SetRangeHigh(::Form35 ? ::Form35->RecordCount : 1);
}

void TForm53::FormMouseMove(QObject*) {
    Screen()->SetCursor(crDefault);
}

void TForm53::FormClose(QObject*, TCloseAction&) {
    RChart1->Scale1Y()->SetCaption(QString());
    RChart1->Scale1X()->SetCaption(QString());
    Label6->SetCaption(QString());
}

bool TForm53::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        FormActivate(this);
    return TForm::event(e);
}

void TForm53::mouseMoveEvent(QMouseEvent* e) {
    FormMouseMove(this);
    TForm::mouseMoveEvent(e);
}
