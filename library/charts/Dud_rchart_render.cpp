// Dud_rchart: rendering of single items onto a canvas: coordinates by coordinate mode, pen,
// brush and font with their remembered values, polyline batches, duplicate marks and texts.

#include "Dud_rchart.h"
#include "Dud_rchart_pixels.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace RChartPixels;

namespace {

constexpr TColor BWFill = 0xC0C0C0;              // silver: area fill in black-and-white
constexpr double ArrowWing = 0.3490658503988659; // 20 degrees

bool WithinRange(double v, const TScaleProps& p) {
    const double lo = p.RangeLow();
    const double hi = p.RangeHigh();
    return (lo <= v && v <= hi) || (hi <= v && v <= lo);
}

// Whether [a, b] (a <= b) overlaps the axis range, taken in either orientation.
bool Overlaps(double a, double b, const TScaleProps& p) {
    const double lo = std::min(p.RangeLow(), p.RangeHigh());
    const double hi = std::max(p.RangeLow(), p.RangeHigh());
    return a <= hi && b >= lo;
}

// Orders two values so that a <= b.
void Order(int& a, int& b) {
    if (a > b)
        std::swap(a, b);
}

} // namespace

void TCustomRChart::EnterPolyline(int x, int y, TCanvas* Canvas) {
    if (FNumPPa == 0)
        FPPa[FNumPPa++] = TPoint(FLastMoveToX, FLastMoveToY);
    FPPa[FNumPPa++] = TPoint(x, y);
    if (FNumPPa == PolylineBatchSize) {
        FinishPolyLine(Canvas);
        FPPa[FNumPPa++] = TPoint(x, y);
    }
}

void TCustomRChart::FinishPolyLine(TCanvas* Canvas) {
    if (FNumPPa <= 0)
        return;
    const TPoint last = FPPa[std::size_t(FNumPPa - 1)];
    Canvas->Polyline(FPPa.data(), FNumPPa);
    Canvas->MoveTo(last.x(), last.y());
    FLastMoveToX = last.x();
    FLastMoveToY = last.y();
    FNumPPa = 0;
}

int TCustomRChart::CalcTextExtents(const QString& Text, TCanvas* Canvas, int& Width, int& Height,
                                   int& LineHeight) {
    const QStringList lines = Text.split(QChar(10));
    Width = 0;
    for (const QString& line : lines)
        Width = std::max(Width, Canvas->TextWidth(line));
    if (Width == 0)
        Width = Canvas->TextWidth(Text);
    LineHeight = Canvas->TextHeight(Text) + 1;
    Height = int(lines.size()) * LineHeight;
    return int(lines.size());
}

// ---------------------------------------------------------------------------
// The item painter

// Draws one item onto a canvas: one member per item kind, over the state they share (the
// canvas, the offsets of the data area on it, the item's layer and coordinate mode, its pen and
// area colours). Pen, brush and font are set only when they differ from the chart's remembered
// values, so that line items keep extending one polyline batch.
class TCustomRChart::TItemPainter {
public:
    TItemPainter(TCustomRChart& Chart, TCanvas* Canvas, const TrcChartItem& Item, bool BlkWhite,
                 int OffsetX, int OffsetY)
        : C(Chart), Canvas(Canvas), Pen(Canvas->Pen()), Brush(Canvas->Brush()), Item(Item),
          Mode(Item.CoordMode), Layer(Item.Layer), BlkWhite(BlkWhite), OffsetX(OffsetX),
          OffsetY(OffsetY), PenColor(BlkWhite ? clBlack : Item.Color),
          AreaColor(BlkWhite ? BWFill : Item.FillColor) {}

    // A new line width ends the batch; texts keep their long-text slot in LWid.
    void UseLineWidth();

    void MarkAt();
    void Line();
    void LineTo();
    void Rectangle();
    void RectFrame();
    void Bar3D();
    // tkText and tkTextOfs; the text passes OnBeforeRenderText with Index and IsAnnotation.
    void Text(int Index, bool IsAnnotation, const TLongTextArray& LongTexts);
    void MoveTo();
    void Ellipse();
    void MoveOrLineRelPix();
    void Arrow(); // tkArrow and tkDoubleArrow
    void RectRelPix();
    void MarkEBar();
    void LineOffs();
    void Arc();
    void LineRelPixOrig();
    void Cursor(); // tkCursorVert and tkCursorHoriz

private:
    using TRawPixel = std::pair<std::int64_t, std::int64_t>;

    // --- coordinates: canvas pixels of world and screen values, limited to +-30000
    TRawPixel WorldRaw(double x, double y) const;
    static std::int64_t ScreenRaw(double v, int offset);
    TPoint World(double x, double y) const;
    // The world point (x, y) moved by dx, dy pixels.
    TPoint WorldShifted(double x, double y, std::int64_t dx, std::int64_t dy) const;
    // The main point as a world point moved by (x2, y2) screen pixels (tkTextOfs,
    // tkLineRelPixOrig).
    TPoint WorldPlusPixels() const {
        return WorldShifted(Item.x, Item.y, ScreenRaw(Item.x2, 0), ScreenRaw(Item.y2, 0));
    }
    TPoint Screen(double x, double y) const;
    // The item's main point (x, y) and secondary point (x2, y2) by its coordinate mode.
    TPoint MainPoint() const { return ByMode(Item.x, Item.y, /*Main=*/true); }
    TPoint SecondPoint() const { return ByMode(Item.x2, Item.y2, /*Main=*/false); }
    TPoint ByMode(double x, double y, bool Main) const;

    // --- pen, brush and font, set only when they differ from the remembered values
    void SetPenColor(TColor c);
    void SetPenStyle(TPenStyle s);
    void SetBrushColor(TColor c);
    void UsePen();
    void LineFill();
    void AreaFill();
    // Pen colour, pen style and line fill of the line kinds, all three set (and remembered).
    bool LineAttributesDiffer() const;
    void SetLineAttributes();

    // --- drawing steps
    void Segment(TPoint a, TPoint b);
    // Shapes whose two corners fall on one pixel set that pixel instead.
    bool SamePixel(TPoint a, TPoint b, TColor c);
    // The rectangle between two corners with both corner pixels covered.
    static TRect InclusiveBox(TPoint a, TPoint b);
    // Line kinds continue the batch while pen colour, style and line fill stay the same.
    void LineToPoint(TPoint p);
    void Mark(TPoint p, int shape);
    // The border of a framed rectangle: First on the left and top, Second on the right and
    // bottom; an embossed border draws both one pixel apart.
    void FrameBorder(int x1, int top, int x2, int bottom, TColor First, TColor Second,
                     bool Embossed);
    // One arrowhead at Tip, wings of Size pixels at ArrowWing either side of the shaft angle
    // Phi; Sign +1 points them back along the shaft from the head, -1 from the tail.
    void ArrowHead(TPoint Tip, int Sign, double Phi, int Size);

    TCustomRChart& C;
    TCanvas* const Canvas;
    TPen* const Pen;
    TBrush* const Brush;
    const TrcChartItem& Item;
    const TCoordMode Mode;
    const int Layer;
    const bool BlkWhite;
    const int OffsetX;
    const int OffsetY;
    const TColor PenColor;
    const TColor AreaColor;
};

auto TCustomRChart::TItemPainter::WorldRaw(double x, double y) const -> TRawPixel {
    int px = 0, py = 0;
    C.R2M(Layer, x, y, px, py);
    return {std::int64_t(px) - C.RcLRim + OffsetX, std::int64_t(py) - C.RcTRim + OffsetY};
}

std::int64_t TCustomRChart::TItemPainter::ScreenRaw(double v, int offset) {
    return std::int64_t(RoundPix(std::clamp(v, -1e9, 1e9))) + offset;
}

TPoint TCustomRChart::TItemPainter::World(double x, double y) const {
    return WorldShifted(x, y, 0, 0);
}

TPoint TCustomRChart::TItemPainter::WorldShifted(double x, double y, std::int64_t dx,
                                                 std::int64_t dy) const {
    const auto [px, py] = WorldRaw(x, y);
    return TPoint(ClampPix(px + dx), ClampPix(py + dy));
}

TPoint TCustomRChart::TItemPainter::Screen(double x, double y) const {
    return TPoint(ClampPix(ScreenRaw(x, OffsetX)), ClampPix(ScreenRaw(y, OffsetY)));
}

TPoint TCustomRChart::TItemPainter::ByMode(double x, double y, bool Main) const {
    switch (Mode) {
    case cmAllWorld:
        return World(x, y);
    case cmAllScreen:
        return Screen(x, y);
    case cmWorldMainScreenSec:
        return Main ? World(x, y) : Screen(x, y);
    case cmScreenMainWorldSec:
        return Main ? Screen(x, y) : World(x, y);
    case cmXScreenYWorld: {
        const auto [px, py] = WorldRaw(x, y);
        return TPoint(ClampPix(ScreenRaw(x, OffsetX)), ClampPix(py));
    }
    case cmXWorldYScreen: {
        const auto [px, py] = WorldRaw(x, y);
        return TPoint(ClampPix(px), ClampPix(ScreenRaw(y, OffsetY)));
    }
    }
    return World(x, y);
}

void TCustomRChart::TItemPainter::SetPenColor(TColor c) {
    if (c != C.FLastPenCol) {
        Pen->SetColor(c);
        C.FLastPenCol = c;
    }
}

void TCustomRChart::TItemPainter::SetPenStyle(TPenStyle s) {
    if (s != C.FLastPenStyle) {
        Pen->SetStyle(s);
        C.FLastPenStyle = s;
    }
}

void TCustomRChart::TItemPainter::SetBrushColor(TColor c) {
    if (c != C.FLastBrushCol) {
        Brush->SetColor(c);
        C.FLastBrushCol = c;
    }
}

void TCustomRChart::TItemPainter::UsePen() {
    SetPenColor(PenColor);
    SetPenStyle(Item.PenStyle);
}

void TCustomRChart::TItemPainter::LineFill() {
    SetBrushColor(Item.FillColor);
}

void TCustomRChart::TItemPainter::AreaFill() {
    SetBrushColor(AreaColor);
    Brush->SetStyle(Item.Transp ? bsClear : bsSolid);
}

bool TCustomRChart::TItemPainter::LineAttributesDiffer() const {
    return PenColor != C.FLastPenCol || TPenStyle(Item.PenStyle) != C.FLastPenStyle ||
           Item.FillColor != C.FLastBrushCol;
}

void TCustomRChart::TItemPainter::SetLineAttributes() {
    Pen->SetColor(PenColor);
    Pen->SetStyle(Item.PenStyle);
    Brush->SetColor(Item.FillColor);
    C.FLastPenCol = PenColor;
    C.FLastPenStyle = Item.PenStyle;
    C.FLastBrushCol = Item.FillColor;
}

void TCustomRChart::TItemPainter::Segment(TPoint a, TPoint b) {
    Canvas->MoveTo(a.x(), a.y());
    Canvas->LineTo(b.x(), b.y());
}

bool TCustomRChart::TItemPainter::SamePixel(TPoint a, TPoint b, TColor c) {
    if (a != b)
        return false;
    Canvas->SetPixels(a.x(), a.y(), c);
    return true;
}

TRect TCustomRChart::TItemPainter::InclusiveBox(TPoint a, TPoint b) {
    return Rect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()) + 1,
                std::max(a.y(), b.y()) + 1);
}

void TCustomRChart::TItemPainter::LineToPoint(TPoint p) {
    if (LineAttributesDiffer()) {
        C.FinishPolyLine(Canvas);
        SetLineAttributes();
    }
    C.EnterPolyline(p.x(), p.y(), Canvas);
}

void TCustomRChart::TItemPainter::Mark(TPoint p, int shape) {
    if (shape < 0 || shape > 255)
        return;
    Brush->SetStyle(bsSolid); // filled marks fill in the pen colour, whatever came before
    DrawMarkOnCanvas(Canvas, std::uint8_t(shape), p.x(), p.y());
    if (shape >= 52)
        C.FLastFontCol = Canvas->Font()->Color(); // character marks set it
}

void TCustomRChart::TItemPainter::UseLineWidth() {
    const TrcItem kind = Item.ItemKind;
    if (Item.LWid != C.FLastLWidth && kind != tkText && kind != tkTextOfs) {
        C.FinishPolyLine(Canvas);
        C.FLastLWidth = Item.LWid;
        Pen->SetWidth(Item.LWid);
    }
}

void TCustomRChart::TItemPainter::MarkAt() {
    const bool worldMark = Mode == cmAllWorld;
    if (worldMark) {
        if (!WithinRange(Item.x, *C.FScalePropsX[std::clamp(Layer, 1, MaxLayers)]) ||
            !WithinRange(Item.y, *C.FScalePropsY[std::clamp(Layer, 1, MaxLayers)]))
            return;
    } else if (!(0 <= Item.x && Item.x <= C.Width() - C.RcRRim - C.RcLRim && 0 <= Item.y &&
                 Item.y <= C.Height() - C.RcBRim - C.RcTRim)) {
        return;
    }
    C.FinishPolyLine(Canvas);
    UsePen();
    const TPoint p = worldMark ? World(Item.x, Item.y) : Screen(Item.x, Item.y);
    if (C.FAvoidDupMarks) {
        const int m = C.FDupMarksMinD;
        const int cx = p.x() + m;
        const int cy = p.y() + m;
        auto& pixMap = C.FPixMap;
        const int cols = int(pixMap.size());
        const int rows = cols > 0 ? int(pixMap[0].size()) : 0;
        if (cx >= 0 && cx < cols && cy >= 0 && cy < rows) {
            if (pixMap[std::size_t(cx)][std::size_t(cy)] == Item.Param3)
                return;
            for (int i = std::max(0, cx - m); i <= std::min(cols - 1, cx + m); ++i)
                for (int j = std::max(0, cy - m); j <= std::min(rows - 1, cy + m); ++j)
                    pixMap[std::size_t(i)][std::size_t(j)] = Item.Param3;
        }
    }
    Mark(p, Item.Param3);
}

void TCustomRChart::TItemPainter::Line() {
    C.FinishPolyLine(Canvas);
    UsePen();
    LineFill();
    const TPoint a = MainPoint();
    const TPoint b = SecondPoint();
    if (!SamePixel(a, b, PenColor))
        Segment(a, b);
}

void TCustomRChart::TItemPainter::LineTo() {
    LineToPoint(MainPoint());
}

void TCustomRChart::TItemPainter::Rectangle() {
    C.FinishPolyLine(Canvas);
    UsePen();
    AreaFill();
    const TPoint a = MainPoint();
    const TPoint b = SecondPoint();
    if (!SamePixel(a, b, PenColor))
        Canvas->Rectangle(InclusiveBox(a, b));
}

void TCustomRChart::TItemPainter::RectFrame() {
    C.FinishPolyLine(Canvas);
    const TColor f = AreaColor;
    SetPenStyle(Item.PenStyle);
    SetPenColor(f);
    SetBrushColor(f);
    Brush->SetStyle(bsSolid);
    const TPoint a = MainPoint();
    const TPoint b = SecondPoint();
    int x1 = a.x(), x2 = b.x(), top = a.y(), bottom = b.y();
    Order(x1, x2);
    Order(top, bottom);
    if (SamePixel(a, b, f))
        return;
    Canvas->Rectangle(x1, top, x2, bottom);
    switch (TFrameStyle(Item.FrameStyle)) {
    case fsLowered:
        FrameBorder(x1, top, x2, bottom, Item.ShadowColor, Item.HiLightColor, /*Embossed=*/false);
        break;
    case fsRaised:
        FrameBorder(x1, top, x2, bottom, Item.HiLightColor, Item.ShadowColor, /*Embossed=*/false);
        break;
    case fsEmbossed:
        FrameBorder(x1, top, x2, bottom, Item.ShadowColor, Item.HiLightColor, /*Embossed=*/true);
        break;
    case fsEngraved:
        FrameBorder(x1, top, x2, bottom, Item.HiLightColor, Item.ShadowColor, /*Embossed=*/true);
        break;
    default:
        break;
    }
}

void TCustomRChart::TItemPainter::FrameBorder(int x1, int top, int x2, int bottom, TColor First,
                                              TColor Second, bool Embossed) {
    Pen->SetColor(First);
    if (!Embossed) {
        Canvas->MoveTo(x1, bottom);
        Canvas->LineTo(x1, top);
        Canvas->LineTo(x2, top);
        Pen->SetColor(Second);
        Canvas->LineTo(x2, bottom);
        Canvas->LineTo(x1, bottom);
    } else {
        Canvas->MoveTo(x1 + 1, bottom);
        Canvas->LineTo(x1 + 1, top + 1);
        Canvas->LineTo(x2, top + 1);
        Canvas->LineTo(x2, bottom);
        Canvas->LineTo(x1 + 1, bottom);
        Pen->SetColor(Second);
        Canvas->MoveTo(x1, bottom - 1);
        Canvas->LineTo(x1, top);
        Canvas->LineTo(x2 - 1, top);
        Canvas->LineTo(x2 - 1, bottom - 1);
        Canvas->LineTo(x1, bottom - 1);
    }
    C.FLastPenCol = Second;
}

void TCustomRChart::TItemPainter::Bar3D() {
    C.FinishPolyLine(Canvas);
    SetPenColor(PenColor);
    SetBrushColor(AreaColor);
    Brush->SetStyle(bsSolid);
    SetPenStyle(Item.PenStyle);
    const TPoint a = World(Item.x, Item.y);
    const TPoint b = World(Item.x2, Item.y2);
    int x1 = a.x(), x2 = b.x(), y1 = a.y(), y2 = b.y();
    Order(x1, x2);
    Order(y1, y2);
    const double angle = Item.Param1 * std::numbers::pi / 180.0;
    const int dx = RoundPix(std::cos(angle) * Item.Param2);
    const int dy = -RoundPix(std::sin(angle) * Item.Param2);
    if (Item.Param1 > 90)
        std::swap(x1, x2); // the depth goes to the left
    Canvas->Polygon(
        {TPoint(x1, y1), TPoint(x1 + dx, y1 + dy), TPoint(x2 + dx, y1 + dy), TPoint(x2, y1)});
    Canvas->Polygon(
        {TPoint(x2 + dx, y1 + dy), TPoint(x2, y1), TPoint(x2, y2), TPoint(x2 + dx, y2 + dy)});
    Canvas->Rectangle(std::min(x1, x2), y1, std::max(x1, x2) + 1, y2 + 1);
}

void TCustomRChart::TItemPainter::Text(int Index, bool IsAnnotation,
                                       const TLongTextArray& LongTexts) {
    C.FinishPolyLine(Canvas);
    TFont* font = Canvas->Font();
    if (PenColor != C.FLastFontCol) {
        font->SetColor(PenColor);
        C.FLastFontCol = PenColor;
    }
    font->SetName(C.FTextFont->Name());
    font->SetStyle(C.FTextFont->Style());
    SetCanvasFontSizeScaled(Canvas, Item.Param1);
    SetBrushColor(BlkWhite ? clWhite : Item.FillColor);
    const bool solid = (Item.Param2 & 0xFF) != 0;
    Brush->SetStyle(solid ? bsSolid : bsClear);
    const TPoint anchor = Item.ItemKind == tkText ? MainPoint() : WorldPlusPixels();
    QString text = Item.LWid < 1 ? Item.Text.ToString()
                                 : (Item.LWid <= MaxLongTexts ? LongTexts[Item.LWid] : QString());
    if (C.OnBeforeRenderText)
        C.OnBeforeRenderText(&C, text, Index, IsAnnotation);
    int w = 0, height = 0, h = 0;
    const int n = C.CalcTextExtents(text, Canvas, w, height, h);
    int x = anchor.x();
    const int y = anchor.y() - h / 2;
    const TAlignment align = TAlignment(Item.Param3);
    if (align == taRightJustify)
        x -= w;
    else if (align == taCenter)
        x -= w / 2;
    if (n == 1) {
        Canvas->TextOut(x, y, text);
        return;
    }
    if (solid) {
        SetPenColor(C.FLastBrushCol);
        Canvas->Rectangle(x - 4, y - 2, x + w + 4, y + n * h + 2);
    }
    const QStringList lines = text.split(QChar(10));
    for (int i = 0; i < n; ++i) {
        const int lw = Canvas->TextWidth(lines[i]);
        const int o = align == taRightJustify ? w - lw : align == taCenter ? (w - lw) / 2 : 0;
        Canvas->TextOut(x + o, y + i * h, lines[i]);
    }
}

void TCustomRChart::TItemPainter::MoveTo() {
    C.FinishPolyLine(Canvas);
    const TPoint p = MainPoint();
    C.FLastMoveToX = p.x();
    C.FLastMoveToY = p.y();
    Canvas->MoveTo(p.x(), p.y());
}

void TCustomRChart::TItemPainter::Ellipse() {
    C.FinishPolyLine(Canvas);
    UsePen();
    AreaFill();
    const TPoint a = World(Item.x - Item.x2, Item.y + Item.y2);
    const TPoint b = World(Item.x + Item.x2, Item.y - Item.y2);
    if (!SamePixel(a, b, PenColor))
        Canvas->Ellipse(InclusiveBox(a, b));
}

void TCustomRChart::TItemPainter::MoveOrLineRelPix() {
    C.FinishPolyLine(Canvas);
    const TPoint from = Canvas->PenPos();
    const TPoint p(ClampPix(std::int64_t(from.x()) + ScreenRaw(Item.x, 0)),
                   ClampPix(std::int64_t(from.y()) + ScreenRaw(Item.y, 0)));
    if (Item.ItemKind == tkLineRelPix) {
        LineToPoint(p);
    } else {
        C.FLastMoveToX = p.x();
        C.FLastMoveToY = p.y();
        Canvas->MoveTo(p.x(), p.y());
    }
}

void TCustomRChart::TItemPainter::Arrow() {
    C.FinishPolyLine(Canvas);
    SetPenColor(PenColor);
    AreaFill();
    SetPenStyle(Item.PenStyle);
    const TPoint tail = MainPoint();
    const TPoint head = SecondPoint();
    if (SamePixel(tail, head, PenColor))
        return;
    Segment(tail, head);
    const int s = Item.Param1;
    if (s < 1)
        return;
    const int ddx = head.x() - tail.x();
    const int ddy = head.y() - tail.y();
    double phi;
    if (ddx == 0)
        phi = head.y() > tail.y() ? std::numbers::pi : 2 * std::numbers::pi;
    else
        phi = std::atan(double(ddy) / ddx) +
              (ddx >= 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2);
    if (Item.ItemKind == tkDoubleArrow)
        ArrowHead(tail, -1, phi, s);
    ArrowHead(head, 1, phi, s);
}

void TCustomRChart::TItemPainter::ArrowHead(TPoint Tip, int Sign, double Phi, int Size) {
    const auto wing = [&](double a) {
        return TPoint(Tip.x() - Sign * RoundPix(std::sin(a) * Size),
                      Tip.y() + Sign * RoundPix(std::cos(a) * Size));
    };
    const TPoint w1 = wing(Phi + ArrowWing);
    const TPoint w2 = wing(Phi - ArrowWing);
    if (Item.Transp) {
        Segment(Tip, w1);
        Segment(Tip, w2);
    } else {
        Canvas->Polygon({Tip, w1, w2});
    }
}

void TCustomRChart::TItemPainter::RectRelPix() {
    C.FinishPolyLine(Canvas);
    UsePen();
    AreaFill();
    const TPoint c = World(Item.x, Item.y);
    const TPoint a(ClampPix(std::int64_t(c.x()) - Item.Param1),
                   ClampPix(std::int64_t(c.y()) - Item.Param2));
    const TPoint b(ClampPix(std::int64_t(c.x()) + Item.Param1),
                   ClampPix(std::int64_t(c.y()) + Item.Param2));
    if (!SamePixel(a, b, PenColor))
        Canvas->Rectangle(InclusiveBox(a, b));
}

void TCustomRChart::TItemPainter::MarkEBar() {
    C.FinishPolyLine(Canvas);
    const int L = std::clamp(Layer, 1, MaxLayers);
    const double lower = std::fabs(Item.x2);
    const double upper = std::fabs(Item.y2);
    if (!Overlaps(Item.x - lower, Item.x + upper, *C.FScalePropsX[L]) ||
        !Overlaps(Item.y - lower, Item.y + upper, *C.FScalePropsY[L]))
        return;
    UsePen();
    LineFill();
    const TPoint p = World(Item.x, Item.y);
    for (const double e : {-lower, upper}) {
        if (Item.Param1 != 0) {
            const int ex = World(Item.x + e, Item.y).x();
            Segment(p, TPoint(ex, p.y()));
            Segment(TPoint(ex, p.y() - 3), TPoint(ex, p.y() + 4));
        } else {
            const int ey = World(Item.x, Item.y + e).y();
            Segment(p, TPoint(p.x(), ey));
            Segment(TPoint(p.x() - 3, ey), TPoint(p.x() + 4, ey));
        }
    }
    Mark(p, Item.Param3);
}

void TCustomRChart::TItemPainter::LineOffs() {
    C.FinishPolyLine(Canvas);
    UsePen();
    LineFill();
    const TPoint a = WorldShifted(Item.x, Item.y, Item.Param1, Item.Param2);
    const TPoint b = WorldShifted(Item.x2, Item.y2, Item.Param1, Item.Param2);
    if (!SamePixel(a, b, PenColor))
        Segment(a, b);
}

void TCustomRChart::TItemPainter::Arc() {
    C.FinishPolyLine(Canvas);
    UsePen(); // the arc's own pen style, not the one the item before left
    const TPoint a = World(Item.x - Item.x2, Item.y - Item.y2);
    const TPoint b = World(Item.x + Item.x2, Item.y + Item.y2);
    const TPoint c = World(Item.x, Item.y);
    if (SamePixel(a, b, PenColor))
        return;
    const TRect box = InclusiveBox(a, b);
    const double a1 = Item.Param1 / 1e8;
    const double a2 = Item.Param2 / 1e8;
    Canvas->Arc(box.Left, box.Top, box.Right, box.Bottom, c.x() + RoundPix(1e8 * std::cos(a1)),
                c.y() - RoundPix(1e8 * std::sin(a1)), c.x() + RoundPix(1e8 * std::cos(a2)),
                c.y() - RoundPix(1e8 * std::sin(a2)));
}

void TCustomRChart::TItemPainter::LineRelPixOrig() {
    C.FinishPolyLine(Canvas);
    if (LineAttributesDiffer())
        SetLineAttributes();
    const TPoint origin = World(Item.x, Item.y);
    const TPoint end = WorldPlusPixels();
    if (SamePixel(origin, end, PenColor))
        return;
    C.FLastMoveToX = origin.x();
    C.FLastMoveToY = origin.y();
    C.EnterPolyline(end.x(), end.y(), Canvas);
}

void TCustomRChart::TItemPainter::Cursor() {
    C.FinishPolyLine(Canvas);
    SetLineAttributes(); // unconditionally
    // Modes 0 and 2 give a world position, 1 and 3 a screen position; the mixed modes follow
    // the general rule for the coordinate used.
    const TPoint p = Mode == cmWorldMainScreenSec   ? World(Item.x, Item.y)
                     : Mode == cmScreenMainWorldSec ? Screen(Item.x, Item.y)
                                                    : MainPoint();
    if (Item.ItemKind == tkCursorVert)
        Segment(TPoint(p.x(), OffsetY), TPoint(p.x(), C.Height() - C.RcBRim - C.RcTRim + OffsetY));
    else
        Segment(TPoint(OffsetX, p.y()), TPoint(C.Width() - C.RcLRim - C.RcRRim + OffsetX, p.y()));
}

// ---------------------------------------------------------------------------
// One item

void TCustomRChart::DrawContainerItemOnCanvas(TCanvas* Canvas, const TrcChartItem& Item, int Index,
                                              bool IsAnnotation, const TLongTextArray& LongTexts,
                                              bool BlkWhite, int OffsetX, int OffsetY) {
    const TrcItem kind = Item.ItemKind;
    if (kind == tkNone || kind == tkEverything || kind == tkNotMoveTo || kind > tkCursorHoriz)
        return;
    // A NaN never reaches a pixel: the item is skipped. Infinities end at the pixel bounds.
    if (std::isnan(Item.x) || std::isnan(Item.y) || std::isnan(Item.x2) || std::isnan(Item.y2))
        return;
    if (Item.CoordMode > cmXWorldYScreen)
        return;

    TItemPainter painter(*this, Canvas, Item, BlkWhite, OffsetX, OffsetY);
    painter.UseLineWidth();
    switch (kind) {
    case tkMarkAt:
        painter.MarkAt();
        break;
    case tkLine:
        painter.Line();
        break;
    case tkLineto:
        painter.LineTo();
        break;
    case tkRect:
        painter.Rectangle();
        break;
    case tkRectFrame:
        painter.RectFrame();
        break;
    case tk3DBar:
        painter.Bar3D();
        break;
    case tkText:
    case tkTextOfs:
        painter.Text(Index, IsAnnotation, LongTexts);
        break;
    case tkMoveTo:
        painter.MoveTo();
        break;
    case tkEllipse:
        painter.Ellipse();
        break;
    case tkMoveRelPix:
    case tkLineRelPix:
        painter.MoveOrLineRelPix();
        break;
    case tkArrow:
    case tkDoubleArrow:
        painter.Arrow();
        break;
    case tkRectRelPix:
        painter.RectRelPix();
        break;
    case tkMarkEBar:
        painter.MarkEBar();
        break;
    case tkLineOffs:
        painter.LineOffs();
        break;
    case tkArc:
        painter.Arc();
        break;
    case tkLineRelPixOrig:
        painter.LineRelPixOrig();
        break;
    case tkCursorVert:
    case tkCursorHoriz:
        painter.Cursor();
        break;
    default:
        break;
    }
}
