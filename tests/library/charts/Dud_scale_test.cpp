// The axis scale's settings, value-pixel transform, user texts and copying.

#include "Dud_scale.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ScaleSettings, NewScaleHasTheInitialSettings) {
    TScale scale;
    EXPECT_EQ(scale.Width(), 400);
    EXPECT_EQ(scale.Height(), 400);
    EXPECT_EQ(scale.RangeLow(), 0);
    EXPECT_EQ(scale.RangeHigh(), 100);
    EXPECT_EQ(scale.MinTicks(), 3);
    EXPECT_EQ(scale.DecPlaces(), -2);
    EXPECT_EQ(scale.ScaleType(), sctXB);
    EXPECT_EQ(scale.LabelType(), ftNum);
    EXPECT_EQ(scale.MarginLeft(), 20);
    EXPECT_EQ(scale.ColorBackGnd(), TColor(0xFF00000F));
    EXPECT_EQ(scale.FrameStyle(), fsLowered);
    EXPECT_TRUE(scale.ShortTicks());
    EXPECT_TRUE(scale.SuppressPaint());
    EXPECT_EQ(scale.NumTicks(), 0);
    EXPECT_EQ(scale.DateFormat()->DateSeparator(), QChar(u'-'));
    EXPECT_EQ(scale.DateFormat()->DateOrder(), doDDMMYY);
    EXPECT_EQ(scale.DateFormat()->YearLength(), ylYYYY);
    EXPECT_TRUE(scale.DateFormat()->MonthName());
}

TEST(ScaleSettings, RangeSettersKeepTheEndsApart) {
    TScale scale;
    scale.SetRangeLow(100);
    EXPECT_EQ(scale.RangeLow(), 100);
    EXPECT_EQ(scale.RangeHigh(), 101);

    scale.SetRange(0, 100);
    scale.SetRangeHigh(0);
    EXPECT_EQ(scale.RangeLow(), -1);
    EXPECT_EQ(scale.RangeHigh(), 0);

    scale.SetRange(5, 5);
    EXPECT_EQ(scale.RangeLow(), 5);
    EXPECT_EQ(scale.RangeHigh(), 6);

    scale.SetRange(10, -10); // reversed ranges are kept
    EXPECT_EQ(scale.RangeLow(), 10);
    EXPECT_EQ(scale.RangeHigh(), -10);
    EXPECT_EQ(scale.Center(), 0);
}

TEST(ScaleSettings, SettersClampToTheirRanges) {
    TScale scale;
    const struct { int Given, MinTicks; } ticks[] = {{1, 2}, {25, 10}, {0, 0}, {-4, 2}, {7, 7}};
    for (const auto& c : ticks) {
        scale.SetMinTicks(c.Given);
        EXPECT_EQ(scale.MinTicks(), c.MinTicks) << c.Given;
    }
    const struct { int Given, DecPlaces; } places[] = {{-7, -3}, {20, 12}, {-1, -1}};
    for (const auto& c : places) {
        scale.SetDecPlaces(c.Given);
        EXPECT_EQ(scale.DecPlaces(), c.DecPlaces) << c.Given;
    }
    scale.SetMarginLeft(-5);
    scale.SetMarginTop(-1);
    EXPECT_EQ(scale.MarginLeft(), 0);
    EXPECT_EQ(scale.MarginTop(), 0);

    scale.SetLabelType(ftTime);
    EXPECT_EQ(scale.DecPlaces(), 4);

    scale.SetColorScheme(csSystem);
    scale.SetColorScheme(csBWG);
    EXPECT_EQ(scale.ColorScheme(), csBWG);
}

TEST(ScaleSettings, LogarithmicIsRefusedOnANonPositiveRangeOnlyAfterLoading) {
    TScale loaded;
    loaded.Loaded();
    loaded.SetLogarithmic(true); // range 0..100
    EXPECT_FALSE(loaded.Logarithmic());
    loaded.SetRange(1, 1000);
    loaded.SetLabelType(ftDateTime);
    loaded.SetLogarithmic(true);
    EXPECT_FALSE(loaded.Logarithmic());
    loaded.SetLabelType(ftNum);
    loaded.SetLogarithmic(true);
    EXPECT_TRUE(loaded.Logarithmic());
    loaded.SetLabelType(ftDateTime); // switches it off again
    EXPECT_FALSE(loaded.Logarithmic());

    TScale loading;
    loading.BeginLoading();
    loading.SetLogarithmic(true);
    loading.Loaded();
    EXPECT_TRUE(loading.Logarithmic());
    // The linear transform of 0..100 stays (read back through exp) until the range becomes
    // positive.
    EXPECT_NEAR(std::log(loading.ConvertPixelToScale(20)), 0, 1e-12);
    EXPECT_NEAR(std::log(loading.ConvertPixelToScale(379)), 100, 1e-12);
    loading.SetRange(1, 1000);
    EXPECT_EQ(loading.ConvertToPixelCoords(10), 140);
}

TEST(ScaleTransform, MapsValuesToPixelsAndBack) {
    TScale scale; // 400 x 400, margins 20, 0..100, horizontal
    EXPECT_EQ(scale.ConvertToPixelCoords(0), 20);
    EXPECT_EQ(scale.ConvertToPixelCoords(100), 379);
    EXPECT_EQ(scale.ConvertToPixelCoords(50), 200); // 199.5, halves to even
    EXPECT_DOUBLE_EQ(scale.ConvertPixelToScale(379), 100);

    scale.SetScaleType(sctYL);
    EXPECT_EQ(scale.ConvertToPixelCoords(100), 20);
    EXPECT_EQ(scale.ConvertToPixelCoords(0), 379);

    scale.SetScaleType(sctXT);
    scale.SetRange(100, 0); // reversed: negative slope
    EXPECT_EQ(scale.ConvertToPixelCoords(100), 20);
    EXPECT_EQ(scale.ConvertToPixelCoords(0), 379);

    scale.SetRange(1, 1000);
    scale.SetLogarithmic(true);
    EXPECT_EQ(scale.ConvertToPixelCoords(10), 140);
    EXPECT_NEAR(scale.ConvertPixelToScale(140), 10, 0.1);
    EXPECT_EQ(scale.ConvertToPixelCoords(0), 0); // at or below 1e-100
    scale.SetRange(1000, 1);
    EXPECT_EQ(scale.ConvertToPixelCoords(0), 400);
    scale.SetLogarithmic(false);
    scale.SetRange(0, 100);
    EXPECT_EQ(scale.ConvertToPixelCoords(1e300), 2147483647);
    EXPECT_EQ(scale.ConvertToPixelCoords(-1e300), -2147483647);
}

TEST(ScaleTransform, FollowsTheSize) {
    TScale scale;
    scale.SetWidth(200);
    EXPECT_EQ(scale.ConvertToPixelCoords(100), 179);
    scale.resize(300, 400); // not through SetBounds
    scale.Repaint();
    EXPECT_EQ(scale.ConvertToPixelCoords(100), 279);
}

TEST(ScaleTransform, WithoutRoomEveryValueIsTheMiddle) {
    TScale scale;
    scale.SetBounds(0, 0, 30, 400);
    for (double v : {-1e9, 0.0, 50.0, 100.0, 1e9})
        EXPECT_EQ(scale.ConvertToPixelCoords(v), 15) << v;
    // The inverse has no slope to divide by: it answers the middle of the range.
    EXPECT_EQ(scale.ConvertPixelToScale(15), 50);
    EXPECT_EQ(scale.ConvertPixelToScale(0), 50);
}

TEST(ScaleTransform, HugeMarginsAndNonNumbersAreHarmless) {
    TScale scale;
    scale.SetMarginLeft(std::numeric_limits<int>::max());
    scale.SetMarginRight(std::numeric_limits<int>::max());
    EXPECT_EQ(scale.ConvertToPixelCoords(50), 200); // no room
    scale.SetMarginLeft(20);
    scale.SetMarginRight(20);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    scale.SetRange(nan, 1);
    EXPECT_EQ(scale.ConvertToPixelCoords(0.5), 200);
    scale.SetRange(0, std::numeric_limits<double>::infinity());
    EXPECT_EQ(scale.ConvertToPixelCoords(5), 20);
}

TEST(ScaleTexts, ExtractUserTextAndInscription) {
    const struct {
        const char* Text;
        int Index;
        const char* Part;
    } parts[] = {{"a|b|c", 2, "b"}, {"a|b|c", 1, "a"}, {"a|b|c", 3, "c"}, {"a|b|c", 4, "c"},
                 {"a|b|c", 0, ""},  {"a|b|", 3, ""},   {"a|b|", 9, ""},   {"", 1, ""},
                 {"abc", 2, "abc"}, {"|x", 1, ""}};
    for (const auto& c : parts)
        EXPECT_EQ(ExtractUserText(c.Text, c.Index), QString(c.Part)) << c.Text << " " << c.Index;

    EXPECT_EQ(AddScaleInscription("", "x&y"), "");
    EXPECT_EQ(AddScaleInscription("3", "x&y&z"), "x3y&z");
    EXPECT_EQ(AddScaleInscription("25", QString::fromUtf8("&°C")), QString::fromUtf8("25°C"));
    EXPECT_EQ(AddScaleInscription("5", "t="), "t=5");
    EXPECT_EQ(AddScaleInscription("5", ""), "5");
}

TEST(ScaleTexts, NumberAndTimeLabels) {
    EXPECT_EQ(ScaleNumStr(1, -1, 4321.5), " 4.3E+03");
    EXPECT_EQ(ScaleNumStr(1, -1, -2e-5), "-2.0E-05");
    EXPECT_EQ(ScaleNumStr(1, -1, 1e150), "********");
    EXPECT_EQ(ScaleNumStr(1, -1, 1e-150), "********");
    EXPECT_EQ(ScaleNumStr(1, 2, 3.14159), "3.14");
    EXPECT_EQ(ScaleNumStr(6, 1, -2.5), "  -2.5");

    EXPECT_EQ(LinDecPlaces(3, 1, 0), 3);
    EXPECT_EQ(LinDecPlaces(-2, 2000000, 0), -1);
    EXPECT_EQ(LinDecPlaces(-3, 0.00005, 0), -1);
    EXPECT_EQ(LinDecPlaces(-2, 100, 0), 0);
    EXPECT_EQ(LinDecPlaces(-2, 1, 0), 2);
    EXPECT_EQ(LinDecPlaces(-2, 0.01, 0), 4); // 2 - Round(-1.84)
    EXPECT_EQ(LogDecPlaces(-3, 1e6, 1), -3);
    EXPECT_EQ(LogDecPlaces(-2, 1000, 1), 0);
    EXPECT_EQ(LogDecPlaces(-2, 0.01, 10), 3);
    EXPECT_EQ(LogDecPlaces(-2, 1e7, 1), -1);

    EXPECT_EQ(TimeTickStr(0, false), " 00:00:00");
    EXPECT_EQ(TimeTickStr(1200, false), " 00:20:00");
    EXPECT_EQ(TimeTickStr(0.2, true), " 00:00:00.200");
    EXPECT_EQ(TimeTickStr(-3725.5, true), "-01:02:05.500");
    EXPECT_EQ(TimeTickStr(100 * 3600.0, false), " 100:00:00");
    EXPECT_EQ(TimeTickStr(65536 * 3600.0 + 60, false), " 00:01:00"); // hours in 16 bits
    // A tick value a hair below a whole second keeps its second.
    EXPECT_EQ(TimeTickStr(0.9999999999, true), " 00:00:01.000");
    EXPECT_EQ(TimeTickStr(59.9999999999, false), " 00:01:00");
}

TEST(ScaleCopying, AssignCopiesSettingsButNotMouseStateFontOrBounds) {
    TScale source;
    source.SetRange(-5, 5);
    source.SetScaleType(sctYR);
    source.SetMinTicks(7);
    source.SetDecPlaces(3);
    source.SetCaption("volts");
    source.SetScaleInscript("&V");
    source.SetUserTickText("a|b");
    source.SetMarginTop(3);
    source.SetColorScheme(csSystem);
    source.SetIsHelperComponent(true);
    source.SetForeignCanvasPosX(12);
    source.SetMouseAction(maPan);
    source.DateFormat()->SetDateSeparator(u'/');
    source.Font()->SetHeight(30);
    source.SetBounds(0, 0, 300, 200);
    source.OnScaleTickDrawn = [](TObject*, TCanvas*, TScaleType, double, int, int) {};
    source.OnZoomPan = [](TObject*) {};
    source.SetSuppressPaint(true);
    source.ForcePaint(); // records ticks
    ASSERT_GT(source.NumTicks(), 0);

    TScale dest;
    int destChanges = 0;
    dest.Assign(&source);
    dest.DateFormat()->OnChange = [&, own = dest.DateFormat()->OnChange](TObject* s) {
        ++destChanges;
        own(s);
    };
    EXPECT_EQ(dest.RangeLow(), -5);
    EXPECT_EQ(dest.ScaleType(), sctYR);
    EXPECT_EQ(dest.MinTicks(), 7);
    EXPECT_EQ(dest.DecPlaces(), 3);
    EXPECT_EQ(dest.Caption(), "volts");
    EXPECT_EQ(dest.ScaleInscript(), "&V");
    EXPECT_EQ(dest.UserTickText(), "a|b");
    EXPECT_EQ(dest.MarginTop(), 3);
    EXPECT_EQ(dest.ColorScheme(), csSystem);
    EXPECT_TRUE(dest.IsHelperComponent());
    EXPECT_EQ(dest.ForeignCanvasPosX(), 12);
    EXPECT_EQ(dest.DateFormat()->DateSeparator(), QChar(u'/'));
    EXPECT_EQ(dest.NumTicks(), source.NumTicks());
    for (int i = 1; i <= source.NumTicks(); ++i)
        EXPECT_EQ(dest.TickPos(i), source.TickPos(i));
    // The transform came along although the bounds did not.
    EXPECT_EQ(dest.ConvertToPixelCoords(5), source.ConvertToPixelCoords(5));
    EXPECT_TRUE(dest.OnScaleTickDrawn != nullptr);
    EXPECT_EQ(dest.MouseAction(), maNone);
    EXPECT_TRUE(dest.OnZoomPan == nullptr);
    EXPECT_EQ(dest.Font()->Height(), TFont().Height());
    EXPECT_EQ(dest.Width(), 400);
    // The owned format still reports to its own scale.
    dest.DateFormat()->SetTimeFormat(tfAMPM);
    EXPECT_EQ(destChanges, 1);
    EXPECT_EQ(source.DateFormat()->TimeFormat(), tfHHMMSS);

    // Drawing the copy sizes its own record; the source's stays.
    const double first = source.TickPos(1);
    dest.SetRange(0, 1);
    dest.ForcePaint();
    EXPECT_EQ(source.TickPos(1), first);

    TDTLabel other;
    try {
        dest.Assign(&other);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TDTLabel to a TScale");
    }
}

} // namespace
