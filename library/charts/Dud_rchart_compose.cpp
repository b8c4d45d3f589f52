// Dud_rchart: composition of the data area: the grid of the active layer, the data items and
// annotations in the order the switches choose, the text labels and the frame, with the user
// hooks around them.

#include "Dud_math1.h"
#include "Dud_rchart.h"
#include "Dud_rchart_pixels.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace RChartPixels;

namespace {

constexpr int MaxGridLines = 1000;  // per direction
constexpr int MaxGridPoints = 1000; // in total

const double Ln10 = std::log(10.0);

double Log10(double v) {
    return std::log(v) / Ln10;
}

// Exponent e and leading digit m (1..10) of v, with log10 v first snapped to an integer
// within `snap` of it.
void Decade(double v, double snap, int& e, int& m) {
    double L = Log10(v);
    if (std::fabs(L - std::nearbyint(L)) < snap)
        L = std::nearbyint(L);
    e = IntNeg(L);
    m = RoundPix(std::pow(10.0, L - e));
}

// The grid positions of one axis below its upper end (at most MaxGridLines): linear steps,
// the decade modes -1 (powers of ten), -2 (1-2-5) and -3 (1..9 per decade) on a logarithmic
// axis, or the axis control's ticks for step 0. A hidden axis draws no ticks, so it gives none
// (what it recorded belongs to a range it showed earlier).
std::vector<double> GridPositions(const TScaleProps& props, const TScale& scale, double step) {
    const double lo = std::min(props.RangeLow(), props.RangeHigh());
    const double hi = std::max(props.RangeLow(), props.RangeHigh());
    const bool log = props.Logarithmic() && lo > 0;
    const int ticks = props.Visible() ? scale.NumTicks() : 0;
    std::vector<double> out;
    double v;
    int e = 0, m = 0;
    if (step == 0) {
        v = ticks >= 1 ? scale.TickPos(1) : MinOfTwo(props.RangeLow(), props.RangeHigh());
    } else if (step > 0 || !log) {
        v = IntPos(lo / step) * step;
    } else if (step == -1) {
        v = std::pow(10.0, IntPos(Log10(lo)));
    } else if (step == -2 || step == -3) {
        e = IntNeg(Log10(lo));
        m = RoundPix(std::pow(10.0, Log10(lo) - e));
        const double p = std::pow(10.0, e);
        v = step == -3 ? p * m : m <= 2 ? p * 2 : m <= 5 ? p * 5 : p * 10;
    } else {
        v = lo;
    }
    for (int k = 2; v < hi && int(out.size()) < MaxGridLines; ++k) {
        out.push_back(v);
        if (step == 0) {
            v = k <= ticks ? scale.TickPos(k) : MaxOfTwo(props.RangeLow(), props.RangeHigh());
        } else if (step > 0 || !log) {
            v += std::fabs(step);
        } else if (step == -1) {
            v *= 10;
        } else {
            Decade(v, 1e-14, e, m);
            const double p = std::pow(10.0, e);
            v = step == -2 ? (m <= 1 ? p * 2 : m <= 2 ? p * 5 : p * 10) : p * (m + 1);
        }
    }
    return out;
}

} // namespace

void TCustomRChart::ConstructDataBmp(TBitmap* Bitmap, int OffsetX, int OffsetY, bool BlkWhite,
                                     int FirstNewItem) {
    if (Bitmap == nullptr)
        return;
    ConstructDataBmpCanvas(Bitmap->Canvas(), OffsetX, OffsetY, BlkWhite, FirstNewItem);
}

void TCustomRChart::ConstructDataBmpCanvas(TCanvas* Canvas, int OffsetX, int OffsetY, bool BlkWhite,
                                           int FirstNewItem) {
    if (Canvas == nullptr)
        return;
    if (FAvoidDupMarks) {
        const int m = FDupMarksMinD;
        FPixMap.assign(std::size_t(std::max(0, Width() + 2 * m)),
                       std::vector<int>(std::size_t(std::max(0, Height() + 2 * m)), -1));
    }
    TPen* pen = Canvas->Pen();
    TBrush* brush = Canvas->Brush();
    const auto hook = [&](const TRenderEvent& event) {
        if (!event)
            return;
        const TColor penColor = pen->Color();
        const TColor brushColor = brush->Color();
        event(this, Canvas, RcTRim - OffsetY, RcLRim - OffsetX);
        pen->SetColor(penColor);
        brush->SetColor(brushColor);
    };
    hook(OnBeforeRenderData);

    pen->SetMode(pmCopy);
    if (RcGridStyle != gsNone && FirstNewItem == 0)
        DrawGrid(Canvas, OffsetX, OffsetY);

    DrawItemsInOrder(Canvas, OffsetX, OffsetY, BlkWhite);

    pen->SetWidth(1);
    FLastLWidth = 1;
    DrawTextLabels(Canvas, OffsetX, OffsetY);
    hook(OnDataRendered);

    pen->SetColor(FChartFrameCol);
    pen->SetStyle(psSolid);
    FLastPenCol = FChartFrameCol;
    FLastPenStyle = psSolid;
    const int r = OffsetX + DataAreaWidth() - 1;
    const int b = OffsetY + DataAreaHeight() - 1;
    Canvas->MoveTo(OffsetX, OffsetY);
    Canvas->LineTo(r, OffsetY);
    Canvas->LineTo(r, b);
    Canvas->LineTo(OffsetX, b);
    Canvas->LineTo(OffsetX, OffsetY);
}

void TCustomRChart::DrawItemsInOrder(TCanvas* Canvas, int OffsetX, int OffsetY, bool BlkWhite) {
    TPen* pen = Canvas->Pen();
    TBrush* brush = Canvas->Brush();
    // Renderer start.
    pen->SetWidth(RcLineWid);
    FLastLWidth = RcLineWid;
    FNumPPa = 0;
    FLastMoveToX = OffsetX;
    FLastMoveToY = OffsetY;
    Canvas->MoveTo(OffsetX, OffsetY);
    pen->SetColor(RcChartCol);
    pen->SetStyle(psSolid);
    brush->SetColor(RcChartCol);
    Canvas->Font()->SetColor(RcChartCol);
    FLastPenCol = RcChartCol;
    FLastPenStyle = psSolid;
    FLastBrushCol = RcChartCol;
    FLastFontCol = RcChartCol;

    const auto dataItems = [&] {
        for (int i = 0; i < FNumChartItems; ++i) {
            const TrcChartItem& stored = FDataContainer[std::size_t(i)];
            if (!FItClassVisib[stored.ItemClass] || !GetLayerVisib(stored.Layer))
                continue;
            if (!OnBeforeRenderChartItem) { // no handler: the stored item as it is, uncopied
                DrawContainerItemOnCanvas(Canvas, stored, i, false, FLongTextsData, BlkWhite,
                                          OffsetX, OffsetY);
                continue;
            }
            TrcChartItem item = stored;
            DoOnBeforeRenderChartItem(this, item, i, false);
            DrawContainerItemOnCanvas(Canvas, item, i, false, FLongTextsData, BlkWhite, OffsetX,
                                      OffsetY);
        }
        FinishPolyLine(Canvas);
    };
    // Annotations of the kinds `texts` selects (-1 all, 0 all but texts, 1 only texts).
    const auto annotations = [&](int texts) {
        for (int i = 0; i < FNumAnnoItems; ++i) {
            TrcChartItem item = FAnnoContainer[std::size_t(i)];
            const bool isText = item.ItemKind == tkText || item.ItemKind == tkTextOfs;
            if ((texts == 0 && isText) || (texts == 1 && !isText))
                continue;
            if (!FAnnoClassVisib[item.ItemClass] || !GetLayerVisib(item.Layer))
                continue;
            DoOnBeforeRenderChartItem(this, item, i, true);
            DrawContainerItemOnCanvas(Canvas, item, i, true, FLongTextsAnno, BlkWhite, OffsetX,
                                      OffsetY);
        }
    };

    if (!FAnnoBelowChart)
        dataItems();
    if (FAnnosVisible) {
        if (FAnnoTextOnTop) {
            annotations(0);
            annotations(1);
        } else {
            annotations(-1);
        }
        FinishPolyLine(Canvas);
    }
    if (FAnnoBelowChart)
        dataItems();
}

void TCustomRChart::DrawGrid(TCanvas* Canvas, int OffsetX, int OffsetY) {
    const int L = FActiveLayer;
    const TScaleProps& px = *FScalePropsX[L];
    const TScaleProps& py = *FScalePropsY[L];
    Canvas->Brush()->SetColor(RcChartCol);
    Canvas->Pen()->SetColor(RcGridCol);
    FLastBrushCol = RcChartCol;
    const auto toCanvas = [&](double x, double y) {
        int cx = 0, cy = 0;
        R2M(L, x, y, cx, cy);
        return TPoint(ClampPix(std::int64_t(cx) + OffsetX - RcLRim),
                      ClampPix(std::int64_t(cy) + OffsetY - RcTRim));
    };
    const auto line = [&](TPoint a, TPoint b) {
        Canvas->MoveTo(a.x(), a.y());
        Canvas->LineTo(b.x(), b.y());
    };
    const GridStyleType style = RcGridStyle;
    const bool vertical =
        style == gsVertLines || style == gsVertDotLines || style == gsLines || style == gsDotLines;
    const bool horizontal = style == gsHorizLines || style == gsHorizDotLines || style == gsLines ||
                            style == gsDotLines;
    const bool dotted = style == gsVertDotLines || style == gsHorizDotLines || style == gsDotLines;
    if (style == gsPoints) {
        const std::vector<double> xs = GridPositions(px, *FScalesX[L], RcGridDx);
        const std::vector<double> ys = GridPositions(py, *FScalesY[L], RcGridDy);
        int count = 0;
        for (const double x : xs)
            for (const double y : ys) {
                if (count++ >= MaxGridPoints)
                    return;
                const TPoint p = toCanvas(x, y);
                Canvas->SetPixels(p.x(), p.y(), RcGridCol);
            }
        return;
    }
    Canvas->Pen()->SetStyle(dotted ? psDot : psSolid);
    if (vertical)
        for (const double x : GridPositions(px, *FScalesX[L], RcGridDx))
            line(toCanvas(x, py.RangeLow()), toCanvas(x, py.RangeHigh()));
    if (horizontal)
        for (const double y : GridPositions(py, *FScalesY[L], RcGridDy))
            line(toCanvas(px.RangeLow(), y), toCanvas(px.RangeHigh(), y));
    Canvas->Pen()->SetStyle(psSolid);
}

void TCustomRChart::DrawTextLabels(TCanvas* Canvas, int OffsetX, int OffsetY, int TransformLayer) {
    TPen* pen = Canvas->Pen();
    TBrush* brush = Canvas->Brush();
    for (int n = MaxTextLabels; n >= 1; --n) { // label 1 ends on top
        const TTextLabel& tl = *FTextLabels[n];
        if (tl.Mode() == tlOff || !GetLayerVisib(tl.Layer()) || !tl.Visible())
            continue;
        int wx = 0, wy = 0;
        R2M(TransformLayer >= 1 ? TransformLayer : tl.Layer(), tl.PosX(), tl.PosY(), wx, wy);
        const TTxtLblAttachMode attach = tl.AttachToData();
        const bool worldX = attach == tlamXOnly || attach == tlamBoth;
        const bool worldY = attach == tlamYOnly || attach == tlamBoth;
        int x = ClampPix(std::int64_t(worldX ? wx : RoundPix(tl.PosX())) + OffsetX - RcLRim);
        int y = ClampPix(std::int64_t(worldY ? wy : RoundPix(tl.PosY())) + OffsetY - RcTRim);

        Canvas->SetFont(*tl.Font());
        pen->SetColor(tl.ColorBorder());
        pen->SetStyle(psSolid);
        const TBrushStyle fillStyle = tl.Transparent() ? bsClear : bsSolid;
        brush->SetColor(tl.ColorBkg());
        brush->SetStyle(fillStyle);
        FLastBrushCol = tl.ColorBkg();

        const QString caption = tl.Caption();
        const QStringList lines = caption.split(QChar(10));
        const int n_lines = int(lines.size());
        int w = 0;
        for (const QString& line : lines)
            w = std::max(w, Canvas->TextWidth(line));
        if (w == 0)
            w = Canvas->TextWidth(caption);
        const int h = Canvas->TextHeight(caption);
        switch (tl.VerticalAlignment()) {
        case vaTop:
            y += h * n_lines;
            break;
        case vaCenter:
            y += h * n_lines / 2;
            break;
        case vaBottom:
            break;
        }
        if (tl.Alignment() == taRightJustify)
            x -= w;
        else if (tl.Alignment() == taCenter)
            x -= w / 2;

        const TRect box = Rect(x - 4, y - h * n_lines - 2, x + w + 4, y + 2);
        const auto filledBox = [&] { // tlsimple and tlUnderline: the box in the background colour
            if (tl.Transparent())
                return;
            pen->SetColor(tl.ColorBkg());
            Canvas->Rectangle(box);
        };
        const auto borderedBox = [&] {
            pen->SetColor(tl.ColorBorder());
            brush->SetColor(tl.ColorBkg());
            brush->SetStyle(fillStyle);
            Canvas->Rectangle(box);
        };
        switch (tl.Mode()) {
        case tlsimple:
            filledBox();
            break;
        case tlBox:
            borderedBox();
            break;
        case tlUnderline:
            filledBox();
            pen->SetColor(tl.ColorBorder());
            Canvas->MoveTo(x, y);
            Canvas->LineTo(x + w, y);
            break;
        case tlShadow:
            pen->SetColor(tl.ColorShadow());
            brush->SetColor(tl.ColorShadow());
            brush->SetStyle(bsSolid);
            Canvas->Rectangle(box.Left + tl.ShadowDx(), box.Top + tl.ShadowDy(),
                              box.Right + tl.ShadowDx(), box.Bottom + tl.ShadowDy());
            borderedBox();
            break;
        case tlOff:
            break;
        }
        // The caption over the box, on a clear background.
        brush->SetStyle(bsClear);
        if (n_lines == 1) {
            Canvas->TextOut(x, y - h, caption);
        } else {
            for (int i = 0; i < n_lines; ++i) {
                const int lw = Canvas->TextWidth(lines[i]);
                const int o = tl.Alignment() == taRightJustify ? w - lw
                              : tl.Alignment() == taCenter     ? (w - lw) / 2
                                                               : 0;
                Canvas->TextOut(x + o, y - h * (n_lines - i), lines[i]);
            }
        }
        brush->SetColor(tl.ColorBkg());
        brush->SetStyle(fillStyle);
    }
}

void TCustomRChart::SetGridDx(double x) {
    if (!(x >= -3))
        return; // also refuses NaN
    RcGridDx = x;
    RepaintIfAuto();
}

void TCustomRChart::SetGridDy(double x) {
    if (!(x >= -3))
        return;
    RcGridDy = x;
    RepaintIfAuto();
}

void TCustomRChart::SetGridStyle(GridStyleType value) {
    RcGridStyle = value;
    RepaintIfAuto();
}
