// Dud_rchart: the drawing API, the operations that append one item each. Overloads differ only
// in which coordinates are world values (double) and which pixels of the data area (int); they
// pass the matching coordinate mode to one internal routine per family. Nothing here paints.

#include "Dud_rchart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Angles of arcs are stored in units of 1e-8 radian.
constexpr double ArcAngleUnitsPerRadian = 1e8;

// The angle clamped to -pi..pi, in those units, rounded to nearest (halves to even). A NaN
// angle is stored as 0 rather than converted undefined.
std::int32_t ArcAngleParam(double angle) {
    if (std::isnan(angle))
        return 0;
    const double clamped = std::clamp(angle, -std::numbers::pi, std::numbers::pi);
    return static_cast<std::int32_t>(std::nearbyint(clamped * ArcAngleUnitsPerRadian));
}

} // namespace

TrcChartItem TCustomRChart::ShapeItem(TrcItem Kind, TCoordMode CoordMode, double x1, double y1,
                                      double x2, double y2, unsigned Uses) const {
    TrcChartItem item = NewItem(Kind, CoordMode);
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    if (Uses & iuFill)
        item.FillColor = RcFillCol;
    if (Uses & iuWidth)
        item.LWid = RcLineWid;
    if (Uses & iuTransp)
        item.Transp = FTranspItems;
    return item;
}

// ---------------------------------------------------------------------------
// Marks

void TCustomRChart::MarkAtIntern(double x, double y, std::uint8_t mk, TCoordMode CoordMode) {
    TrcChartItem item = ShapeItem(tkMarkAt, CoordMode, x, y, 0, 0, iuWidth);
    item.Param3 = mk;
    AppendItem(item);
}

void TCustomRChart::MarkAt(double x, double y, std::uint8_t mk) {
    MarkAtIntern(x, y, mk, cmAllWorld);
}

void TCustomRChart::MarkAt(int x, int y, std::uint8_t mk) {
    MarkAtIntern(x, y, mk, cmAllScreen);
}

void TCustomRChart::MarkErrorBar(double x, double y, double dlower, double dupper, TOrientation Dir,
                                 std::uint8_t mk) {
    TrcChartItem item = ShapeItem(tkMarkEBar, cmAllWorld, x, y, dlower, dupper, iuWidth);
    item.Param1 = Dir;
    item.Param3 = mk;
    AppendItem(item);
}

// ---------------------------------------------------------------------------
// Texts

void TCustomRChart::TextIntern(double x, double y, int size, const QString& txt, int dx, int dy,
                               TAlignment Alignment, TCoordMode CoordMode) {
    const TrcItem kind = (dx != 0 || dy != 0) ? tkTextOfs : tkText;
    TrcChartItem item = ShapeItem(kind, CoordMode, x, y, dx, dy, iuFill);
    PutItemText(item, txt, FAnnoMode);
    item.Param1 = size;
    item.Param2 = FTextBkStyle;
    item.Param3 = Alignment;
    AppendItem(item);
}

void TCustomRChart::Text(double x, double y, int size, const QString& txt) {
    TextIntern(x, y, size, txt, 0, 0, FTextAlignment, cmAllWorld);
}

void TCustomRChart::Text(int x, int y, int size, const QString& txt) {
    TextIntern(x, y, size, txt, 0, 0, FTextAlignment, cmAllScreen);
}

void TCustomRChart::Text(int x, double y, int size, const QString& txt) {
    TextIntern(x, y, size, txt, 0, 0, FTextAlignment, cmXScreenYWorld);
}

void TCustomRChart::Text(double x, int y, int size, const QString& txt) {
    TextIntern(x, y, size, txt, 0, 0, FTextAlignment, cmXWorldYScreen);
}

void TCustomRChart::Text(double x, double y, int size, const QString& txt, int dx, int dy,
                         TAlignment Alignment) {
    TextIntern(x, y, size, txt, dx, dy, Alignment, cmAllWorld);
}

// ---------------------------------------------------------------------------
// Pen moves and lines

void TCustomRChart::MoveToIntern(double x, double y, TCoordMode CoordMode) {
    AppendItem(ShapeItem(tkMoveTo, CoordMode, x, y, 0, 0, iuWidth));
}

void TCustomRChart::MoveTo(double x, double y) {
    MoveToIntern(x, y, cmAllWorld);
}

void TCustomRChart::MoveTo(int x, int y) {
    MoveToIntern(x, y, cmAllScreen);
}

void TCustomRChart::MoveTo(int x, double y) {
    MoveToIntern(x, y, cmXScreenYWorld);
}

void TCustomRChart::MoveTo(double x, int y) {
    MoveToIntern(x, y, cmXWorldYScreen);
}

void TCustomRChart::MoveToRelPix(int dx, int dy) {
    AppendItem(ShapeItem(tkMoveRelPix, cmAllWorld, dx, dy, 0, 0, iuWidth));
}

void TCustomRChart::DrawToIntern(double x, double y, TCoordMode CoordMode) {
    AppendItem(ShapeItem(tkLineto, CoordMode, x, y, 0, 0, iuFill | iuWidth));
}

void TCustomRChart::DrawTo(double x, double y) {
    DrawToIntern(x, y, cmAllWorld);
}

void TCustomRChart::DrawTo(int x, int y) {
    DrawToIntern(x, y, cmAllScreen);
}

void TCustomRChart::DrawTo(int x, double y) {
    DrawToIntern(x, y, cmXScreenYWorld);
}

void TCustomRChart::DrawTo(double x, int y) {
    DrawToIntern(x, y, cmXWorldYScreen);
}

void TCustomRChart::DrawToRelPix(int dx, int dy) {
    AppendItem(ShapeItem(tkLineRelPix, cmAllWorld, dx, dy, 0, 0, iuFill | iuWidth));
}

void TCustomRChart::DrawToRelPix(double x, double y, int dx, int dy) {
    AppendItem(ShapeItem(tkLineRelPixOrig, cmAllWorld, x, y, dx, dy, iuFill | iuWidth));
}

void TCustomRChart::CursorVertIntern(double x, TCoordMode CoordMode) {
    AppendItem(ShapeItem(tkCursorVert, CoordMode, x, 0, 0, 0, iuFill | iuWidth));
}

void TCustomRChart::CursorVert(double x) {
    CursorVertIntern(x, cmAllWorld);
}

void TCustomRChart::CursorVert(int x) {
    CursorVertIntern(x, cmAllScreen);
}

void TCustomRChart::CursorHorizIntern(double y, TCoordMode CoordMode) {
    AppendItem(ShapeItem(tkCursorHoriz, CoordMode, 0, y, 0, 0, iuFill | iuWidth));
}

void TCustomRChart::CursorHoriz(double y) {
    CursorHorizIntern(y, cmAllWorld);
}

void TCustomRChart::CursorHoriz(int y) {
    CursorHorizIntern(y, cmAllScreen);
}

void TCustomRChart::LineIntern(double x1, double y1, double x2, double y2, TCoordMode CoordMode) {
    AppendItem(ShapeItem(tkLine, CoordMode, x1, y1, x2, y2, iuFill | iuWidth));
}

void TCustomRChart::Line(double x1, double y1, double x2, double y2) {
    LineIntern(x1, y1, x2, y2, cmAllWorld);
}

void TCustomRChart::Line(int x1, int y1, int x2, int y2) {
    LineIntern(x1, y1, x2, y2, cmAllScreen);
}

void TCustomRChart::Line(double x1, double y1, int x2, int y2) {
    LineIntern(x1, y1, x2, y2, cmWorldMainScreenSec);
}

void TCustomRChart::Line(int x1, int y1, double x2, double y2) {
    LineIntern(x1, y1, x2, y2, cmScreenMainWorldSec);
}

void TCustomRChart::LineOffset(double x1, double y1, double x2, double y2, int dx, int dy) {
    TrcChartItem item = ShapeItem(tkLineOffs, cmAllWorld, x1, y1, x2, y2, iuFill | iuWidth);
    item.Param1 = dx;
    item.Param2 = dy;
    AppendItem(item);
}

// ---------------------------------------------------------------------------
// Areas

void TCustomRChart::RectangleIntern(double x1, double y1, double x2, double y2,
                                    TCoordMode CoordMode) {
    AppendItem(ShapeItem(tkRect, CoordMode, x1, y1, x2, y2, iuFill | iuWidth | iuTransp));
}

void TCustomRChart::Rectangle(double x1, double y1, double x2, double y2) {
    RectangleIntern(x1, y1, x2, y2, cmAllWorld);
}

void TCustomRChart::Rectangle(int x1, int y1, int x2, int y2) {
    RectangleIntern(x1, y1, x2, y2, cmAllScreen);
}

void TCustomRChart::Rectangle(double x1, double y1, int x2, int y2) {
    RectangleIntern(x1, y1, x2, y2, cmWorldMainScreenSec);
}

void TCustomRChart::Rectangle(int x1, int y1, double x2, double y2) {
    RectangleIntern(x1, y1, x2, y2, cmScreenMainWorldSec);
}

void TCustomRChart::RectangleRelPix(double centx, double centy, int dx, int dy) {
    TrcChartItem item =
        ShapeItem(tkRectRelPix, cmAllWorld, centx, centy, 0, 0, iuFill | iuWidth | iuTransp);
    item.Param1 = dx;
    item.Param2 = dy;
    AppendItem(item);
}

void TCustomRChart::RectFrameIntern(double x1, double y1, double x2, double y2,
                                    TFrameStyle FrameStyle, TColor ShadowColor, TColor HiLightColor,
                                    TCoordMode CoordMode) {
    TrcChartItem item = ShapeItem(tkRectFrame, CoordMode, x1, y1, x2, y2, iuFill);
    item.FrameStyle = FrameStyle;
    item.ShadowColor = ShadowColor;
    item.HiLightColor = HiLightColor;
    item.LWid = 1; // a frame's edges are one pixel wide whatever LineWidth is
    AppendItem(item);
}

void TCustomRChart::RectFrame(double x1, double y1, double x2, double y2, TFrameStyle FrameStyle,
                              TColor ShadowColor, TColor HiLightColor) {
    RectFrameIntern(x1, y1, x2, y2, FrameStyle, ShadowColor, HiLightColor, cmAllWorld);
}

void TCustomRChart::RectFrame(int x1, int y1, int x2, int y2, TFrameStyle FrameStyle,
                              TColor ShadowColor, TColor HiLightColor) {
    RectFrameIntern(x1, y1, x2, y2, FrameStyle, ShadowColor, HiLightColor, cmAllScreen);
}

void TCustomRChart::RectFrame(double x1, double y1, int x2, int y2, TFrameStyle FrameStyle,
                              TColor ShadowColor, TColor HiLightColor) {
    RectFrameIntern(x1, y1, x2, y2, FrameStyle, ShadowColor, HiLightColor, cmWorldMainScreenSec);
}

void TCustomRChart::RectFrame(int x1, int y1, double x2, double y2, TFrameStyle FrameStyle,
                              TColor ShadowColor, TColor HiLightColor) {
    RectFrameIntern(x1, y1, x2, y2, FrameStyle, ShadowColor, HiLightColor, cmScreenMainWorldSec);
}

// ---------------------------------------------------------------------------
// Arrows

void TCustomRChart::ArrowIntern(TrcItem Kind, double x1, double y1, double x2, double y2,
                                int HeadSize, TCoordMode CoordMode) {
    TrcChartItem item = ShapeItem(Kind, CoordMode, x1, y1, x2, y2, iuFill | iuWidth | iuTransp);
    item.Param1 = HeadSize;
    AppendItem(item);
}

void TCustomRChart::Arrow(double x1, double y1, double x2, double y2, int HeadSize) {
    ArrowIntern(tkArrow, x1, y1, x2, y2, HeadSize, cmAllWorld);
}

void TCustomRChart::Arrow(int x1, int y1, int x2, int y2, int HeadSize) {
    ArrowIntern(tkArrow, x1, y1, x2, y2, HeadSize, cmAllScreen);
}

void TCustomRChart::Arrow(double x1, double y1, int x2, int y2, int HeadSize) {
    ArrowIntern(tkArrow, x1, y1, x2, y2, HeadSize, cmWorldMainScreenSec);
}

void TCustomRChart::Arrow(int x1, int y1, double x2, double y2, int HeadSize) {
    ArrowIntern(tkArrow, x1, y1, x2, y2, HeadSize, cmScreenMainWorldSec);
}

void TCustomRChart::Arrow(int x1, double y1, int x2, double y2, int HeadSize) {
    ArrowIntern(tkArrow, x1, y1, x2, y2, HeadSize, cmXScreenYWorld);
}

void TCustomRChart::Arrow(double x1, int y1, double x2, int y2, int HeadSize) {
    ArrowIntern(tkArrow, x1, y1, x2, y2, HeadSize, cmXWorldYScreen);
}

void TCustomRChart::DoubleArrow(double x1, double y1, double x2, double y2, int HeadSize) {
    ArrowIntern(tkDoubleArrow, x1, y1, x2, y2, HeadSize, cmAllWorld);
}

void TCustomRChart::DoubleArrow(int x1, int y1, int x2, int y2, int HeadSize) {
    ArrowIntern(tkDoubleArrow, x1, y1, x2, y2, HeadSize, cmAllScreen);
}

void TCustomRChart::DoubleArrow(double x1, double y1, int x2, int y2, int HeadSize) {
    ArrowIntern(tkDoubleArrow, x1, y1, x2, y2, HeadSize, cmWorldMainScreenSec);
}

void TCustomRChart::DoubleArrow(int x1, int y1, double x2, double y2, int HeadSize) {
    ArrowIntern(tkDoubleArrow, x1, y1, x2, y2, HeadSize, cmScreenMainWorldSec);
}

void TCustomRChart::DoubleArrow(int x1, double y1, int x2, double y2, int HeadSize) {
    ArrowIntern(tkDoubleArrow, x1, y1, x2, y2, HeadSize, cmXScreenYWorld);
}

void TCustomRChart::DoubleArrow(double x1, int y1, double x2, int y2, int HeadSize) {
    ArrowIntern(tkDoubleArrow, x1, y1, x2, y2, HeadSize, cmXWorldYScreen);
}

// ---------------------------------------------------------------------------
// Bars, ellipses, arcs

void TCustomRChart::Bar3D(double llx, double lly, double urx, double ury, int Depth, int Angle) {
    TrcChartItem item = ShapeItem(tk3DBar, cmAllWorld, llx, lly, urx, ury, iuFill | iuWidth);
    item.Param1 = std::clamp(Angle, 0, 180);
    item.Param2 = Depth;
    AppendItem(item);
}

void TCustomRChart::Ellipse(double cx, double cy, double HorizAxLeng, double VertAxLeng) {
    AppendItem(ShapeItem(tkEllipse, cmAllWorld, cx, cy, HorizAxLeng, VertAxLeng,
                         iuFill | iuWidth | iuTransp));
}

void TCustomRChart::Arc(double cx, double cy, double HorizAxLeng, double VertAxLeng, double Angle1,
                        double Angle2) {
    TrcChartItem item =
        ShapeItem(tkArc, cmAllWorld, cx, cy, HorizAxLeng, VertAxLeng, iuFill | iuWidth | iuTransp);
    item.Param1 = ArcAngleParam(Angle1);
    item.Param2 = ArcAngleParam(Angle2);
    AppendItem(item);
}
