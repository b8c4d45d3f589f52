#pragma once
// Class: TForm53 (Form53)
// The noise-measurement chart window "Plot". It charts one kind of the Sun-noise
// records at a time (Sun flux, expected, measured, delta, or expected against measured), each
// on its own chart layer 1-5 with the record number across, and reads the record under the
// mouse back into its panel. It reads the Sun-noise window's record arrays and writes nothing
// back. The Sun-noise window's "Plot " opens it; its row deletion redraws the kind on screen.

#include "Dud_rchart.h"
#include "FormsForm.h"
#include "NoiseChart.h"
#include "ui_NoiseChartWindow.h"

#include <optional>

// Set by activation and by every plot; the readout follows the mouse only when set.
extern bool CrossHairReadoutOn;

class TForm53 : public TForm, public Ui::Form53 {
public:
    // Applies the chart's layout settings (margins, grid, colours, axes, crosshair 1).
    explicit TForm53(QWidget* parent = nullptr);

    // How often the window was enlarged (negative) or shrunk (positive): -2..2.
    int SizeStep = 0;
    // The kind on screen; at most one is set.
    bool ShowsSunFlux = false;
    bool ShowsExpected = false;
    bool ShowsMeasured = false;
    bool ShowsDelta = false;
    bool ShowsExpectedVsMeasured = false;

    // The plot buttons: Sun flux (layer 1), expected (2), measured (3), delta (4), expected
    // against measured (5). A database without records draws nothing.
    void Button4Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button6Click(QObject* Sender);
    void Button7Click(QObject* Sender);
    void Button8Click(QObject* Sender);
    // "Reset": empty chart, no kind, readout, captions and title cleared, size of step 0.
    void Button9Click(QObject* Sender);
    // "+" enlarges by 100/75 down to step -2, when the larger window fits the available area
    // of its screen (else nothing changes); "-" shrinks by 75/100 up to step 2. A step taken
    // moves the window as little as it takes onto that area.
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    // "Close": captions cleared, chart emptied, no kind, window closed.
    void Button1Click(QObject* Sender);
    // The readout: inside the chart, with a kind on screen and x on a record (1..N), crosshair
    // 1 goes to (x, y) and the panel shows record trunc(x); otherwise crosshair 1 goes to (0, 0)
    // and the panel is emptied. x and y are world values of the active layer. The pointer
    // leaving the chart, "Reset" and every new plot empty the readout too.
    void RChart1MouseMoveInChart(TObject* Sender, bool InChart, TShiftState Shift,
                                 double rMousePosX, double rMousePosY);
    // Readout on; the first axis pair keeps the ranges of the plot on screen, or without one
    // Scale1X ranges 0 .. TForm35::RecordCount.
    void FormActivate(QObject* Sender);
    // The pointer over the window outside the chart: the default cursor.
    void FormMouseMove(QObject* Sender);
    // Clears both first-axis captions and the unit label.
    void FormClose(QObject* Sender, TCloseAction& Action);

    // Scales back to step 0 and then moves the window onto the available area of its screen
    // (a window larger than the area keeps its top left corner in it); at step 0 nothing moves.
    void RestoreSize();
    // The kind whose flag is set, if any.
    std::optional<TNoisePlotKind> ShownKind() const;
    // Presses the plot button of a kind.
    void PressPlotButton(TNoisePlotKind kind);
    // Plots a kind again on an emptied chart (the Sun-noise window's records changed).
    void Replot(TNoisePlotKind kind);
    // Before the Sun-noise window reads its records for "Plot ": size of step 0, chart hidden,
    // title emptied, the readout's second and third rows hidden.
    void HideForNewRecords();
    // After the records are read: chart emptied, "Reset", the measured kind plotted, chart
    // and window shown.
    void ShowMeasuredRecords();

protected:
    bool event(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void PlotSingleKind(TNoisePlotKind kind);
    void SetShownKind(std::optional<TNoisePlotKind> kind);
    void ShowReadoutRows(const TNoisePlotStyle& style);
    // Sets the vertical range of the first axis pair, fits layer to its items and shows it
    // alone among layers 1-5.
    void DisplayLayer(int layer, TNoiseExtremes range, bool fitXOnly, double gridDy);
    // The first axis pair, the one on screen, takes the ranges of the plotted layer: its labels
    // then stand under the records, and crosshair 1 (on layer 1) is drawn where the pointer is.
    void FirstAxesFollow(int layer);
    void ClearReadout();
};

extern TForm53* Form53;
