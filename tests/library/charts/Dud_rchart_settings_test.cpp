// The chart's settings objects: axis settings, joint layers and background image.

#include "Dud_rchart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Axis settings that count their change notifications.
struct TCountedProps {
    TScalePropsHoriz Props;
    int Changes = 0;
    TCountedProps() {
        Props.OnChange = [this](TObject*) { ++Changes; };
    }
};

} // namespace

TEST(ScaleProps, DecPlacesAreClampedTo12AndMinus3) {
    TScalePropsHoriz p;
    for (auto [given, stored] : {std::pair{20, 12}, {-7, -3}, {5, 5}}) {
        p.SetDecPlaces(given);
        EXPECT_EQ(p.DecPlaces(), stored) << given;
    }
}

TEST(ScaleProps, ARangeEndTooNearTheOtherMovesTheOtherEnd) {
    TScalePropsHoriz p; // 0..1, MinRange 1e-10
    p.SetRangeLow(1);
    EXPECT_EQ(p.RangeLow(), 1);
    EXPECT_EQ(p.RangeHigh(), 1 + 1e-10);

    TScalePropsVert q;
    q.SetRangeHigh(0);
    EXPECT_EQ(q.RangeHigh(), 0);
    EXPECT_EQ(q.RangeLow(), -1e-10);
}

TEST(ScaleProps, ALogarithmicAxisKeepsItsRangeForEndsBelow1e100ButStillReports) {
    TCountedProps c;
    c.Props.SetRangeLow(1);
    c.Props.SetRangeHigh(100);
    c.Props.SetLoaded();
    c.Props.SetLogAx(true);
    ASSERT_TRUE(c.Props.Logarithmic());
    c.Changes = 0;
    c.Props.SetRangeLow(0);
    c.Props.SetRangeHigh(-5);
    EXPECT_EQ(c.Props.RangeLow(), 1);
    EXPECT_EQ(c.Props.RangeHigh(), 100);
    EXPECT_EQ(c.Changes, 2);
}

TEST(ScaleProps, MinRangeWidensATooSmallSpanAboutItsCentreAndOtherwiseOnlyStores) {
    TCountedProps c; // 0..1
    c.Props.SetMinRngDiff(0.5);
    EXPECT_EQ(c.Props.MinRange(), 0.5);
    EXPECT_EQ(c.Changes, 0);
    c.Props.SetMinRngDiff(10);
    EXPECT_EQ(c.Props.RangeLow(), -4.5);
    EXPECT_EQ(c.Props.RangeHigh(), 5.5);
    EXPECT_EQ(c.Changes, 1);
    // Not above 1e-100: ignored altogether.
    c.Props.SetMinRngDiff(0);
    c.Props.SetMinRngDiff(-3);
    EXPECT_EQ(c.Props.MinRange(), 10);
    EXPECT_EQ(c.Changes, 1);
}

TEST(ScaleProps, NonFiniteRangeEndsAndMinRangeAreIgnored) {
    TCountedProps c;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {nan, inf, -inf}) {
        c.Props.SetRangeLow(v);
        c.Props.SetRangeHigh(v);
        c.Props.SetMinRngDiff(v);
    }
    EXPECT_EQ(c.Props.RangeLow(), 0);
    EXPECT_EQ(c.Props.RangeHigh(), 1);
    EXPECT_EQ(c.Props.MinRange(), 1e-10);
    EXPECT_EQ(c.Changes, 0);
    // An end so large that MinRange would push the other end beyond the doubles.
    c.Props.SetMinRngDiff(1.5e308);
    c.Props.SetRangeLow(1.7e308);
    EXPECT_EQ(c.Props.RangeLow(), 0.5 - 0.75e308);
    EXPECT_EQ(c.Props.RangeHigh(), 0.5 + 0.75e308);
}

TEST(ScaleProps, LogarithmicIsAcceptedWhileLoadingAndCheckedAfterwards) {
    TScalePropsHoriz loading; // range 0..1, not yet loaded
    loading.SetLogAx(true);
    EXPECT_TRUE(loading.Logarithmic());

    TCountedProps loaded;
    loaded.Props.SetLoaded();
    loaded.Props.SetLogAx(true);
    EXPECT_FALSE(loaded.Props.Logarithmic());
    EXPECT_EQ(loaded.Changes, 1);

    loaded.Props.SetRangeLow(0.5);
    loaded.Props.SetLabelType(ftDateTime);
    loaded.Props.SetLogAx(true);
    EXPECT_FALSE(loaded.Props.Logarithmic());
    loaded.Props.SetLabelType(ftNum);
    loaded.Props.SetLogAx(true);
    EXPECT_TRUE(loaded.Props.Logarithmic());
}

TEST(ScaleProps, LabelTypeSetsDecimalsForTimeAndEndsLogarithmicForDateTime) {
    TScalePropsHoriz p;
    p.SetLogAx(true);
    p.SetLabelType(ftTime);
    EXPECT_EQ(p.DecPlaces(), 4);
    EXPECT_TRUE(p.Logarithmic());
    p.SetLabelType(ftDateTime);
    EXPECT_FALSE(p.Logarithmic());
}

TEST(ScaleProps, ScaleLocationSetsTheScaleType) {
    TScalePropsHoriz x;
    TScalePropsVert y;
    x.SetScaleLoc(slTop);
    EXPECT_EQ(x.ScaleType(), sctXB);
    x.SetScaleLoc(slBottom);
    EXPECT_EQ(x.ScaleType(), sctXT);
    y.SetScaleLoc(slRight);
    EXPECT_EQ(y.ScaleType(), sctYL);
    y.SetScaleLoc(slLeft);
    EXPECT_EQ(y.ScaleType(), sctYR);
}

TEST(ScaleProps, ScalePosIsKeptPerOrientation) {
    TScalePropsHoriz p;
    p.SetScaleType(sctXB);
    p.SetScalePos(30);
    p.SetScaleType(sctYL);
    EXPECT_EQ(p.ScalePos(), 0);
    p.SetScalePos(50);
    p.SetScaleType(sctXT);
    EXPECT_EQ(p.ScalePos(), 30);
    p.SetScaleType(sctYR);
    EXPECT_EQ(p.ScalePos(), 50);
}

TEST(ScaleProps, AssignCopiesSettingsAndTheOwnedObjectsKeepTheirHandlers) {
    TScalePropsHoriz source;
    source.SetCaption("MHz");
    source.SetRangeLow(-3);
    source.SetScaleLoc(slTop);
    source.SetScalePos(30);
    source.DateFormat()->SetDAteOrder(doYYMMDD);
    source.Font()->SetSize(14);
    int sourceChanges = 0;
    source.OnChange = [&](TObject*) { ++sourceChanges; };

    TScalePropsHoriz dest;
    int dateChanges = 0;
    dest.DateFormat()->OnChange = [&](TObject*) { ++dateChanges; };
    dest.Assign(&source);
    EXPECT_EQ(dest.Caption(), "MHz");
    EXPECT_EQ(dest.RangeLow(), -3);
    EXPECT_EQ(dest.ScaleLocation(), slTop);
    EXPECT_EQ(dest.ScaleType(), sctXB);
    EXPECT_EQ(dest.ScalePos(), 30);
    EXPECT_EQ(dest.DateFormat()->DateOrder(), doYYMMDD);
    EXPECT_EQ(dest.Font()->Size(), 14);
    EXPECT_EQ(sourceChanges, 0); // copying reports nothing

    dest.DateFormat()->SetTimeFormat(tfAMPM);
    EXPECT_EQ(dateChanges, 1);
    dest.SetCaption("x"); // the handler came with the copy
    EXPECT_EQ(sourceChanges, 1);

    TBakGndImg other;
    EXPECT_THROW(dest.Assign(&other), EConvertError);
}

TEST(ScaleProps, FontChangesAreReported) {
    TCountedProps c;
    c.Props.Font()->SetSize(12);
    EXPECT_EQ(c.Changes, 1);
    TFont bold;
    bold.SetStyle({fsBold});
    c.Props.SetScaleFont(&bold);
    EXPECT_TRUE(c.Props.Font()->Style().Contains(fsBold));
    EXPECT_EQ(c.Changes, 2);
}

// ---------------------------------------------------------------------------

TEST(JointLayers, RefusedJoinsRaiseTheirMessageAndChangeNothing) {
    TJointLayers j(nullptr);
    j.SetLxControlledBy(3, 2);
    const auto expectRaise = [&](int index, int value, const char* message) {
        try {
            j.SetLxControlledBy(index, value);
            ADD_FAILURE() << "no error for " << index << " -> " << value;
        } catch (const EDudRChartError& e) {
            EXPECT_STREQ(e.what(), message);
        }
        for (int i = 1; i <= MaxLayers; ++i) {
            EXPECT_EQ(j.LxControlledBy(i), i == 3 ? 2 : i) << i;
            EXPECT_EQ(j.LyControlledBy(i), i) << i;
        }
    };
    expectRaise(5, 17, "Destination layer 17 is out of range");
    expectRaise(5, 0, "Destination layer 0 is out of range");
    expectRaise(4, 3, "Destination layer 3 is already joined");
    expectRaise(2, 5, "Layer 2 is joined by other layers (3)");
    j.SetLxControlledBy(7, 2);
    try {
        j.SetLxControlledBy(2, 5);
        ADD_FAILURE();
    } catch (const EDudRChartError& e) {
        EXPECT_STREQ(e.what(), "Layer 2 is joined by other layers (3, 7)");
    }
}

TEST(JointLayers, AJoinReportsOnceAndJoiningItselfReportsNothing) {
    TJointLayers j(nullptr);
    int changes = 0;
    j.OnChange = [&](TObject*) { ++changes; };
    j.SetLyControlledBy(4, 1);
    EXPECT_EQ(j.LyControlledBy(4), 1);
    EXPECT_EQ(j.LxControlledBy(4), 4);
    EXPECT_EQ(changes, 1);
    j.SetLyControlledBy(4, 4);
    EXPECT_EQ(j.LyControlledBy(4), 4);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(j.LxControlledBy(0), 0);
}

TEST(BakGndImg, TheDirectoryIsDroppedUnlessThePathIsKept) {
    TBakGndImg b;
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    b.SetName("/data/sky/dish.bmp");
    EXPECT_EQ(b.Name(), "dish.bmp");
    b.SetIncldPath(true);
    b.SetName("/data/sky/dish.bmp");
    EXPECT_EQ(b.Name(), "/data/sky/dish.bmp");
    b.SetIncldPath(false);
    EXPECT_EQ(b.Name(), "dish.bmp");
    EXPECT_EQ(changes, 4);
}
