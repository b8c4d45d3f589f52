// The noise-measurement chart window over a database of three records, opened by the Sun-noise
// window's "Plot " and driven through its buttons, its activation and the chart's mouse moves.

#include "SkyFixture.h"

#include "NoiseChartWindow.h"
#include "SunNoiseWindow.h"

#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

const QString kDatabaseMissing = "Noise data base file ( NoiseMeasurements.txt) not found";

// Record `number` of a database: Sun flux (Jy), expected and measured (dB).
QStringList Record(int number, const QString& flux, const QString& expected,
                   const QString& measured, const QString& comment) {
    return {QString::number(number),
            QStringLiteral("2025-02-2%1").arg(number),
            "09:15:00",
            "1296",
            "30.5",
            "150",
            flux,
            expected,
            measured,
            "1.9",
            comment};
}

struct TKind {
    const char* Name;
    TButton* TForm53::*Button;
    bool TForm53::*Flag;
    int Layer;
    std::vector<double> Values; // of the three records
    TColor Color;
    const char *YCaption, *XCaption, *Title, *Row1;
};

} // namespace

class TNoiseChartWindow : public TSkyTest {
protected:
    void SetUp() override {
        TSkyTest::SetUp();
        WriteDatabase({Record(1, "1.5e+06", "12.4", "10.5", "clear sky"),
                       Record(2, "2.5e+06", "12.6", "11.25", "rain"),
                       Record(3, "2e+06", "12.5", "9", "wind")});
    }

    void WriteDatabase(const std::vector<QStringList>& records) {
        QStringList lines;
        for (const QStringList& record : records)
            lines += record;
        WriteFile("NoiseMeasurements.txt", Lines(lines));
    }

    // "Plot " on the Sun-noise window.
    static void Plot() { Form35->Button10->Click(); }

    // The pointer moved over world (x, y) of a layer, as the mouse moves it; its pixel.
    static QPoint PointerOver(int layer, double x, double y) {
        int px = 0, py = 0;
        Form53->RChart1->R2M(layer, x, y, px, py);
        QTest::mouseMove(Form53->RChart1, QPoint(px, py));
        QMouseEvent move(QEvent::MouseMove, QPointF(px, py),
                         Form53->RChart1->mapToGlobal(QPointF(px, py)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(Form53->RChart1, &move);
        return QPoint(px, py);
    }

    static void MouseAt(double x, double y, bool inChart = true) {
        Form53->RChart1->OnMouseMoveInChart(Form53->RChart1, inChart, {}, x, y);
    }

    // The readout edits Edit1, Edit3 .. Edit10.
    static QStringList Readout() {
        QStringList texts;
        for (TEdit* edit :
             {Form53->Edit1, Form53->Edit3, Form53->Edit4, Form53->Edit5, Form53->Edit6,
              Form53->Edit7, Form53->Edit8, Form53->Edit9, Form53->Edit10})
            texts << edit->Text();
        return texts;
    }

    static int FlagsSet() {
        return int(Form53->ShowsSunFlux) + int(Form53->ShowsExpected) + int(Form53->ShowsMeasured) +
               int(Form53->ShowsDelta) + int(Form53->ShowsExpectedVsMeasured);
    }

    // Expects the items from `first` on to be a pen move to (1, v_1) and lines to (i, v_i) in
    // `color` on `layer`, each line followed by a mark of shape 10 when `marks` is set.
    static int ExpectPolyline(int first, const std::vector<double>& values, TColor color, int layer,
                              bool marks) {
        TCustomRChart* chart = Form53->RChart1;
        int idx = first;
        TrcChartItem item = chart->GetChartItem(idx++);
        EXPECT_EQ(item.ItemKind, tkMoveTo);
        EXPECT_EQ(item.x, 1);
        EXPECT_FLOAT_EQ(item.y, values[0]);
        for (std::size_t i = 0; i < values.size(); ++i) {
            for (TrcItem kind : marks ? std::vector{tkLineto, tkMarkAt} : std::vector{tkLineto}) {
                item = chart->GetChartItem(idx++);
                EXPECT_EQ(item.ItemKind, kind) << "record " << i + 1;
                EXPECT_EQ(item.x, double(i + 1));
                EXPECT_FLOAT_EQ(item.y, values[i]);
                EXPECT_EQ(item.Color, color);
                EXPECT_EQ(item.Layer, layer);
                if (kind == tkMarkAt) {
                    EXPECT_EQ(item.Param3, 10);
                }
            }
        }
        return idx;
    }
};

TEST_F(TNoiseChartWindow, EachKindOnItsLayer) {
    // The chart as the layout sets it up.
    TCustomRChart* layout = Form53->RChart1;
    EXPECT_FALSE(layout->AutoRedraw());
    EXPECT_EQ(layout->GridStyle(), gsHorizDotLines);
    EXPECT_EQ(layout->GridColor(), clOlive);
    EXPECT_EQ(layout->GridDx(), 5);
    EXPECT_EQ(layout->LRim(), 55);
    EXPECT_EQ(layout->BRim(), 40); // room for the labels and the whole "Measure #" below
    EXPECT_EQ(layout->GridDy(), 50);
    EXPECT_EQ(layout->MouseAction(), maNone);
    EXPECT_EQ(layout->ChartColor(), clWhite);
    EXPECT_EQ(layout->GetCrossHair1()->Color(), clTeal);
    EXPECT_EQ(layout->GetCrossHair1()->Mode(), chBoth);
    EXPECT_TRUE(layout->Scale1X()->Visible());
    EXPECT_FALSE(layout->GetScalePropsY(2)->Visible());

    Plot();
    ASSERT_TRUE(Form53->isVisible());
    EXPECT_TRUE(Form53->ShowsMeasured);
    const std::vector<double> expected{12.4, 12.6, 12.5}, measured{10.5, 11.25, 9};
    TForm53* f = Form53;
    const TKind kinds[] = {
        {"expected", &TForm53::Button5, &TForm53::ShowsExpected, 2, expected, 255, "dB",
         "Measure #", " Sun Noise expected ", "Sun Noise expected"},
        {"sun flux",
         &TForm53::Button4,
         &TForm53::ShowsSunFlux,
         1,
         {1500, 2500, 2000},
         0,
         "kJy",
         nullptr,
         " Sun Flow ",
         "Sun Flow"},
        {"measured", &TForm53::Button6, &TForm53::ShowsMeasured, 3, measured, 255, "dB",
         "Measure #", " Sun Noise measured ", "Sun Noise measured"},
        {"delta",
         &TForm53::Button7,
         &TForm53::ShowsDelta,
         4,
         {1.9, 1.9, 1.9},
         255,
         "dB",
         "Measure #",
         " Delta ",
         "Delta"},
        {"expected vs measured", &TForm53::Button8, &TForm53::ShowsExpectedVsMeasured, 5, measured,
         255, nullptr, nullptr, " Sun noise expected vs. measured ", "Sun Noise expected"},
    };
    TCustomRChart* chart = f->RChart1;
    for (const TKind& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        const QString yCaption = chart->Scale1Y()->Caption();
        const QString xCaption = chart->Scale1X()->Caption();
        (f->*kind.Button)->Click();

        EXPECT_TRUE(f->*kind.Flag);
        EXPECT_EQ(FlagsSet(), 1);
        EXPECT_EQ(chart->ActiveLayer(), kind.Layer);
        for (int layer = 1; layer <= 5; ++layer)
            EXPECT_EQ(chart->GetLayerVisib(layer), layer == kind.Layer) << layer;
        EXPECT_EQ(chart->Scale1Y()->Caption(), kind.YCaption ? kind.YCaption : yCaption);
        EXPECT_EQ(chart->Scale1X()->Caption(), kind.XCaption ? kind.XCaption : xCaption);
        EXPECT_EQ(f->Edit2->Text(), kind.Title);
        EXPECT_EQ(f->Label6->Caption(), kind.Layer == 1 ? " kJy " : " dB ");
        EXPECT_TRUE(chart->AutoRedraw());
        EXPECT_EQ(f->Label13->Caption(), kind.Row1);
        EXPECT_EQ(f->Label15->Caption(), kind.Layer == 1 ? "kJy " : "dB ");
        EXPECT_TRUE(f->Edit9->isVisibleTo(f));
        EXPECT_EQ(f->Edit10->isVisibleTo(f), kind.Layer == 5);
        EXPECT_EQ(f->Label14->isVisibleTo(f), kind.Layer == 5);

        if (kind.Layer == 5) {
            // Marks of expected (fuchsia) and measured (red), then the measured and the
            // expected line, each in its own colour.
            ASSERT_EQ(chart->NumItems(), 6 + 4 + 4);
            for (int i = 0; i < 6; ++i) {
                const TrcChartItem mark = chart->GetChartItem(i);
                EXPECT_EQ(mark.ItemKind, tkMarkAt);
                EXPECT_EQ(mark.Param3, 10);
                EXPECT_EQ(mark.x, i % 3 + 1);
                EXPECT_FLOAT_EQ(mark.y, (i < 3 ? expected : measured)[i % 3]);
                EXPECT_EQ(mark.Color, i < 3 ? 16711935u : 255u);
            }
            const int next = ExpectPolyline(6, measured, 255, 5, false);
            ExpectPolyline(next, expected, 16711935, 5, false);
            EXPECT_EQ(f->Label14->Caption(), "Sun Noise measured");
            EXPECT_EQ(f->Label16->Caption(), "dB ");
        } else {
            ASSERT_EQ(chart->NumItems(), 1 + 2 * 3);
            ExpectPolyline(0, kind.Values, kind.Color, kind.Layer, true);
        }
        if (kind.Layer == 1) {
            EXPECT_EQ(chart->Scale1Y()->RangeLow(), 1500);
            EXPECT_EQ(chart->Scale1Y()->RangeHigh(), 2500);
            EXPECT_EQ(chart->GridDy(), 50);
            EXPECT_EQ(chart->LineWidth(), 1);
        } else {
            EXPECT_EQ(chart->GridDy(), 1);
            // Fitted to the records: across from record 1 to record 3.
            EXPECT_EQ(chart->GetScalePropsX(kind.Layer)->RangeLow(), 1);
            EXPECT_EQ(chart->GetScalePropsX(kind.Layer)->RangeHigh(), 3);
        }
        // The axes on screen (the first pair) are those of the plotted layer: records 1 to 3.
        EXPECT_EQ(chart->Scale1X()->RangeLow(), 1);
        EXPECT_EQ(chart->Scale1X()->RangeHigh(), 3);
        EXPECT_EQ(chart->Scale1Y()->RangeLow(), chart->GetScalePropsY(kind.Layer)->RangeLow());
        EXPECT_EQ(chart->Scale1Y()->RangeHigh(), chart->GetScalePropsY(kind.Layer)->RangeHigh());
        Grab(f, QStringLiteral("Form53-layer%1").arg(kind.Layer));
    }
}

TEST_F(TNoiseChartWindow, ReadoutOfTheRecordUnderTheMouse) {
    Plot();
    const QStringList empty(9, QString());
    MouseAt(2.7, 12.3456);
    EXPECT_EQ(Readout(), QStringList({"2", "2025-02-22", "12.35", "1296", "30.50", "150.00", "rain",
                                      "11.25", ""}));
    EXPECT_EQ(Form53->RChart1->GetCrossHair1()->PosX(), 2.7);
    EXPECT_EQ(Form53->RChart1->GetCrossHair1()->PosY(), 12.3456);

    MouseAt(0.5, 11);
    EXPECT_EQ(Readout(), empty);
    EXPECT_EQ(Form53->RChart1->GetCrossHair1()->PosX(), 0);
    EXPECT_EQ(Form53->RChart1->GetCrossHair1()->PosY(), 0);

    // Only records 1..3 answer: not the empty entry after the last, not outside the chart.
    for (auto [x, inChart] : {std::pair{4.2, true}, {3.999, false}}) {
        MouseAt(2, 10);
        ASSERT_EQ(Form53->Edit1->Text(), "2");
        MouseAt(x, 10, inChart);
        EXPECT_EQ(Readout(), empty) << x;
    }
    MouseAt(3.999, 10);
    EXPECT_EQ(Form53->Edit1->Text(), "3");

    // Expected against measured fills both rows.
    Form53->Button8->Click();
    MouseAt(1.2, 10);
    EXPECT_EQ(Readout().mid(7), QStringList({"12.40", "10.50"}));

    // Another kind empties the readout: no dB value stands beside the Sun flux labels.
    Form53->Button4->Click();
    EXPECT_EQ(Readout(), empty);
    EXPECT_EQ(Form53->RChart1->GetCrossHair1()->PosX(), 0);

    // Without a plot on screen the readout stays empty.
    Form53->Button9->Click();
    MouseAt(2.7, 12.3456);
    EXPECT_EQ(Readout(), empty);

    // A real mouse move over record 2 of the measured plot.
    Form53->Button6->Click();
    const QPoint pixel = PointerOver(3, 2.5, 10);
    const int px = pixel.x(), py = pixel.y();
    EXPECT_EQ(Form53->Edit1->Text(), "2");
    EXPECT_EQ(Form53->Edit8->Text(), "rain");
    // Crosshair 1 (on layer 1) is drawn where the pointer is.
    int cx = 0, cy = 0;
    Form53->RChart1->R2M(1, Form53->RChart1->GetCrossHair1()->PosX(),
                         Form53->RChart1->GetCrossHair1()->PosY(), cx, cy);
    EXPECT_NEAR(cx, px, 1);
    EXPECT_NEAR(cy, py, 1);
}

// The readout and crosshair 1 stand only while the pointer is over a record: the pointer leaving
// the chart empties them, and so does "Reset", which leaves no record on the chart.
TEST_F(TNoiseChartWindow, ReadoutEmptiedWhenThePointerIsOverNoRecord) {
    Plot();
    TCustomRChart* chart = Form53->RChart1;
    const QStringList empty(9, QString());
    const auto expectParked = [chart] {
        EXPECT_EQ(chart->GetCrossHair1()->PosX(), 0);
        EXPECT_EQ(chart->GetCrossHair1()->PosY(), 0);
    };

    PointerOver(3, 2.5, 10);
    ASSERT_EQ(Form53->Edit8->Text(), "rain");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(chart, &leave);
    EXPECT_EQ(Readout(), empty);
    expectParked();

    PointerOver(3, 1.5, 10);
    ASSERT_EQ(Form53->Edit8->Text(), "clear sky");
    Grab(Form53, "Form53-readout");
    Form53->Button9->Click();
    EXPECT_EQ(Readout(), empty);
    expectParked();
    Grab(Form53, "Form53-after-reset");
}

// "Reset" shows the chart drawn anew: empty, without the plot's axis captions ("dB",
// "Measure #"), its tick labels or the unit label, as a fresh paint of it shows it.
TEST_F(TNoiseChartWindow, ResetShowsTheChartWithoutThePlotsCaptions) {
    Plot();
    TCustomRChart* chart = Form53->RChart1;
    Form53->Button6->Click();
    ASSERT_EQ(chart->Scale1Y()->Caption(), "dB");
    ASSERT_FALSE(Form53->Label6->Caption().isEmpty());
    const QImage plotted = chart->grab().toImage();

    Form53->Button9->Click();
    EXPECT_EQ(chart->Scale1Y()->Caption(), "");
    EXPECT_EQ(chart->Scale1X()->Caption(), "");
    EXPECT_EQ(Form53->Label6->Caption(), "");
    const QImage shown = chart->grab().toImage();
    Grab(Form53, "Form53-reset-empty");
    chart->Repaint();
    EXPECT_EQ(shown, chart->grab().toImage()) << "the chart shows a picture from before Reset";
    EXPECT_NE(shown, plotted);
}

// One record: a mark on distinct vertical ticks, one unit about its value on every kind.
TEST_F(TNoiseChartWindow, OneRecordGetsARangeAboutItsValue) {
    WriteDatabase({Record(1, "1.5e+06", "12.4", "10.5", "clear sky")});
    Plot();
    TCustomRChart* chart = Form53->RChart1;
    const struct {
        TButton* TForm53::*Button;
        double Value;
    } kinds[] = {{&TForm53::Button4, 1500},
                 {&TForm53::Button5, 12.4},
                 {&TForm53::Button6, 10.5},
                 {&TForm53::Button7, 1.9}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.Value);
        (Form53->*kind.Button)->Click();
        EXPECT_NEAR(chart->Scale1Y()->RangeLow(), kind.Value - 1, 1e-5);
        EXPECT_NEAR(chart->Scale1Y()->RangeHigh(), kind.Value + 1, 1e-5);
        EXPECT_EQ(chart->Scale1X()->RangeLow(), 0);
        EXPECT_EQ(chart->Scale1X()->RangeHigh(), 2);
    }
    Form53->Button6->Click();
    Grab(Form53, "Form53-one-record");
}

// "-" three times (two steps), then "Reset": every step draws the axes, labels and points in
// place, the chart's texts (tick labels, "dB", "Measure #") and its margins scale with the other
// controls and their fonts, and the window comes back to the size and the picture of step 0.
// (The offscreen screen, 800 x 600, is narrower than the window of step 0, so "+" is not
// taken there: the framed tests take it on a screen that holds the larger window.)
TEST_F(TNoiseChartWindow, SizeStepsKeepTheChartWhole) {
    Plot();
    TForm53* f = Form53;
    TCustomRChart* chart = f->RChart1;
    f->Button5->Click();
    const QSize size = f->size();
    const QImage start = chart->grab().toImage();
    Grab(f, "Form53-step0");
    // The pixel heights the axes draw their labels and captions with, the margins that hold
    // them and the captions' places.
    const auto chartLengths = [chart] {
        return std::vector<int>{chart->ScaleX(1)->Font()->Height(),
                                chart->ScaleY(1)->Font()->Height(),
                                chart->LRim(),
                                chart->RRim(),
                                chart->TRim(),
                                chart->BRim(),
                                chart->Scale1X()->CaptionPosY(),
                                chart->Scale1Y()->CaptionPosY()};
    };
    const std::vector<int> startLengths = chartLengths();
    const double buttonFont = f->Button5->font().pointSizeF();
    for (int press = 1; press <= 3; ++press) {
        f->Button3->Click();
        f->Button5->Click();
        const double scale = std::pow(75 / 100.0, std::min(press, 2));
        EXPECT_NEAR(f->Button5->font().pointSizeF(), buttonFont * scale, 1e-9) << press;
        for (std::size_t k = 0; k < startLengths.size(); ++k)
            EXPECT_EQ(chartLengths()[k], std::lround(startLengths[k] * scale)) << press << " " << k;
        // The axis controls stay in place at the data area.
        int px = 0, py = 0;
        chart->R2M(2, 2, 12.6, px, py);
        int sx = 0, sy = 0;
        chart->R2M(1, 2, 12.6, sx, sy);
        EXPECT_EQ(QPoint(px, py), QPoint(sx, sy)) << press;
        Grab(f, QStringLiteral("Form53-minus%1").arg(press));
    }
    EXPECT_EQ(f->SizeStep, 2);
    f->Button9->Click();
    f->Button5->Click();
    EXPECT_EQ(chartLengths(), startLengths);
    EXPECT_EQ(f->size(), size);
    EXPECT_EQ(chart->grab().toImage(), start);
    Grab(f, "Form53-reset");
}

TEST_F(TNoiseChartWindow, SizeStepsResetCloseAndActivation) {
    Plot();
    TForm53* f = Form53;
    const QRect window = f->geometry(), chart = f->RChart1->geometry(),
                button = f->Button8->geometry();
    // The offscreen screen is narrower than the window: "+" is not taken.
    ASSERT_LT(f->screen()->availableGeometry().width(), window.width());
    for (int press = 0; press < 3; ++press)
        f->Button2->Click();
    EXPECT_EQ(f->SizeStep, 0);
    EXPECT_EQ(f->geometry(), window);
    for (int press = 0; press < 3; ++press)
        f->Button3->Click();
    EXPECT_EQ(f->SizeStep, 2);
    EXPECT_EQ(f->width(), std::lround(window.width() * 9 / 16.0)); // (75/100)^2
    f->Button9->Click();
    EXPECT_EQ(f->SizeStep, 0);
    EXPECT_EQ(f->geometry().size(), window.size());
    EXPECT_EQ(f->RChart1->geometry(), chart);
    EXPECT_EQ(f->Button8->geometry(), button);
    EXPECT_EQ(FlagsSet(), 0);
    EXPECT_EQ(f->RChart1->NumItems(), 0);
    EXPECT_EQ(f->Edit2->Text(), "");
    for (int press = 0; press < 3; ++press)
        f->Button3->Click();
    EXPECT_EQ(f->SizeStep, 2);
    Plot(); // restores the size too
    EXPECT_EQ(f->SizeStep, 0);
    EXPECT_EQ(f->geometry().size(), window.size());

    // Activation: readout on; the plot on screen keeps its axis over records 1 to 3, and
    // without a plot the first horizontal axis spans 0 .. RecordCount.
    CrossHairReadoutOn = false;
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(f, &activate);
    EXPECT_TRUE(CrossHairReadoutOn);
    EXPECT_EQ(f->RChart1->Scale1X()->RangeLow(), 1);
    EXPECT_EQ(f->RChart1->Scale1X()->RangeHigh(), 3);
    f->Button9->Click();
    QCoreApplication::sendEvent(f, &activate);
    EXPECT_EQ(f->RChart1->Scale1X()->RangeLow(), 0);
    EXPECT_EQ(f->RChart1->Scale1X()->RangeHigh(), 4);

    f->Button7->Click();
    ASSERT_FALSE(f->RChart1->Scale1Y()->Caption().isEmpty());
    f->Button1->Click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->RChart1->Scale1Y()->Caption(), "");
    EXPECT_EQ(f->RChart1->Scale1X()->Caption(), "");
    EXPECT_EQ(f->Label6->Caption(), "");
    EXPECT_EQ(f->RChart1->NumItems(), 0);
    EXPECT_EQ(FlagsSet(), 0);
}

TEST_F(TNoiseChartWindow, PlotFromTheSunNoiseWindow) {
    // Without a database only the message.
    QFile::remove(WorkFile("NoiseMeasurements.txt"));
    Plot();
    EXPECT_EQ(Dialogs.Texts(), QStringList({kDatabaseMissing}));
    EXPECT_FALSE(Form53->isVisible());

    // A database without records: the window opens, nothing is drawn, nothing reads out.
    WriteFile("NoiseMeasurements.txt", "");
    Dialogs.Reset();
    Plot();
    EXPECT_EQ(Dialogs.Texts(), QStringList());
    EXPECT_TRUE(Form53->isVisible());
    EXPECT_EQ(Form53->RChart1->NumItems(), 0);
    MouseAt(1.5, 10);
    EXPECT_EQ(Form53->Edit1->Text(), "");

    // After a row deletion answered Yes the kind on screen is drawn again, one record fewer.
    WriteDatabase({Record(1, "1.5e+06", "12.4", "10.5", "clear sky"),
                   Record(2, "2.5e+06", "12.6", "11.25", "rain"),
                   Record(3, "2e+06", "12.5", "9", "wind")});
    Plot();
    Form53->Button4->Click();
    ASSERT_EQ(Form53->RChart1->NumItems(), 7);
    Form35->Edit6->SetText("2");
    Dialogs.QueueAnswer(mrYes);
    Form35->Button7->Click();
    EXPECT_TRUE(Form53->ShowsSunFlux);
    EXPECT_EQ(FlagsSet(), 1);
    ASSERT_EQ(Form53->RChart1->NumItems(), 5);
    ExpectPolyline(0, {1500, 2000}, 0, 1, true);
    // Nothing was written back by the chart: the database holds the two records.
    EXPECT_EQ(ReadFile("NoiseMeasurements.txt").count('\n'), 22);
}
