// The chart's drawing operations: the item each appends, its coordinate mode in both
// containers, the fields taken from the settings at the time of the call, and the clamps.

#include "RChartTestChart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Every field of an item as one line, so that a mismatch shows all differences at once.
std::string Fields(const TrcChartItem& it) {
    return QStringLiteral("kind %1 mode %2 | x %3 y %4 x2 %5 y2 %6 | col %7 fill %8 shadow %9 "
                          "hilight %10 pen %11 | tag %12 lwid %13 class %14 layer %15 transp %16 "
                          "frame %17 | text '%18' | p %19 %20 %21")
        .arg(int(TrcItem(it.ItemKind)))
        .arg(int(TCoordMode(it.CoordMode)))
        .arg(it.x)
        .arg(it.y)
        .arg(it.x2)
        .arg(it.y2)
        .arg(it.Color)
        .arg(it.FillColor)
        .arg(it.ShadowColor)
        .arg(it.HiLightColor)
        .arg(int(TPenStyle(it.PenStyle)))
        .arg(it.Tag)
        .arg(it.LWid)
        .arg(it.ItemClass)
        .arg(it.Layer)
        .arg(it.Transp)
        .arg(int(TFrameStyle(it.FrameStyle)))
        .arg(it.Text.ToString())
        .arg(it.Param1)
        .arg(it.Param2)
        .arg(it.Param3)
        .toStdString();
}

// Settings that differ from every default, so that each field shows where it came from.
constexpr int Layer = 3;
constexpr std::uint8_t Class = 7;
constexpr TColor DataCol = 0x0000FF;
constexpr TColor FillCol = 0x00FF00;
constexpr int Tag = 42;
constexpr std::uint8_t LineWid = 4;

void UseDistinctSettings(TCustomRChart& c) {
    c.SetActiveLayer(Layer);
    c.SetClassDefault(Class);
    c.SetDataColor(DataCol);
    c.SetFillColor(FillCol);
    c.SetPenStyle(psDash);
    c.SetDataTag(Tag);
    c.SetLineWidth(LineWid);
    c.SetTransparentItems(true);
    c.SetTextBkStyle(tbSolid);
    c.SetTextAlignment(taRightJustify);
}

// The fields every operation writes; everything else zero.
TrcChartItem Common(TrcItem kind, double x, double y, double x2 = 0, double y2 = 0) {
    TrcChartItem it{};
    it.ItemKind = kind;
    it.Layer = Layer;
    it.ItemClass = Class;
    it.Color = DataCol;
    it.PenStyle = psDash;
    it.Tag = Tag;
    it.x = x;
    it.y = y;
    it.x2 = x2;
    it.y2 = y2;
    return it;
}

enum TUses : unsigned { uFill = 1, uWidth = 2, uTransp = 4 };

TrcChartItem With(TrcChartItem it, unsigned uses, int p1 = 0, int p2 = 0, int p3 = 0) {
    if (uses & uFill)
        it.FillColor = FillCol;
    if (uses & uWidth)
        it.LWid = LineWid;
    if (uses & uTransp)
        it.Transp = true;
    it.Param1 = p1;
    it.Param2 = p2;
    it.Param3 = p3;
    return it;
}

struct TDrawCase {
    const char* Call;
    std::function<void(TCustomRChart&)> Draw;
    TrcChartItem Expected; // as a data item (mode cmAllWorld)
};

std::vector<TDrawCase> WorldCases() {
    const unsigned lineLike = uFill | uWidth;
    const unsigned area = uFill | uWidth | uTransp;
    TrcChartItem text = With(Common(tkText, 1, 2), uFill, 10, tbSolid, taRightJustify);
    text.Text.Assign(QStringLiteral("abc"));
    TrcChartItem textOfs = With(Common(tkTextOfs, 1, 2, 0, 4), uFill, 10, tbSolid, taCenter);
    textOfs.Text.Assign(QStringLiteral("abc"));
    TrcChartItem frame = With(Common(tkRectFrame, 1, 2, 3, 4), uFill);
    frame.LWid = 1;
    frame.FrameStyle = fsRaised;
    frame.ShadowColor = 0x111111;
    frame.HiLightColor = 0x222222;
    return {
        {"MarkAt", [](auto& c) { c.MarkAt(1.0, 2.0, 5); },
         With(Common(tkMarkAt, 1, 2), uWidth, 0, 0, 5)},
        {"MarkErrorBar", [](auto& c) { c.MarkErrorBar(1.0, 2.0, 0.5, 0.25, orHoriz, 6); },
         With(Common(tkMarkEBar, 1, 2, 0.5, 0.25), uWidth, orHoriz, 0, 6)},
        {"Text", [](auto& c) { c.Text(1.0, 2.0, 10, QStringLiteral("abc")); }, text},
        {"Text offset",
         [](auto& c) { c.Text(1.0, 2.0, 10, QStringLiteral("abc"), 0, 4, taCenter); }, textOfs},
        {"MoveTo", [](auto& c) { c.MoveTo(1.0, 2.0); }, With(Common(tkMoveTo, 1, 2), uWidth)},
        {"MoveToRelPix", [](auto& c) { c.MoveToRelPix(5, -6); },
         With(Common(tkMoveRelPix, 5, -6), uWidth)},
        {"DrawTo", [](auto& c) { c.DrawTo(1.0, 2.0); }, With(Common(tkLineto, 1, 2), lineLike)},
        {"DrawToRelPix", [](auto& c) { c.DrawToRelPix(5, -6); },
         With(Common(tkLineRelPix, 5, -6), lineLike)},
        {"DrawToRelPix origin", [](auto& c) { c.DrawToRelPix(1.0, 2.0, 5, -6); },
         With(Common(tkLineRelPixOrig, 1, 2, 5, -6), lineLike)},
        {"CursorVert", [](auto& c) { c.CursorVert(1.5); },
         With(Common(tkCursorVert, 1.5, 0), lineLike)},
        {"CursorHoriz", [](auto& c) { c.CursorHoriz(2.5); },
         With(Common(tkCursorHoriz, 0, 2.5), lineLike)},
        {"Line", [](auto& c) { c.Line(1.0, 2.0, 3.0, 4.0); },
         With(Common(tkLine, 1, 2, 3, 4), lineLike)},
        {"LineOffset", [](auto& c) { c.LineOffset(1.0, 2.0, 3.0, 4.0, 7, -8); },
         With(Common(tkLineOffs, 1, 2, 3, 4), lineLike, 7, -8)},
        {"Rectangle", [](auto& c) { c.Rectangle(1.0, 2.0, 3.0, 4.0); },
         With(Common(tkRect, 1, 2, 3, 4), area)},
        {"RectangleRelPix", [](auto& c) { c.RectangleRelPix(1.0, 2.0, 7, 8); },
         With(Common(tkRectRelPix, 1, 2), area, 7, 8)},
        {"RectFrame",
         [](auto& c) { c.RectFrame(1.0, 2.0, 3.0, 4.0, fsRaised, 0x111111, 0x222222); }, frame},
        {"Arrow", [](auto& c) { c.Arrow(1.0, 2.0, 3.0, 4.0, 9); },
         With(Common(tkArrow, 1, 2, 3, 4), area, 9)},
        {"DoubleArrow", [](auto& c) { c.DoubleArrow(1.0, 2.0, 3.0, 4.0, 9); },
         With(Common(tkDoubleArrow, 1, 2, 3, 4), area, 9)},
        {"Bar3D", [](auto& c) { c.Bar3D(1.0, 2.0, 3.0, 4.0, 8, 30); },
         With(Common(tk3DBar, 1, 2, 3, 4), lineLike, 30, 8)},
        {"Ellipse", [](auto& c) { c.Ellipse(1.0, 2.0, 3.0, 4.0); },
         With(Common(tkEllipse, 1, 2, 3, 4), area)},
        {"Arc", [](auto& c) { c.Arc(1.0, 2.0, 3.0, 4.0, 0.5, -0.25); },
         With(Common(tkArc, 1, 2, 3, 4), area, 50000000, -25000000)},
    };
}

} // namespace

TEST(RChartDraw, EachOperationWritesItsKindAndOnlyTheFieldsItUses) {
    const std::vector<TDrawCase> cases = WorldCases();
    TTestChart c;
    UseDistinctSettings(c);
    for (const bool anno : {false, true}) {
        c.SetAnnoMode(anno);
        for (const TDrawCase& tc : cases)
            tc.Draw(c);
    }
    ASSERT_EQ(c.NumItems(), int(cases.size()));
    ASSERT_EQ(c.NumAnnos(), int(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Call);
        EXPECT_EQ(Fields(c.GetChartItem(int(i))), Fields(cases[i].Expected));
        EXPECT_EQ(Fields(c.GetAnnoItem(int(i))), Fields(cases[i].Expected));
    }
}

TEST(RChartDraw, SettingsAreReadAtTheTimeOfEachCall) {
    TTestChart c;
    c.DrawTo(1.0, 1.0);
    UseDistinctSettings(c);
    c.DrawTo(2.0, 2.0);
    c.SetDataColor(0x123456);
    c.SetActiveLayer(9);
    EXPECT_EQ(c.GetChartItem(0).Color, 0);
    EXPECT_EQ(c.GetChartItem(0).Layer, 1);
    EXPECT_EQ(Fields(c.GetChartItem(1)), Fields(With(Common(tkLineto, 2, 2), uFill | uWidth)));
}

// Integer arguments are pixels of the data area in an annotation; a data item keeps world
// values, so its integer coordinates are world values equal to them.
TEST(RChartDraw, OverloadsGiveTheCoordinateModeOfTheirArgumentTypes) {
    struct TModeCase {
        const char* Call;
        std::function<void(TCustomRChart&)> Draw;
        TCoordMode AnnoMode;
    };
    const std::vector<TModeCase> cases = {
        {"DrawTo(5, 2.0)", [](auto& c) { c.DrawTo(5, 2.0); }, cmXScreenYWorld},
        {"DrawTo(int, int)", [](auto& c) { c.DrawTo(5, 2); }, cmAllScreen},
        {"DrawTo(double, int)", [](auto& c) { c.DrawTo(5.0, 2); }, cmXWorldYScreen},
        {"MarkAt(10, 20, 3)", [](auto& c) { c.MarkAt(10, 20, 3); }, cmAllScreen},
        {"MarkAt(double)", [](auto& c) { c.MarkAt(10.0, 20.0, 3); }, cmAllWorld},
        {"MoveTo(3, 0.5)", [](auto& c) { c.MoveTo(3, 0.5); }, cmXScreenYWorld},
        {"MoveTo(int, int)", [](auto& c) { c.MoveTo(3, 4); }, cmAllScreen},
        {"MoveTo(double, int)", [](auto& c) { c.MoveTo(3.0, 4); }, cmXWorldYScreen},
        {"Text(int, int)", [](auto& c) { c.Text(3, 4, 8, QStringLiteral("t")); }, cmAllScreen},
        {"Text(int, double)", [](auto& c) { c.Text(3, 4.0, 8, QStringLiteral("t")); },
         cmXScreenYWorld},
        {"Text(double, int)", [](auto& c) { c.Text(3.0, 4, 8, QStringLiteral("t")); },
         cmXWorldYScreen},
        {"Text offset", [](auto& c) { c.Text(3.0, 4.0, 8, QStringLiteral("t"), 1, 1, taCenter); },
         cmAllWorld},
        {"CursorVert(int)", [](auto& c) { c.CursorVert(3); }, cmAllScreen},
        {"CursorHoriz(int)", [](auto& c) { c.CursorHoriz(3); }, cmAllScreen},
        {"Line(int x4)", [](auto& c) { c.Line(1, 2, 3, 4); }, cmAllScreen},
        {"Line(d, d, i, i)", [](auto& c) { c.Line(1.0, 2.0, 3, 4); }, cmWorldMainScreenSec},
        {"Line(i, i, d, d)", [](auto& c) { c.Line(1, 2, 3.0, 4.0); }, cmScreenMainWorldSec},
        {"Rectangle(int x4)", [](auto& c) { c.Rectangle(1, 2, 3, 4); }, cmAllScreen},
        {"Rectangle(d, d, i, i)", [](auto& c) { c.Rectangle(1.0, 2.0, 3, 4); },
         cmWorldMainScreenSec},
        {"Rectangle(i, i, d, d)", [](auto& c) { c.Rectangle(1, 2, 3.0, 4.0); },
         cmScreenMainWorldSec},
        {"RectFrame(int x4)", [](auto& c) { c.RectFrame(1, 2, 3, 4, fsSimple, 0, 0); },
         cmAllScreen},
        {"RectFrame(d, d, i, i)", [](auto& c) { c.RectFrame(1.0, 2.0, 3, 4, fsSimple, 0, 0); },
         cmWorldMainScreenSec},
        {"RectFrame(i, i, d, d)", [](auto& c) { c.RectFrame(1, 2, 3.0, 4.0, fsSimple, 0, 0); },
         cmScreenMainWorldSec},
        {"Arrow(d x4)", [](auto& c) { c.Arrow(1.0, 2.0, 3.0, 4.0, 5); }, cmAllWorld},
        {"Arrow(i x4)", [](auto& c) { c.Arrow(1, 2, 3, 4, 5); }, cmAllScreen},
        {"Arrow(d, d, i, i)", [](auto& c) { c.Arrow(1.0, 2.0, 3, 4, 5); }, cmWorldMainScreenSec},
        {"Arrow(i, i, d, d)", [](auto& c) { c.Arrow(1, 2, 3.0, 4.0, 5); }, cmScreenMainWorldSec},
        {"Arrow(i, d, i, d)", [](auto& c) { c.Arrow(1, 2.0, 3, 4.0, 5); }, cmXScreenYWorld},
        {"Arrow(d, i, d, i)", [](auto& c) { c.Arrow(1.0, 2, 3.0, 4, 5); }, cmXWorldYScreen},
        {"DoubleArrow(d x4)", [](auto& c) { c.DoubleArrow(1.0, 2.0, 3.0, 4.0, 5); }, cmAllWorld},
        {"DoubleArrow(i x4)", [](auto& c) { c.DoubleArrow(1, 2, 3, 4, 5); }, cmAllScreen},
        {"DoubleArrow(d, d, i, i)", [](auto& c) { c.DoubleArrow(1.0, 2.0, 3, 4, 5); },
         cmWorldMainScreenSec},
        {"DoubleArrow(i, i, d, d)", [](auto& c) { c.DoubleArrow(1, 2, 3.0, 4.0, 5); },
         cmScreenMainWorldSec},
        {"DoubleArrow(i, d, i, d)", [](auto& c) { c.DoubleArrow(1, 2.0, 3, 4.0, 5); },
         cmXScreenYWorld},
        {"DoubleArrow(d, i, d, i)", [](auto& c) { c.DoubleArrow(1.0, 2, 3.0, 4, 5); },
         cmXWorldYScreen},
        {"MoveToRelPix", [](auto& c) { c.MoveToRelPix(1, 2); }, cmAllWorld},
        {"DrawToRelPix", [](auto& c) { c.DrawToRelPix(1, 2); }, cmAllWorld},
        {"RectangleRelPix", [](auto& c) { c.RectangleRelPix(1.0, 2.0, 3, 4); }, cmAllWorld},
    };
    TTestChart c;
    for (const bool anno : {false, true}) {
        c.SetAnnoMode(anno);
        for (const TModeCase& tc : cases)
            tc.Draw(c);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Call);
        const TrcChartItem data = c.GetChartItem(int(i));
        const TrcChartItem anno = c.GetAnnoItem(int(i));
        EXPECT_EQ(TCoordMode(data.CoordMode), cmAllWorld);
        EXPECT_EQ(TCoordMode(anno.CoordMode), cases[i].AnnoMode);
        // Both containers hold the same coordinates.
        EXPECT_EQ(data.x, anno.x);
        EXPECT_EQ(data.y, anno.y);
    }
}

TEST(RChartDraw, IntegerCoordinatesOfADataItemAreWorldValues) {
    TTestChart c;
    c.DrawTo(5, 2.0);
    c.MoveTo(3, 0.5);
    const TrcChartItem lineto = c.GetChartItem(0);
    EXPECT_EQ(TrcItem(lineto.ItemKind), tkLineto);
    EXPECT_EQ(lineto.x, 5.0);
    EXPECT_EQ(lineto.y, 2.0);
    EXPECT_EQ(TCoordMode(lineto.CoordMode), cmAllWorld);
    const TrcChartItem move = c.GetChartItem(1);
    EXPECT_EQ(TrcItem(move.ItemKind), tkMoveTo);
    EXPECT_EQ(move.x, 3.0);
    EXPECT_EQ(move.y, 0.5);
    EXPECT_EQ(c.NumAnnos(), 0);
}

TEST(RChartDraw, TextWithAPixelOffsetIsTextOfs) {
    TTestChart c;
    c.Text(1.0, 2.0, 10, QStringLiteral("a"), 0, 0, taLeftJustify);
    c.Text(1.0, 2.0, 10, QStringLiteral("a"), 0, 4, taLeftJustify);
    c.Text(1.0, 2.0, 10, QStringLiteral("a"), -3, 0, taLeftJustify);
    EXPECT_EQ(TrcItem(c.GetChartItem(0).ItemKind), tkText);
    EXPECT_EQ(TrcItem(c.GetChartItem(1).ItemKind), tkTextOfs);
    EXPECT_EQ(c.GetChartItem(1).y2, 4.0);
    EXPECT_EQ(TrcItem(c.GetChartItem(2).ItemKind), tkTextOfs);
    EXPECT_EQ(c.GetChartItem(2).x2, -3.0);
    EXPECT_EQ(c.GetItemCount(tkText), 1);
    EXPECT_EQ(c.GetItemCount(tkTextOfs), 2);
}

TEST(RChartDraw, ArcAnglesAreClampedToPiAndStoredIn1e8Radian) {
    struct TCase {
        double Angle;
        std::int32_t Param;
    };
    const TCase cases[] = {
        {4.0, 314159265},
        {-7.0, -314159265},
        {std::numbers::pi, 314159265},
        {1.5, 150000000},
        {0.000000014, 1},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 314159265},
    };
    TTestChart c;
    for (const TCase& tc : cases)
        c.Arc(0, 0, 1, 1, tc.Angle, -tc.Angle);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].Angle);
        EXPECT_EQ(c.GetChartItem(i).Param1, cases[i].Param);
        EXPECT_EQ(c.GetChartItem(i).Param2, -cases[i].Param);
    }
}

TEST(RChartDraw, Bar3DClampsTheAngleAndKeepsTheDepth) {
    const int angles[][2] = {{200, 180}, {-5, 0}, {180, 180}, {0, 0}, {45, 45}};
    TTestChart c;
    for (const auto& a : angles)
        c.Bar3D(0, 0, 1, 1, 8, a[0]);
    for (int i = 0; i < int(std::size(angles)); ++i) {
        EXPECT_EQ(c.GetChartItem(i).Param1, angles[i][1]) << angles[i][0];
        EXPECT_EQ(c.GetChartItem(i).Param2, 8);
    }
}

TEST(RChartDraw, RectFrameIsOnePixelWideWhateverTheLineWidth) {
    TTestChart c;
    int i = 0;
    for (const std::uint8_t width : {0, 7, 255}) {
        c.SetLineWidth(width);
        c.RectFrame(0.0, 0.0, 1.0, 1.0, fsLowered, 0, 0);
        c.RectFrame(0, 0, 1, 1, fsLowered, 0, 0);
        c.Rectangle(0.0, 0.0, 1.0, 1.0);
        EXPECT_EQ(c.GetChartItem(i++).LWid, 1) << int(width);
        EXPECT_EQ(c.GetChartItem(i++).LWid, 1) << int(width);
        EXPECT_EQ(c.GetChartItem(i++).LWid, width);
    }
}

// ---------------------------------------------------------------------------
// The overloads accept int (pixels) and double (world values) only.

namespace {

template <class X, class Y>
concept Moves = requires(TCustomRChart& c, X x, Y y) {
    c.MoveTo(x, y);
};
template <class X, class Y>
concept Draws = requires(TCustomRChart& c, X x, Y y) {
    c.DrawTo(x, y);
};
template <class X, class Y>
concept Marks = requires(TCustomRChart& c, X x, Y y) {
    c.MarkAt(x, y, 3);
};
template <class X, class Y>
concept Texts = requires(TCustomRChart& c, X x, Y y) {
    c.Text(x, y, 8, QString());
};
template <class X>
concept Cursors = requires(TCustomRChart& c, X x) {
    c.CursorVert(x);
    c.CursorHoriz(x);
};
template <class A, class B, class C, class D>
concept TwoPoints = requires(TCustomRChart& c, A a, B b, C d, D e) {
    c.Line(a, b, d, e);
    c.Rectangle(a, b, d, e);
    c.RectFrame(a, b, d, e, fsNone, 0, 0);
};
template <class A, class B, class C, class D>
concept Arrows = requires(TCustomRChart& c, A a, B b, C d, D e) {
    c.Arrow(a, b, d, e, 5);
    c.DoubleArrow(a, b, d, e, 5);
};

} // namespace

static_assert(Moves<int, int> && Moves<double, double> && Moves<int, double> && Moves<double, int>);
static_assert(!Moves<long, double> && !Moves<float, float> && !Moves<std::size_t, int> &&
              !Moves<short, short> && !Moves<int, long double> && !Moves<unsigned, double>);
static_assert(Draws<int, double> && !Draws<float, double> && !Draws<long long, int>);
static_assert(Marks<int, int> && Marks<double, double> && !Marks<float, float> &&
              !Marks<long, long>);
static_assert(!Marks<int, double>); // MarkAt has no mixed overload
static_assert(Texts<int, double> && Texts<double, int> && !Texts<float, int> && !Texts<int, char>);
static_assert(Cursors<int> && Cursors<double> && !Cursors<float> && !Cursors<std::size_t>);
static_assert(TwoPoints<double, double, double, double> && TwoPoints<int, int, int, int> &&
              TwoPoints<double, double, int, int> && TwoPoints<int, int, double, double>);
static_assert(!TwoPoints<int, double, int, double> && !TwoPoints<float, float, float, float> &&
              !TwoPoints<long, long, long, long>);
static_assert(Arrows<int, double, int, double> && Arrows<double, int, double, int> &&
              Arrows<int, int, double, double> && !Arrows<int, double, double, int> &&
              !Arrows<float, double, float, double>);
