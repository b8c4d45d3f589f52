// Dud_rchart: the paint pipeline: the face, shadow, caption and axes on ChartBmp, the data-area
// background on GrafBmp, the mouse trace, and the crosshairs with their cheap redraw.

#include "Dud_rchart.h"
#include "Dud_rchart_detail.h"
#include "Dud_rchart_pixels.h"
#include "RtlHandlerHold.h"

#include <algorithm>
#include <vector>

using namespace RChartPixels;

namespace {

// Saves the pen (colour, width, style) and the brush style of a canvas and restores them.
struct TPenBrushKeeper {
    TCanvas* Canvas;
    TColor Color;
    int Width;
    TPenStyle Style;
    TBrushStyle BrushStyle;
    explicit TPenBrushKeeper(TCanvas* canvas)
        : Canvas(canvas), Color(canvas->Pen()->Color()), Width(canvas->Pen()->Width()),
          Style(canvas->Pen()->Style()), BrushStyle(canvas->Brush()->Style()) {}
    ~TPenBrushKeeper() {
        Canvas->Pen()->SetColor(Color);
        Canvas->Pen()->SetWidth(Width);
        Canvas->Pen()->SetStyle(Style);
        Canvas->Brush()->SetStyle(BrushStyle);
    }
};

void PenAndBrush(TCanvas* Canvas, TColor pen, TColor brush) {
    Canvas->Pen()->SetColor(pen);
    Canvas->Brush()->SetColor(brush);
    Canvas->Brush()->SetStyle(bsSolid);
}

} // namespace

bool TCustomRChart::CanPaintNow() const {
    // Visible is the control's own setting: a chart not explicitly hidden paints, also while
    // its window is not on the screen.
    const bool visible = !isHidden() || !testAttribute(Qt::WA_WState_ExplicitShowHide);
    return (visible || Designing()) && !Loading() && !FSuppressPaint;
}

void TCustomRChart::Paint() {
    if (!CanPaintNow())
        return;
    ConstructChartBmp(FChartBmp->Canvas());
    RedrawDataArea();
}

void TCustomRChart::RedrawDataArea() {
    FGrafBmp->SetSize(std::max(0, DataAreaWidth()), std::max(0, DataAreaHeight()));
    InitGraf(FGrafBmp->Canvas(), 0, 0, FGrafBmp->Width(), FGrafBmp->Height());
    ConstructDataBmp(FGrafBmp.get(), 0, 0, false, 0);
    DrawMouseTrace(0, 0, FGrafBmp.get());
    FChartBmp->Canvas()->SetCopyMode(cmSrcCopy);
    FChartBmp->Canvas()->Draw(RcLRim, RcTRim, FGrafBmp.get());
    DrawFinish(0, 0, FChartBmp.get(), Canvas());
}

void TCustomRChart::ConstructChartBmp(TCanvas* Canvas) {
    const int W = Width();
    const int H = Height();
    FChartBmp->SetSize(W, H);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetMode(pmCopy);
    Canvas->Pen()->SetWidth(1);
    PenAndBrush(Canvas, RcWindCol, RcWindCol);
    Canvas->Rectangle(0, 0, W, H);

    if (const int s = F3DRim; s > 0) {
        PenAndBrush(Canvas, RcShadowBakCol, RcShadowBakCol);
        Canvas->Rectangle(W - s, 0, W, s);
        Canvas->Rectangle(0, H - s, s, H);
        // ssFlying: bands in the shadow colour starting s - 1 pixels in (a floating plate);
        // ssBox: black-outlined bands from the corner (the sides of a box).
        const bool flying = RcShadowStyle == ssFlying;
        PenAndBrush(Canvas, flying ? FShadowColor : clBlack, FShadowColor);
        const int v = flying ? s - 1 : 0;
        Canvas->Polygon(
            {TPoint(v, H - s), TPoint(s - 1, H - 1), TPoint(W - 1, H - 1), TPoint(W - s, H - s)});
        Canvas->Polygon(
            {TPoint(W - s, H - s), TPoint(W - 1, H - 1), TPoint(W - 1, s - 1), TPoint(W - s, v)});
        Canvas->Pen()->SetColor(clBlack);
        Canvas->MoveTo(0, 0);
        Canvas->LineTo(W - s, 0);
        Canvas->LineTo(W - s, H - s);
        Canvas->LineTo(0, H - s);
        Canvas->LineTo(0, 0);
    }

    Canvas->Pen()->SetColor(FChartFrameCol);
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->SetFont(*Font());
    // On a printer the caption is sized at the screen's resolution like every other text, so
    // that the printer mapping scales it as the rest of the chart.
    if (Canvas->IsPrinterCanvas())
        SetCanvasFontSizeScaled(Canvas, Font()->Size());

    QString t = FChartCaption;
    int w = Canvas->TextWidth(t);
    if (FCaptTrim != 0 && w > 0) {
        const int avail = dud_rchart_detail::DataArea(*this).SpanX();
        const int c = RoundPix(avail * 0.01 * FCaptTrim);
        if (c < w) {
            const int keep = std::max(0, RoundPix(double(t.length()) * c / w) - 2);
            t = t.left(keep) + QStringLiteral("...");
            w = Canvas->TextWidth(t);
        }
    }
    int x = FCaptPosX;
    switch (FCaptAnchorX) {
    case cahControlLeft:
        break;
    case cahChartLeft:
        x += RcLRim;
        break;
    case cahChartCenter:
        x += RcLRim + dud_rchart_detail::DataArea(*this).SpanX() / 2;
        break;
    case cahChartRight:
        x += dud_rchart_detail::DataArea(*this).Right;
        break;
    case cahControlRight:
        x += W;
        break;
    }
    int y = FCaptPosY;
    switch (FCaptAnchorY) {
    case cavControlTop:
        break;
    case cavChartTop:
        y += RcTRim;
        break;
    case cavChartCenter:
        y += RcTRim + dud_rchart_detail::DataArea(*this).SpanY() / 2;
        break;
    case cavChartBottom:
        y += H - RcBRim;
        break;
    case cavControlBottom:
        y += H;
        break;
    }
    if (FCaptAlignment == taRightJustify)
        x -= w;
    else if (FCaptAlignment == taCenter)
        x -= w / 2;
    if (!t.isEmpty())
        Canvas->TextOut(x, y, t);

    AdjustScaling(); // a logarithmic axis over non-positive values ends the paint here

    // The axis controls draw on this canvas (ChartBmp's, or an export's for its duration).
    for (auto* scales : {&FScalesX, &FScalesY}) {
        for (int L = 1; L <= MaxLayers; ++L) {
            TScale* scale = (*scales)[L];
            const TScaleProps* props = scales == &FScalesX
                                           ? static_cast<const TScaleProps*>(FScalePropsX[L].get())
                                           : FScalePropsY[L].get();
            SetScaleProps(scale, props);
            scale->UseForeignCanvas(Canvas, 0, 0);
            scale->ForcePaint();
            scale->UseForeignCanvas(FChartBmp->Canvas(), 0, 0);
        }
    }
    if (OnScalesRendered)
        OnScalesRendered(this, Canvas, 0, 0);
}

void TCustomRChart::InitGraf(TCanvas* Canvas, int Left, int Top, int Width, int Height) {
    const int Right = Left + Width;
    const int Bottom = Top + Height;
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetMode(pmCopy);
    Canvas->SetCopyMode(cmSrcCopy);
    PenAndBrush(Canvas, FChartFrameCol, RcChartCol);
    FLastBrushCol = RcChartCol;

    TBakGndImg& bg = *FBakGndFile;
    if (!bg.Name().isEmpty()) {
        try {
            FAuxBmp->LoadFromFile(bg.Name());
        } catch (const std::exception&) {
            // Dropped for good, without a message and without the repaint a change would ask.
            {
                const THandlerHold quiet(bg.OnChange);
                bg.SetName(QString());
            }
            Canvas->Rectangle(Left, Top, Right, Bottom);
            return;
        }
        const int bw = FAuxBmp->Width();
        const int bh = FAuxBmp->Height();
        switch (bg.FillMode()) {
        case bfSimple:
            Canvas->Rectangle(0, 0, Width, Height);
            Canvas->Draw(0, 0, FAuxBmp.get());
            break;
        case bfStretch:
            Canvas->StretchDraw(Rect(0, 0, Width, Height), FAuxBmp.get());
            break;
        case bfTile:
            if (bw <= 0 || bh <= 0)
                break;
            for (int i = 1; i <= (Width - 1) / bw + 1; ++i)
                for (int j = 1; j <= (Height - 1) / bh + 1; ++j)
                    Canvas->Draw(bw * (i - 1), bh * (j - 1), FAuxBmp.get());
            break;
        }
        return;
    }

    Canvas->Rectangle(Left, Top, Right, Bottom);
    if (bg.AreaMode() == bamNone)
        return;
    PenAndBrush(Canvas, bg.AreaColor(), bg.AreaColor());
    FLastBrushCol = bg.AreaColor();
    int xL = 0, yT = 0, xR = 0, yB = 0;
    R2M(FActiveLayer, bg.AreaLeft(), bg.AreaTop(), xL, yT);
    R2M(FActiveLayer, bg.AreaRight(), bg.AreaBottom(), xR, yB);
    ClampPixelPair(xL, yT);
    ClampPixelPair(xR, yB);
    xL += Left - RcLRim;
    xR += Left - RcLRim;
    yT += Top - RcTRim;
    yB += Top - RcTRim;
    std::vector<TRect> areas;
    switch (bg.AreaMode()) {
    case bamNone:
        break;
    case bamLeft:
        areas = {Rect(Left, Top, xL, Bottom)};
        break;
    case bamRight:
        areas = {Rect(xR, Top, Right, Bottom)};
        break;
    case bamTop:
        areas = {Rect(Left, Top, Right, yT)};
        break;
    case bamBottom:
        areas = {Rect(Left, yB, Right, Bottom)};
        break;
    case bamVStripe:
        areas = {Rect(xL, Top, xR, Bottom)};
        break;
    case bamHStripe:
        areas = {Rect(Left, yT, Right, yB)};
        break;
    case bamRect:
        areas = {Rect(xL, yT, xR, yB)};
        break;
    case bamRectInv:
        areas = {Rect(Left, Top, Right, yT), Rect(Left, yB, Right, Bottom),
                 Rect(Left, Top, xL, Bottom), Rect(xR, Top, Right, Bottom)};
        break;
    case bamVStripeInv:
        areas = {Rect(Left, Top, xL, Bottom), Rect(xR, Top, Right, Bottom)};
        break;
    case bamHStripeInv:
        areas = {Rect(Left, Top, Right, yT), Rect(Left, yB, Right, Bottom)};
        break;
    }
    for (const TRect& r : areas)
        Canvas->Rectangle(r);
}

void TCustomRChart::DrawMouseTrace(int X, int Y, TBitmap* Bitmap) {
    if (FNumMTrace <= 0 || Bitmap == nullptr)
        return;
    TCanvas* cv = Bitmap->Canvas();
    const TPenBrushKeeper keep(cv);
    const int n = std::min(FNumMTrace, int(FMTrace.size()));
    const auto toCanvas = [&](const TColoredPoint& p) {
        int px = 0, py = 0;
        R2M(FActiveLayer, p.X, p.Y, px, py);
        return TPoint(ClampPix(std::int64_t(px) + X - RcLRim),
                      ClampPix(std::int64_t(py) + Y - RcTRim));
    };
    for (int k = 1; k < n; ++k) {
        const TColoredPoint& from = FMTrace[std::size_t(k - 1)];
        const TColoredPoint& to = FMTrace[std::size_t(k)];
        if (from.Flag & 1)
            continue; // pen lifted after `from`
        cv->Pen()->SetColor(to.Color);
        cv->Pen()->SetMode((to.Flag & 2) ? pmXor : pmCopy);
        const TPoint a = toCanvas(from);
        const TPoint b = toCanvas(to);
        cv->MoveTo(a.x(), a.y());
        cv->LineTo(b.x(), b.y());
        cv->Pen()->SetMode(pmCopy);
    }
}

void TCustomRChart::DrawCrossHairs(int X, int Y, TBitmap* Bitmap) {
    if (Bitmap == nullptr)
        return;
    bool any = false;
    for (int n = 1; n <= MaxCrossHairs; ++n)
        any = any || FCrossHair[n]->Mode() != chOff;
    if (!any)
        return;
    TCanvas* cv = Bitmap->Canvas();
    const TPenBrushKeeper keep(cv);
    const dud_rchart_detail::TDataArea area = dud_rchart_detail::DataArea(*this);
    const int right = area.Right;
    const int bottom = area.Bottom;
    for (int n = MaxCrossHairs; n >= 1; --n) { // crosshair 1 ends on top
        const TCrossHair& ch = *FCrossHair[n];
        if (ch.Mode() == chOff)
            continue;
        int cx = 0, cy = 0;
        R2M(ch.Layer(), ch.PosX(), ch.PosY(), cx, cy);
        cv->Pen()->SetColor(ch.Color());
        cv->Pen()->SetWidth(ch.LineWid());
        cv->Pen()->SetStyle(ch.LineType());
        cv->Brush()->SetColor(RcChartCol);
        const int h = ch.LineWid() / 2;
        const bool insideX = RcLRim + h < cx && cx < right - h;
        const bool insideY = RcTRim + h < cy && cy < bottom - h;
        // Shifted into the bitmap, whose (0, 0) is control pixel (X, Y).
        const auto line = [&](int x1, int y1, int x2, int y2) {
            cv->MoveTo(x1 - X, y1 - Y);
            cv->LineTo(x2 - X, y2 - Y);
        };
        const TCrossHMode mode = ch.Mode();
        if ((mode == chHoriz || mode == chBoth) && insideY)
            line(RcLRim + h + 1, cy, right - h, cy);
        if ((mode == chVert || mode == chBoth) && insideX)
            line(cx, RcTRim + h + 1, cx, bottom - h);
        if (mode == chCrossBox && insideX && insideY) {
            line(cx - 13, cy, cx + 14, cy);
            line(cx, cy - 13, cx, cy + 14);
            cv->Brush()->SetStyle(bsClear);
            cv->Pen()->SetStyle(psSolid);
            cv->Pen()->SetColor(clWhite);
            cv->Rectangle(cx - 3 - X, cy - 3 - Y, cx + 4 - X, cy + 4 - Y);
            cv->Pen()->SetColor(clBlack);
            cv->Rectangle(cx - 2 - X, cy - 2 - Y, cx + 3 - X, cy + 3 - Y);
        }
        if (mode == chBox && insideX && insideY) {
            cv->Brush()->SetStyle(bsClear);
            cv->Rectangle(cx - 4 - X, cy - 4 - Y, cx + 5 - X, cy + 5 - Y);
        }
    }
}

void TCustomRChart::DrawFinish(int X, int Y, TBitmap* Bitmap, TCanvas* Canvas) {
    DrawCrossHairs(X, Y, Bitmap);
    if (Canvas == nullptr || Bitmap == nullptr)
        return;
    Canvas->SetCopyMode(cmSrcCopy);
    Canvas->Draw(X, Y, Bitmap);
}

void TCustomRChart::CrossHairSetup(int ch, TColor chColor, TCrossHMode Mode, TPenStyle LineType,
                                   int LineWidth) {
    if (ch < 1 || ch > MaxCrossHairs)
        return;
    TCrossHair& c = *FCrossHair[ch];
    c.SetCrossHColor(chColor);
    c.SetCrossHMode(Mode);
    c.SetCrossHLineType(LineType);
    c.SetCrossHLineWid(LineWidth);
    // The kept data picture erases the old crosshairs; the axes are not drawn again.
    FChartBmp->Canvas()->SetCopyMode(cmSrcCopy);
    FChartBmp->Canvas()->Draw(RcLRim, RcTRim, FGrafBmp.get());
    DrawFinish(0, 0, FChartBmp.get(), Canvas());
}

void TCustomRChart::CrossHairSetPos(int chnum, double x, double y) {
    if (chnum < 1 || chnum > MaxCrossHairs)
        return;
    FCrossHair[chnum]->SetPos(x, y); // notifies only when the position changes
    ShowCrossHairMove(chnum);
}
