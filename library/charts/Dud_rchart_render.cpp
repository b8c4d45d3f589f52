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

void TCustomRChart::DrawContainerItemOnCanvas(TCanvas* Canvas, const TrcChartItem& Item, int Index,
                                              bool IsAnnotation, const TLongTextArray& LongTexts,
                                              bool BlkWhite, int OffsetX, int OffsetY) {
    const TrcItem kind = Item.ItemKind;
    if (kind == tkNone || kind == tkEverything || kind == tkNotMoveTo || kind > tkCursorHoriz)
        return;
    // A NaN never reaches a pixel: the item is skipped. Infinities end at the pixel bounds.
    if (std::isnan(Item.x) || std::isnan(Item.y) || std::isnan(Item.x2) || std::isnan(Item.y2))
        return;
    const TCoordMode mode = Item.CoordMode;
    if (mode > cmXWorldYScreen)
        return;
    const int layer = Item.Layer;

    TPen* pen = Canvas->Pen();
    TBrush* brush = Canvas->Brush();
    if (Item.LWid != FLastLWidth && kind != tkText && kind != tkTextOfs) {
        FinishPolyLine(Canvas);
        FLastLWidth = Item.LWid;
        pen->SetWidth(Item.LWid);
    }

    // --- coordinates: canvas pixels of world and screen values, limited to +-30000
    const auto worldRaw = [&](double x, double y) {
        int px = 0, py = 0;
        R2M(layer, x, y, px, py);
        return std::pair<std::int64_t, std::int64_t>(std::int64_t(px) - RcLRim + OffsetX,
                                                     std::int64_t(py) - RcTRim + OffsetY);
    };
    const auto screenRaw = [&](double v, int offset) {
        return std::int64_t(RoundPix(std::clamp(v, -1e9, 1e9))) + offset;
    };
    const auto world = [&](double x, double y) {
        const auto [px, py] = worldRaw(x, y);
        return TPoint(ClampPix(px), ClampPix(py));
    };
    const auto screen = [&](double x, double y) {
        return TPoint(ClampPix(screenRaw(x, OffsetX)), ClampPix(screenRaw(y, OffsetY)));
    };
    // A point by the item's coordinate mode; `main` selects (x, y), otherwise (x2, y2).
    const auto point = [&](bool main) {
        const double x = main ? Item.x : Item.x2;
        const double y = main ? Item.y : Item.y2;
        switch (mode) {
        case cmAllWorld:
            return world(x, y);
        case cmAllScreen:
            return screen(x, y);
        case cmWorldMainScreenSec:
            return main ? world(x, y) : screen(x, y);
        case cmScreenMainWorldSec:
            return main ? screen(x, y) : world(x, y);
        case cmXScreenYWorld: {
            const auto [px, py] = worldRaw(x, y);
            return TPoint(ClampPix(screenRaw(x, OffsetX)), ClampPix(py));
        }
        case cmXWorldYScreen: {
            const auto [px, py] = worldRaw(x, y);
            return TPoint(ClampPix(px), ClampPix(screenRaw(y, OffsetY)));
        }
        }
        return world(x, y);
    };

    // --- pen, brush and font, set only when they differ from the remembered values
    const TColor penColor = BlkWhite ? clBlack : Item.Color;
    const TColor areaColor = BlkWhite ? BWFill : Item.FillColor;
    const auto setPenColor = [&](TColor c) {
        if (c != FLastPenCol) {
            pen->SetColor(c);
            FLastPenCol = c;
        }
    };
    const auto setPenStyle = [&](TPenStyle s) {
        if (s != FLastPenStyle) {
            pen->SetStyle(s);
            FLastPenStyle = s;
        }
    };
    const auto setBrushColor = [&](TColor c) {
        if (c != FLastBrushCol) {
            brush->SetColor(c);
            FLastBrushCol = c;
        }
    };
    const auto usePen = [&] {
        setPenColor(penColor);
        setPenStyle(Item.PenStyle);
    };
    const auto lineFill = [&] { setBrushColor(Item.FillColor); };
    const auto areaFill = [&] {
        setBrushColor(areaColor);
        brush->SetStyle(Item.Transp ? bsClear : bsSolid);
    };
    const auto line = [&](TPoint a, TPoint b) {
        Canvas->MoveTo(a.x(), a.y());
        Canvas->LineTo(b.x(), b.y());
    };
    // Shapes whose two corners fall on one pixel set that pixel instead.
    const auto samePixel = [&](TPoint a, TPoint b, TColor c) {
        if (a != b)
            return false;
        Canvas->SetPixels(a.x(), a.y(), c);
        return true;
    };
    // The rectangle between two corners with both corner pixels covered.
    const auto inclusiveBox = [](TPoint a, TPoint b) {
        return Rect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()) + 1,
                    std::max(a.y(), b.y()) + 1);
    };
    // Pen colour, pen style and line fill of the line kinds, all three set (and remembered).
    const auto lineAttributesDiffer = [&] {
        return penColor != FLastPenCol || TPenStyle(Item.PenStyle) != FLastPenStyle ||
               Item.FillColor != FLastBrushCol;
    };
    const auto setLineAttributes = [&] {
        pen->SetColor(penColor);
        pen->SetStyle(Item.PenStyle);
        brush->SetColor(Item.FillColor);
        FLastPenCol = penColor;
        FLastPenStyle = Item.PenStyle;
        FLastBrushCol = Item.FillColor;
    };
    // Line kinds continue the batch while pen colour, style and line fill stay the same.
    const auto lineToPoint = [&](TPoint p) {
        if (lineAttributesDiffer()) {
            FinishPolyLine(Canvas);
            setLineAttributes();
        }
        EnterPolyline(p.x(), p.y(), Canvas);
    };
    const auto drawMark = [&](TPoint p, int shape) {
        if (shape < 0 || shape > 255)
            return;
        brush->SetStyle(bsSolid); // filled marks fill in the pen colour, whatever came before
        DrawMarkOnCanvas(Canvas, std::uint8_t(shape), p.x(), p.y());
        if (shape >= 52)
            FLastFontCol = Canvas->Font()->Color(); // character marks set it
    };

    switch (kind) {
    case tkMarkAt: {
        const bool worldMark = mode == cmAllWorld;
        if (worldMark) {
            if (!WithinRange(Item.x, *FScalePropsX[std::clamp(layer, 1, MaxLayers)]) ||
                !WithinRange(Item.y, *FScalePropsY[std::clamp(layer, 1, MaxLayers)]))
                return;
        } else if (!(0 <= Item.x && Item.x <= Width() - RcRRim - RcLRim && 0 <= Item.y &&
                     Item.y <= Height() - RcBRim - RcTRim)) {
            return;
        }
        FinishPolyLine(Canvas);
        usePen();
        const TPoint p = worldMark ? world(Item.x, Item.y) : screen(Item.x, Item.y);
        if (FAvoidDupMarks) {
            const int m = FDupMarksMinD;
            const int cx = p.x() + m;
            const int cy = p.y() + m;
            const int cols = int(FPixMap.size());
            const int rows = cols > 0 ? int(FPixMap[0].size()) : 0;
            if (cx >= 0 && cx < cols && cy >= 0 && cy < rows) {
                if (FPixMap[std::size_t(cx)][std::size_t(cy)] == Item.Param3)
                    return;
                for (int i = std::max(0, cx - m); i <= std::min(cols - 1, cx + m); ++i)
                    for (int j = std::max(0, cy - m); j <= std::min(rows - 1, cy + m); ++j)
                        FPixMap[std::size_t(i)][std::size_t(j)] = Item.Param3;
            }
        }
        drawMark(p, Item.Param3);
        break;
    }
    case tkLine: {
        FinishPolyLine(Canvas);
        usePen();
        lineFill();
        const TPoint a = point(true);
        const TPoint b = point(false);
        if (!samePixel(a, b, penColor))
            line(a, b);
        break;
    }
    case tkLineto:
        lineToPoint(point(true));
        break;
    case tkRect: {
        FinishPolyLine(Canvas);
        usePen();
        areaFill();
        const TPoint a = point(true);
        const TPoint b = point(false);
        if (!samePixel(a, b, penColor))
            Canvas->Rectangle(inclusiveBox(a, b));
        break;
    }
    case tkRectFrame: {
        FinishPolyLine(Canvas);
        const TColor f = areaColor;
        setPenStyle(Item.PenStyle);
        setPenColor(f);
        setBrushColor(f);
        brush->SetStyle(bsSolid);
        TPoint a = point(true);
        TPoint b = point(false);
        int x1 = a.x(), x2 = b.x(), top = a.y(), bottom = b.y();
        Order(x1, x2);
        Order(top, bottom);
        if (samePixel(a, b, f))
            break;
        Canvas->Rectangle(x1, top, x2, bottom);
        const auto path = [&](TColor first, TColor second, bool embossed) {
            pen->SetColor(first);
            if (!embossed) {
                Canvas->MoveTo(x1, bottom);
                Canvas->LineTo(x1, top);
                Canvas->LineTo(x2, top);
                pen->SetColor(second);
                Canvas->LineTo(x2, bottom);
                Canvas->LineTo(x1, bottom);
            } else {
                Canvas->MoveTo(x1 + 1, bottom);
                Canvas->LineTo(x1 + 1, top + 1);
                Canvas->LineTo(x2, top + 1);
                Canvas->LineTo(x2, bottom);
                Canvas->LineTo(x1 + 1, bottom);
                pen->SetColor(second);
                Canvas->MoveTo(x1, bottom - 1);
                Canvas->LineTo(x1, top);
                Canvas->LineTo(x2 - 1, top);
                Canvas->LineTo(x2 - 1, bottom - 1);
                Canvas->LineTo(x1, bottom - 1);
            }
            FLastPenCol = second;
        };
        switch (TFrameStyle(Item.FrameStyle)) {
        case fsLowered:
            path(Item.ShadowColor, Item.HiLightColor, false);
            break;
        case fsRaised:
            path(Item.HiLightColor, Item.ShadowColor, false);
            break;
        case fsEmbossed:
            path(Item.ShadowColor, Item.HiLightColor, true);
            break;
        case fsEngraved:
            path(Item.HiLightColor, Item.ShadowColor, true);
            break;
        default:
            break;
        }
        break;
    }
    case tk3DBar: {
        FinishPolyLine(Canvas);
        setPenColor(penColor);
        setBrushColor(areaColor);
        brush->SetStyle(bsSolid);
        setPenStyle(Item.PenStyle);
        const TPoint a = world(Item.x, Item.y);
        const TPoint b = world(Item.x2, Item.y2);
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
        break;
    }
    case tkText:
    case tkTextOfs: {
        FinishPolyLine(Canvas);
        TFont* font = Canvas->Font();
        if (penColor != FLastFontCol) {
            font->SetColor(penColor);
            FLastFontCol = penColor;
        }
        font->SetName(FTextFont->Name());
        font->SetStyle(FTextFont->Style());
        SetCanvasFontSizeScaled(Canvas, Item.Param1);
        setBrushColor(BlkWhite ? clWhite : Item.FillColor);
        const bool solid = (Item.Param2 & 0xFF) != 0;
        brush->SetStyle(solid ? bsSolid : bsClear);
        TPoint anchor;
        if (kind == tkText) {
            anchor = point(true);
        } else {
            const auto [px, py] = worldRaw(Item.x, Item.y);
            anchor =
                TPoint(ClampPix(px + screenRaw(Item.x2, 0)), ClampPix(py + screenRaw(Item.y2, 0)));
        }
        QString text = Item.LWid < 1
                           ? Item.Text.ToString()
                           : (Item.LWid <= MaxLongTexts ? LongTexts[Item.LWid] : QString());
        if (OnBeforeRenderText)
            OnBeforeRenderText(this, text, Index, IsAnnotation);
        int w = 0, height = 0, h = 0;
        const int n = CalcTextExtents(text, Canvas, w, height, h);
        int x = anchor.x();
        int y = anchor.y() - h / 2;
        const TAlignment align = TAlignment(Item.Param3);
        if (align == taRightJustify)
            x -= w;
        else if (align == taCenter)
            x -= w / 2;
        if (n == 1) {
            Canvas->TextOut(x, y, text);
            break;
        }
        if (solid) {
            setPenColor(FLastBrushCol);
            Canvas->Rectangle(x - 4, y - 2, x + w + 4, y + n * h + 2);
        }
        const QStringList lines = text.split(QChar(10));
        for (int i = 0; i < n; ++i) {
            const int lw = Canvas->TextWidth(lines[i]);
            const int o = align == taRightJustify ? w - lw : align == taCenter ? (w - lw) / 2 : 0;
            Canvas->TextOut(x + o, y + i * h, lines[i]);
        }
        break;
    }
    case tkMoveTo: {
        FinishPolyLine(Canvas);
        const TPoint p = point(true);
        FLastMoveToX = p.x();
        FLastMoveToY = p.y();
        Canvas->MoveTo(p.x(), p.y());
        break;
    }
    case tkEllipse: {
        FinishPolyLine(Canvas);
        usePen();
        areaFill();
        const TPoint a = world(Item.x - Item.x2, Item.y + Item.y2);
        const TPoint b = world(Item.x + Item.x2, Item.y - Item.y2);
        if (!samePixel(a, b, penColor))
            Canvas->Ellipse(inclusiveBox(a, b));
        break;
    }
    case tkMoveRelPix:
    case tkLineRelPix: {
        FinishPolyLine(Canvas);
        const TPoint from = Canvas->PenPos();
        const TPoint p(ClampPix(std::int64_t(from.x()) + screenRaw(Item.x, 0)),
                       ClampPix(std::int64_t(from.y()) + screenRaw(Item.y, 0)));
        if (kind == tkLineRelPix) {
            lineToPoint(p);
        } else {
            FLastMoveToX = p.x();
            FLastMoveToY = p.y();
            Canvas->MoveTo(p.x(), p.y());
        }
        break;
    }
    case tkArrow:
    case tkDoubleArrow: {
        FinishPolyLine(Canvas);
        setPenColor(penColor);
        areaFill();
        setPenStyle(Item.PenStyle);
        const TPoint tail = point(true);
        const TPoint head = point(false);
        if (samePixel(tail, head, penColor))
            break;
        line(tail, head);
        const int s = Item.Param1;
        if (s < 1)
            break;
        const int ddx = head.x() - tail.x();
        const int ddy = head.y() - tail.y();
        double phi;
        if (ddx == 0)
            phi = head.y() > tail.y() ? std::numbers::pi : 2 * std::numbers::pi;
        else
            phi = std::atan(double(ddy) / ddx) +
                  (ddx >= 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2);
        // One arrowhead at `tip`; sign +1 points its wings back along the shaft from the head,
        // -1 from the tail.
        const auto arrowHead = [&](TPoint tip, int sign) {
            const auto wing = [&](double a) {
                return TPoint(tip.x() - sign * RoundPix(std::sin(a) * s),
                              tip.y() + sign * RoundPix(std::cos(a) * s));
            };
            const TPoint w1 = wing(phi + ArrowWing);
            const TPoint w2 = wing(phi - ArrowWing);
            if (Item.Transp) {
                line(tip, w1);
                line(tip, w2);
            } else {
                Canvas->Polygon({tip, w1, w2});
            }
        };
        if (kind == tkDoubleArrow)
            arrowHead(tail, -1);
        arrowHead(head, 1);
        break;
    }
    case tkRectRelPix: {
        FinishPolyLine(Canvas);
        usePen();
        areaFill();
        const TPoint c = world(Item.x, Item.y);
        const TPoint a(ClampPix(std::int64_t(c.x()) - Item.Param1),
                       ClampPix(std::int64_t(c.y()) - Item.Param2));
        const TPoint b(ClampPix(std::int64_t(c.x()) + Item.Param1),
                       ClampPix(std::int64_t(c.y()) + Item.Param2));
        if (!samePixel(a, b, penColor))
            Canvas->Rectangle(inclusiveBox(a, b));
        break;
    }
    case tkMarkEBar: {
        FinishPolyLine(Canvas);
        const int L = std::clamp(layer, 1, MaxLayers);
        const double lower = std::fabs(Item.x2);
        const double upper = std::fabs(Item.y2);
        if (!Overlaps(Item.x - lower, Item.x + upper, *FScalePropsX[L]) ||
            !Overlaps(Item.y - lower, Item.y + upper, *FScalePropsY[L]))
            return;
        usePen();
        lineFill();
        const TPoint p = world(Item.x, Item.y);
        for (const double e : {-lower, upper}) {
            if (Item.Param1 != 0) {
                const int ex = world(Item.x + e, Item.y).x();
                line(p, TPoint(ex, p.y()));
                line(TPoint(ex, p.y() - 3), TPoint(ex, p.y() + 4));
            } else {
                const int ey = world(Item.x, Item.y + e).y();
                line(p, TPoint(p.x(), ey));
                line(TPoint(p.x() - 3, ey), TPoint(p.x() + 4, ey));
            }
        }
        drawMark(p, Item.Param3);
        break;
    }
    case tkLineOffs: {
        FinishPolyLine(Canvas);
        usePen();
        lineFill();
        const auto shifted = [&](double x, double y) {
            const auto [px, py] = worldRaw(x, y);
            return TPoint(ClampPix(px + Item.Param1), ClampPix(py + Item.Param2));
        };
        const TPoint a = shifted(Item.x, Item.y);
        const TPoint b = shifted(Item.x2, Item.y2);
        if (!samePixel(a, b, penColor))
            line(a, b);
        break;
    }
    case tkArc: {
        FinishPolyLine(Canvas);
        usePen(); // the arc's own pen style, not the one the item before left
        const TPoint a = world(Item.x - Item.x2, Item.y - Item.y2);
        const TPoint b = world(Item.x + Item.x2, Item.y + Item.y2);
        const TPoint c = world(Item.x, Item.y);
        if (samePixel(a, b, penColor))
            break;
        const TRect box = inclusiveBox(a, b);
        const double a1 = Item.Param1 / 1e8;
        const double a2 = Item.Param2 / 1e8;
        Canvas->Arc(box.Left, box.Top, box.Right, box.Bottom, c.x() + RoundPix(1e8 * std::cos(a1)),
                    c.y() - RoundPix(1e8 * std::sin(a1)), c.x() + RoundPix(1e8 * std::cos(a2)),
                    c.y() - RoundPix(1e8 * std::sin(a2)));
        break;
    }
    case tkLineRelPixOrig: {
        FinishPolyLine(Canvas);
        if (lineAttributesDiffer())
            setLineAttributes();
        const auto [ox, oy] = worldRaw(Item.x, Item.y);
        const TPoint origin(ClampPix(ox), ClampPix(oy));
        const TPoint end(ClampPix(ox + screenRaw(Item.x2, 0)),
                         ClampPix(oy + screenRaw(Item.y2, 0)));
        if (samePixel(origin, end, penColor))
            break;
        FLastMoveToX = origin.x();
        FLastMoveToY = origin.y();
        EnterPolyline(end.x(), end.y(), Canvas);
        break;
    }
    case tkCursorVert:
    case tkCursorHoriz: {
        FinishPolyLine(Canvas);
        setLineAttributes(); // unconditionally
        // Modes 0 and 2 give a world position, 1 and 3 a screen position; the mixed modes
        // follow the general rule for the coordinate used.
        const TPoint p = mode == cmWorldMainScreenSec   ? world(Item.x, Item.y)
                         : mode == cmScreenMainWorldSec ? screen(Item.x, Item.y)
                                                        : point(true);
        if (kind == tkCursorVert)
            line(TPoint(p.x(), OffsetY), TPoint(p.x(), Height() - RcBRim - RcTRim + OffsetY));
        else
            line(TPoint(OffsetX, p.y()), TPoint(Width() - RcLRim - RcRRim + OffsetX, p.y()));
        break;
    }
    default:
        break;
    }
}
