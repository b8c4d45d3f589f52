// The meter's model: dial geometry, the limit watch and its events, range and threshold
// rules, clamps, loading, conversions between values, angles and pixels, images and the
// mouse-move report.

#include "Dud_meter.h"

#include "MouseDrive.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Records the range events of a meter as "over", "normal" and "under".
struct TEventLog {
    std::vector<std::string> Events;
    explicit TEventLog(TMeter& m) {
        m.OnOverFlow = [this](TObject*) { Events.push_back("over"); };
        m.OnNormalRange = [this](TObject*) { Events.push_back("normal"); };
        m.OnUnderFlow = [this](TObject*) { Events.push_back("under"); };
    }
    std::vector<std::string> Take() { return std::exchange(Events, {}); }
};

using Events = std::vector<std::string>;

// The fill of a lamp's inside as the meter last painted it.
TColor LampFill(TMeter& m, bool high) {
    const int x = high ? m.Width() - m.RimSide() - 13 : m.RimSide() + 13;
    return QRgbToColor(m.Picture().Image().pixel(x, m.RimTop() + 13));
}

TEST(MeterGeometry, LayoutsOfTheDefaultSize) {
    struct Case {
        TMeterLayout Layout;
        double R;
        int CY;
        double MinAngle, MaxAngle;
        const char* Why;
    } cases[] = {
        {mlCirc90, 175, 191, 135, 225, "height bounds R: min(175, 130.5 x 1.414)"},
        {mlCirc120, 130.5 * 1.1547, 191, 120, 240, "width bounds R, exact half of 297"},
        {mlCirc180, 130, 191, 90, 270, "W div 2 - 18"},
        {mlCirc270, 175 / 1.7071, 119, 45, 315, "CY = round(16 + R)"},
        {mlCirc300, 175 / 1.866, 110, 30, 330, ""},
        {mlCirc360, 87.5, 104, 0, 360, "CY 103.5 rounds to the even 104"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        TMeter m;
        m.SetMeterLayout(c.Layout);
        EXPECT_EQ(m.OriginX(), 148);
        EXPECT_DOUBLE_EQ(m.ScaleRadius(), c.R);
        EXPECT_EQ(m.OriginY(), c.CY);
        EXPECT_DOUBLE_EQ(m.CalcNeedleAngle(0), c.MinAngle);
        EXPECT_DOUBLE_EQ(m.CalcNeedleAngle(1), c.MaxAngle);
        EXPECT_DOUBLE_EQ(m.CalcNeedleAngle(0.5), 180);
    }
}

TEST(MeterGeometry, RecomputedBySizeLayoutAndRims) {
    TMeter m;
    EXPECT_EQ(m.Width(), 297);
    EXPECT_EQ(m.Height(), 209);
    m.SetBounds(0, 0, 400, 300);
    EXPECT_EQ(m.OriginX(), 200);
    EXPECT_DOUBLE_EQ(m.ScaleRadius(), 182 * 1.414);
    EXPECT_EQ(m.OriginY(), 282);
    m.SetRimBottom(30);
    EXPECT_EQ(m.OriginY(), 262);
    EXPECT_DOUBLE_EQ(m.ScaleRadius(), 246);
    m.SetRimTop(100);
    EXPECT_DOUBLE_EQ(m.ScaleRadius(), 154);
    m.SetRimSide(150);
    EXPECT_DOUBLE_EQ(m.ScaleRadius(), 42 * 1.414);
    m.SetMeterLayout(mlCirc180);
    EXPECT_DOUBLE_EQ(m.ScaleRadius(), 42);
    // A size from outside SetBounds (a layout, a form) counts too.
    m.show();
    m.resize(200, 300);
    QApplication::processEvents();
    EXPECT_EQ(m.OriginX(), 100);
}

TEST(MeterGeometry, TooSmallForItsRimsKeepsWorking) {
    TMeter m;
    TEventLog log(m);
    m.SetBounds(0, 0, 30, 30);
    EXPECT_LE(m.ScaleRadius(), 0);
    m.SetValue(0.7);
    m.SetCaption(QStringLiteral("mV"));
    EXPECT_EQ(log.Take(), (Events{"normal"}));
    double v = -1;
    m.ConvertPixelToValue(5, 5, v);
    int x = 0, y = 0;
    m.ConvertToPixelCoords(0.5, 100, x, y);
    EXPECT_EQ(x, m.OriginX());
    // Rims at the integer limits: a positive radius far off the picture, drawn without overflow.
    m.SetBounds(0, 0, 297, 209);
    m.SetMeterLayout(mlCirc360);
    m.SetRimTop(std::numeric_limits<int>::max());
    m.SetRimSide(std::numeric_limits<int>::min());
    m.SetRimBottom(std::numeric_limits<int>::min());
    EXPECT_GT(m.ScaleRadius(), 0);
    m.SetScaleBkVisible(true);
    m.SetValue(0.2);
}

TEST(MeterLimitWatch, EventsAndLampsOfTheDefaultMeter) {
    TMeter m;
    TEventLog log(m);
    m.SetValue(0.5);
    EXPECT_EQ(log.Take(), (Events{"normal"}));
    EXPECT_EQ(LampFill(m, true), clGray);
    EXPECT_EQ(LampFill(m, false), clGray);
    m.SetValue(1);
    EXPECT_EQ(log.Take(), (Events{"over"}));
    EXPECT_EQ(LampFill(m, true), clRed);
    EXPECT_EQ(LampFill(m, false), clGray);
    m.SetValue(0);
    EXPECT_EQ(log.Take(), (Events{"under"}));
    EXPECT_EQ(LampFill(m, true), clGray);
    EXPECT_EQ(LampFill(m, false), clRed);
    m.SetValue(0); // the same value: nothing
    EXPECT_EQ(log.Take(), Events{});
    // 5 is clamped to 1 and fires; 5 again is compared with the stored 1 and fires again.
    m.SetValue(5);
    EXPECT_EQ(m.Value(), 1);
    m.SetValue(5);
    EXPECT_EQ(log.Take(), (Events{"over", "over"}));
    m.SetValue(-3);
    EXPECT_EQ(m.Value(), 0);
    EXPECT_EQ(log.Take(), (Events{"under"}));
    // A value that is no number is ignored.
    m.SetValue(std::nan(""));
    EXPECT_EQ(m.Value(), 0);
    EXPECT_EQ(log.Take(), Events{});
}

TEST(MeterLimitWatch, NeedleVisibilityGatesTheEvents) {
    TMeter m;
    TEventLog log(m);
    m.SetValue(1);
    ASSERT_EQ(LampFill(m, true), clRed);
    // Secondary needle hidden: the value is stored, both flags cleared, nothing repainted.
    m.SetValueSec(0.3);
    EXPECT_EQ(m.ValueSec(), 0.3);
    EXPECT_EQ(log.Take(), (Events{"over"}));
    EXPECT_EQ(LampFill(m, true), clRed) << "no repaint yet";
    m.Repaint();
    EXPECT_EQ(LampFill(m, true), clGray);
    // Shown, it fires like the primary one.
    m.NeedleLayoutSec()->SetVisible(true);
    m.SetValueSec(0);
    EXPECT_EQ(log.Take(), (Events{"under"}));
    EXPECT_EQ(LampFill(m, false), clRed);
    // Primary needle not in use: no event, both lamps dark.
    m.NeedleLayout()->SetVisible(false);
    m.SetValue(0.2);
    m.SetValue(1);
    EXPECT_EQ(m.Value(), 1);
    EXPECT_EQ(log.Take(), Events{});
    EXPECT_EQ(LampFill(m, true), clGray);
    EXPECT_EQ(LampFill(m, false), clGray);
}

TEST(MeterLimitWatch, ThresholdSettersTestThePrimaryValueOnly) {
    TMeter m;
    TEventLog log(m);
    m.SetValue(0.5);
    log.Take();
    m.SetThresholdHigh(0.4); // 0.5 >= 0.4
    EXPECT_EQ(log.Take(), (Events{"over"}));
    EXPECT_EQ(LampFill(m, true), clRed);
    m.SetThresholdLow(0.45); // below the value: the low lamp stays dark, the high one lit
    EXPECT_EQ(m.ThresholdHigh(), 0.45) << "pushed up";
    EXPECT_EQ(log.Take(), Events{});
    EXPECT_EQ(LampFill(m, true), clRed);
    m.SetThresholdLow(0.8);
    EXPECT_EQ(m.ThresholdHigh(), 0.8);
    EXPECT_EQ(log.Take(), (Events{"under"}));
    EXPECT_EQ(LampFill(m, false), clRed);
    EXPECT_EQ(LampFill(m, true), clRed) << "the high flag is left alone";
    m.SetThresholdHigh(0.1);
    EXPECT_EQ(m.ThresholdLow(), 0.1) << "pushed down";
    m.SetThresholdHigh(7);
    EXPECT_EQ(m.ThresholdHigh(), 1) << "clamped to Max";
    EXPECT_EQ(LampFill(m, true), clGray);
    // The secondary value does not take part.
    m.NeedleLayoutSec()->SetVisible(true);
    m.SetValueSec(1);
    log.Take();
    m.SetThresholdHigh(0.9);
    EXPECT_EQ(log.Take(), Events{});
}

TEST(MeterRange, EndsMoveTheOtherEndValuesAndThresholds) {
    TMeter m;
    TEventLog log(m);
    m.SetMeterMinValue(2);
    EXPECT_EQ(m.MeterMaxValue(), 3);
    EXPECT_EQ(m.Value(), 2);
    EXPECT_EQ(m.ValueSec(), 2);
    EXPECT_EQ(m.ThresholdLow(), 2);
    EXPECT_EQ(m.ThresholdHigh(), 2);
    m.SetMeterMaxValue(1.5);
    EXPECT_EQ(m.MeterMinValue(), 0.5);
    EXPECT_EQ(m.Value(), 1.5);
    EXPECT_EQ(m.ThresholdLow(), 1.5);
    EXPECT_EQ(log.Take(), Events{}) << "range changes fire no event";

    TMeter lg;
    lg.SetMeterMinValue(1);
    lg.SetMeterMaxValue(10);
    lg.SetLogarithmic(true);
    ASSERT_TRUE(lg.Logarithmic());
    lg.SetMeterMaxValue(0.5);
    EXPECT_EQ(lg.MeterMinValue(), 0.05) << "0.5 - 1 is not positive";
    lg.SetMeterMinValue(1e-101);
    lg.SetMeterMaxValue(0);
    lg.SetThresholdLow(1e-200);
    EXPECT_EQ(lg.MeterMinValue(), 0.05) << "logarithmic ends below 1e-100 are ignored";
    EXPECT_EQ(lg.MeterMaxValue(), 0.5);
    EXPECT_EQ(lg.ThresholdLow(), 0.5);

    TMeter lin;
    lin.SetLogarithmic(true);
    EXPECT_FALSE(lin.Logarithmic()) << "0..1 cannot be logarithmic";
    lin.SetMeterMaxValue(std::numeric_limits<double>::infinity());
    lin.SetMeterMinValue(std::nan(""));
    EXPECT_EQ(lin.MeterMinValue(), 0);
    EXPECT_EQ(lin.MeterMaxValue(), 1);
}

TEST(MeterSettings, Clamps) {
    TMeter m;
    m.SetMeterNrTicks(1);
    EXPECT_EQ(m.MeterNrTicks(), 2);
    m.SetMeterNrTicks(30);
    EXPECT_EQ(m.MeterNrTicks(), 21);
    m.SetMeterDecPlaces(-1);
    EXPECT_EQ(m.MeterDecPlaces(), 0);
    m.SetMeterDecPlaces(7);
    EXPECT_EQ(m.MeterDecPlaces(), 4);
    m.NeedleLayout()->SetPercentNeedleLength(150);
    EXPECT_EQ(m.NeedleLayout()->PercentNeedleLength(), 100);
    m.NeedleLayout()->SetHeadAngle(200);
    EXPECT_EQ(m.NeedleLayout()->HeadAngle(), 180);
    m.NeedleLayout()->SetHeadAngle(-5);
    EXPECT_EQ(m.NeedleLayout()->HeadAngle(), 0);
    m.SetScaleBkWidth(-3);
    EXPECT_EQ(m.ScaleBkWidth(), 0);
    m.SetScaleBkWidth(250);
    EXPECT_EQ(m.ScaleBkWidth(), 100);
    m.SetColorScheme(csSystem);
    m.SetColorScheme(csBWG);
    EXPECT_EQ(m.ColorScheme(), csBWG);
}

TEST(MeterSettings, NeedleLayoutsCopyEverySettingButTheHandler) {
    TMeter m;
    int repaints = 0;
    TNeedleLayout source;
    source.SetColorBody(clYellow);
    source.SetHeadSize(12);
    source.SetThickness(4);
    source.SetPercentNeedleLength(80);
    source.SetHeadAngle(40);
    source.SetHeadMidLeng(9);
    source.SetShadowDx(2);
    source.SetShadowDy(3);
    source.SetShadowColor(clBlue);
    source.SetVisible(true);
    source.OnChange = [&](TObject*) { ++repaints; };
    m.SetNeedleLayoutSec(source);
    const TNeedleLayout* own = m.NeedleLayoutSec();
    EXPECT_EQ(own->ColorBody(), clYellow);
    EXPECT_EQ(own->ColorOutline(), clBlack);
    EXPECT_EQ(own->HeadSize(), 12);
    EXPECT_EQ(own->Thickness(), 4);
    EXPECT_EQ(own->PercentNeedleLength(), 80);
    EXPECT_EQ(own->HeadAngle(), 40);
    EXPECT_EQ(own->HeadMidLeng(), 9);
    EXPECT_EQ(own->ShadowDx(), 2);
    EXPECT_EQ(own->ShadowDy(), 3);
    EXPECT_EQ(own->ShadowColor(), clBlue);
    EXPECT_TRUE(own->Visible());
    EXPECT_TRUE(own->OnChange) << "the meter's own handler stays";
    EXPECT_EQ(repaints, 0);
}

TEST(MeterLoading, ValuesStoredUncheckedAndValueClampedAtTheEnd) {
    TMeter m;
    TEventLog log(m);
    m.BeginLoading();
    m.SetMeterMinValue(10);
    m.SetMeterMaxValue(20);
    m.SetValue(50);
    m.SetValueSec(-4);
    m.SetThresholdLow(5);
    m.SetThresholdHigh(30);
    m.SetLogarithmic(true);
    EXPECT_EQ(m.MeterMaxValue(), 20);
    EXPECT_EQ(m.Value(), 50);
    m.Loaded();
    EXPECT_EQ(m.Value(), 20);
    EXPECT_EQ(m.ValueSec(), -4);
    EXPECT_EQ(m.ThresholdLow(), 5);
    EXPECT_EQ(m.ThresholdHigh(), 30);
    EXPECT_TRUE(m.Logarithmic());
    EXPECT_EQ(log.Take(), Events{});
}

TEST(MeterLoading, EqualRangeEndsFromASettingsFilePaintWithoutHanging) {
    TMeter m;
    m.BeginLoading();
    m.SetMeterMinValue(3);
    m.SetMeterMaxValue(3);
    m.SetValue(3);
    m.Loaded();
    EXPECT_EQ(m.Value(), 3);
    m.SetCaption(QStringLiteral("V")); // paints again
}

TEST(MeterConversions, PixelsAndValues) {
    TMeter m;
    double v = -1;
    // Straight above the pivot: the middle; the pivot itself counts as above.
    EXPECT_TRUE(m.ConvertPixelToValue(m.OriginX(), 20, v));
    EXPECT_DOUBLE_EQ(v, 0.5);
    EXPECT_TRUE(m.ConvertPixelToValue(m.OriginX(), m.OriginY(), v));
    EXPECT_DOUBLE_EQ(v, 0.5);
    // Straight below: outside a 90-degree dial.
    EXPECT_FALSE(m.ConvertPixelToValue(m.OriginX(), m.OriginY() + 5, v));
    EXPECT_EQ(v, 0);
    // Just inside and just outside the Min and Max directions (45 degrees off up).
    EXPECT_TRUE(m.ConvertPixelToValue(m.OriginX() - 49, m.OriginY() - 50, v));
    EXPECT_NEAR(v, 0, 0.01);
    EXPECT_FALSE(m.ConvertPixelToValue(m.OriginX() - 50, m.OriginY() - 49, v));
    EXPECT_TRUE(m.ConvertPixelToValue(m.OriginX() + 49, m.OriginY() - 50, v));
    EXPECT_NEAR(v, 1, 0.01);
    EXPECT_FALSE(m.ConvertPixelToValue(m.OriginX() + 50, m.OriginY() - 49, v));
    int x = 0, y = 0;
    m.ConvertToPixelCoords(0.5, 100, x, y);
    EXPECT_EQ(x, 148);
    EXPECT_EQ(y, 191 - 175);
    m.ConvertToPixelCoords(7, 50, x, y); // clamped to Max: 45 degrees right of up
    EXPECT_EQ(x, 148 + 62);
    EXPECT_EQ(y, 191 - 62);

    // Logarithmic: the middle direction is the geometric middle.
    m.SetMeterMinValue(1);
    m.SetMeterMaxValue(100);
    m.SetLogarithmic(true);
    EXPECT_TRUE(m.ConvertPixelToValue(m.OriginX(), 0, v));
    EXPECT_NEAR(v, 10, 1e-9);
    EXPECT_DOUBLE_EQ(m.CalcNeedleAngle(10), 180);

    // A full circle: Min and Max both straight down; every pixel maps.
    m.SetMeterLayout(mlCirc360);
    EXPECT_TRUE(m.ConvertPixelToValue(m.OriginX(), m.OriginY() + 5, v));
    EXPECT_NEAR(v, 1, 1e-9) << "Min";
    EXPECT_TRUE(m.ConvertPixelToValue(m.OriginX() - 5, m.OriginY(), v));
    EXPECT_NEAR(v, std::pow(10, 0.5), 1e-9) << "a quarter turn clockwise from down";
}

TEST(MeterMouse, MoveReportsWithinRangeAndValue) {
    TMeter m;
    std::vector<std::pair<bool, double>> seen;
    int plainMoves = 0;
    m.OnMouseMove = [&](QObject*, TShiftState, int, int) { ++plainMoves; };
    m.OnMouseMoveInMeter = [&](TObject* Sender, bool within, TShiftState, double value) {
        EXPECT_EQ(Sender, static_cast<TObject*>(&m));
        seen.emplace_back(within, value);
    };
    m.show();
    QApplication::processEvents();
    MoveWithoutButton(&m, QPoint(m.OriginX(), 30));
    MoveWithoutButton(&m, QPoint(m.OriginX(), m.OriginY() + 3));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].first);
    EXPECT_DOUBLE_EQ(seen[0].second, 0.5);
    EXPECT_FALSE(seen[1].first);
    EXPECT_EQ(seen[1].second, 0);
    EXPECT_EQ(plainMoves, 2);
}

TEST(MeterImages, MissingAndUnreadableFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath("bg.bmp");
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(good, "BMP"));
    const QString junk = dir.filePath("junk.bmp");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }

    TMeter m;
    m.SetBackGroundImg(good);
    EXPECT_EQ(m.BackGroundImg(), good);
    m.SetBackGroundImg(dir.filePath("none.bmp"));
    EXPECT_EQ(m.BackGroundImg(), QString());
    m.SetBackGroundImg(good);
    // An unreadable file raises the loader's error with the name already cleared.
    EXPECT_THROW(m.SetBackGroundImg(junk), EInvalidGraphic);
    EXPECT_EQ(m.BackGroundImg(), QString());

    m.SetAnchorImage(good);
    EXPECT_EQ(m.AnchorImage(), good);
    EXPECT_NO_THROW(m.SetAnchorImage(junk));
    EXPECT_EQ(m.AnchorImage(), QString());
    m.SetAnchorImage(good);
    m.SetAnchorImage(dir.filePath("none.bmp"));
    EXPECT_EQ(m.AnchorImage(), QString());

    // Loaded reloads both; a file gone meanwhile clears its name without an error.
    m.SetBackGroundImg(good);
    m.SetAnchorImage(good);
    m.BeginLoading();
    ASSERT_TRUE(QFile::remove(good));
    ASSERT_TRUE(QFile::copy(junk, good));
    EXPECT_NO_THROW(m.Loaded());
    EXPECT_EQ(m.BackGroundImg(), QString());
    EXPECT_EQ(m.AnchorImage(), QString());
}

} // namespace
