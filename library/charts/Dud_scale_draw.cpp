// Dud_scale: painting the scale on its own or a foreign canvas: background and frame, base
// line, the ticks and labels of Ticks (or its message), and the caption.

#include "Dud_scale.h"
#include "Dud_scale_detail.h"

#include "GraphicsBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace dud_scale_detail;

void TScale::Paint() {
    // Designing() is never true here, so a hidden scale is never painted.
    if (!Visible() && !(Designing() && !FIsHelper))
        return;
    if (Loading() || FSuppressPaint)
        return;
    TCanvas* target = FForeignCv != nullptr ? FForeignCv : Canvas();
    const int ox = FForeignCv != nullptr ? FForCvPosX : 0;
    const int oy = FForeignCv != nullptr ? FForCvPosY : 0;
    target->SetFont(*Font());
    if (OnBeforeScaleRendered)
        OnBeforeScaleRendered(this, target);
    if (FTransparent) {
        target->Pen()->SetColor(FColorFG);
        DrawOn(target, ox, oy);
        if (OnAfterScaleRendered)
            OnAfterScaleRendered(this, target);
        return;
    }
    TBitmap bitmap(Width(), Height());
    TCanvas* cv = bitmap.Canvas();
    cv->SetFont(*Font());
    cv->Pen()->SetColor(FColorBG);
    cv->Brush()->SetColor(FColorBG);
    cv->Rectangle(0, 0, Width(), Height());
    cv->Pen()->SetColor(FColorFG);
    DrawOn(cv, 0, 0);
    if (OnAfterScaleRendered)
        OnAfterScaleRendered(this, cv);
    DrawFrame(cv, FFrameStyle, 0, 0, Width() - 1, Height() - 1, FColWhiteLine, clSilver,
              FColGrayLine, FColBlackLine, FColBlackLine);
    target->Draw(ox, oy, &bitmap);
}

void TScale::DrawOn(TCanvas* Target, int ox, int oy) {
    const std::int64_t right = std::int64_t(Width()) - FMarginRight - 1;
    const std::int64_t bottom = std::int64_t(Height()) - FMarginBottom - 1;
    int pos = 0;
    switch (FScaleType) {
    case sctXB:
        pos = Coord(oy + bottom);
        break;
    case sctXT:
        pos = Coord(std::int64_t(oy) + FMarginTop);
        break;
    case sctYL:
        pos = Coord(std::int64_t(ox) + FMarginLeft);
        break;
    case sctYR:
        pos = Coord(ox + right);
        break;
    }
    if (FScaleType == sctXB || FScaleType == sctXT)
        DrawXScale(Target, pos);
    else
        DrawYScale(Target, pos);
    if (!FDrawBaseLine)
        return;
    // Positions along the axis are not offset; both end pixels belong to the line.
    if (FScaleType == sctXB || FScaleType == sctXT) {
        Target->MoveTo(Coord(FMarginLeft), pos);
        Target->LineTo(Coord(right + 1), pos);
    } else {
        Target->MoveTo(pos, Coord(FMarginTop));
        Target->LineTo(pos, Coord(bottom + 1));
    }
}

void TScale::DrawXScale(TCanvas* Canvas, int PosY) {
    DrawScale(Canvas, PosY);
}

void TScale::DrawYScale(TCanvas* Canvas, int PosX) {
    DrawScale(Canvas, PosX);
}

void TScale::DrawScale(TCanvas* Canvas, int Pos) {
    if (Canvas == nullptr)
        return;
    // On a printer the text keeps its screen height in device pixels, like the geometry.
    if (Canvas->IsPrinterCanvas())
        SetCanvasFontSizeScaled(Canvas, Font()->Size());
    Canvas->Brush()->SetStyle(FTransparent ? bsClear : bsSolid);
    FTickCount = 0;
    FScaleTickPos = std::make_shared<std::vector<double>>(MaxScaleTickPos, 0.0);
    TTickPainter tp;
    tp.Canvas = Canvas;
    tp.Pos = Pos;
    tp.Vertical = FScaleType == sctYL || FScaleType == sctYR;
    tp.LabelHeight = Canvas->TextHeight(QStringLiteral("0"));
    const TScaleTicks ticks = Ticks();
    if (!ticks.Message.isEmpty())
        DrawDateTimeMessage(tp, ticks.Message);
    for (const TScaleTick& tick : ticks.Ticks)
        PaintTick(tp, tick);
    DrawCaption(Canvas, Pos);
}

void TScale::RecordTick(double Value) {
    if (FTickCount >= MaxScaleTickPos || FTickCount >= int(FScaleTickPos->size()))
        return;
    (*FScaleTickPos)[std::size_t(FTickCount)] = Value;
    ++FTickCount;
}

void TScale::PaintTick(const TTickPainter& tp, const TScaleTick& Tick) {
    if (Tick.Recorded)
        RecordTick(Tick.Value);
    const int pix = Tick.Pixel;
    TCanvas* cv = tp.Canvas;
    int chartX;
    int chartY;
    if (tp.Vertical) {
        chartX = tp.Pos;
        chartY = pix;
        cv->MoveTo(tp.Pos, pix);
        cv->LineTo(FScaleType == sctYL ? tp.Pos + Tick.Length : tp.Pos - Tick.Length, pix);
    } else {
        chartX = pix;
        chartY = tp.Pos;
        cv->MoveTo(pix, tp.Pos);
        cv->LineTo(pix, FScaleType == sctXT ? tp.Pos + Tick.Length : tp.Pos - Tick.Length);
    }
    auto fireDrawn = [&] {
        if (OnScaleTickDrawn)
            OnScaleTickDrawn(this, cv, FScaleType, Tick.Value, chartX, chartY);
    };
    if (Tick.Order == TTickEventOrder::TickFirst)
        fireDrawn();
    if (Tick.Label)
        DrawTickLabel(tp, Tick.Value, pix, *Tick.Label);
    if (Tick.DateLine)
        DrawDateLine(tp, Tick.Value, pix, *Tick.DateLine);
    if (Tick.Order == TTickEventOrder::LabelFirst)
        fireDrawn();
}

void TScale::DrawTickLabel(const TTickPainter& tp, double v, int Pix, QString Text) {
    if (!tp.Vertical) {
        PlaceXTickLabel(tp.Canvas, v, Pix, tp.Pos, std::move(Text));
        return;
    }
    if (OnBeforeTickLabel)
        OnBeforeTickLabel(this, FScaleType, v, Text);
    const std::int64_t w = tp.Canvas->TextWidth(Text);
    const std::int64_t left = FScaleType == sctYL ? std::int64_t(tp.Pos) + 8 : tp.Pos - w - 8;
    tp.Canvas->TextOut(Coord(left), Coord(std::int64_t(Pix) - tp.LabelHeight / 2), Text);
}

void TScale::PlaceXTickLabel(TCanvas* Canvas, double TickValue, int x, int y, QString Text) {
    if (OnBeforeTickLabel)
        OnBeforeTickLabel(this, FScaleType, TickValue, Text);
    const std::int64_t hw = Canvas->TextWidth(Text) / 2;
    const std::int64_t h = Canvas->TextHeight(Text);
    const std::int64_t X = x;
    const std::int64_t left = X + hw >= std::int64_t(Width()) - 2
                                  ? std::int64_t(Width()) - 2 * hw - 2
                                  : X - std::min(hw, X - 2);
    const std::int64_t top = FScaleType == sctXT ? std::int64_t(y) + 7 : y - 7 - h;
    Canvas->TextOut(Coord(left), Coord(top), Text);
}

void TScale::DrawCaption(TCanvas* Canvas, int Pos) {
    if (FUnitLabel.isEmpty())
        return;
    const std::int64_t w = Canvas->TextWidth(FUnitLabel);
    // The anchor along the axis: after the leading margin, the middle of the working area, or
    // before the trailing margin.
    auto along = [this](std::int64_t lead, std::int64_t trail, std::int64_t extent) {
        switch (FLblAnchor) {
        case uaSclCenter:
            return lead + (extent - lead - trail) / 2;
        case uaSclBotRgt:
            return extent - trail;
        case uaSclTopLft:
            break;
        }
        return lead;
    };
    std::int64_t x;
    std::int64_t y;
    if (FScaleType == sctXB || FScaleType == sctXT) {
        x = FLblPosX + along(FMarginLeft, FMarginRight, Width());
        y = std::int64_t(FLblPosY) + Pos;
    } else {
        y = FLblPosY + along(FMarginTop, FMarginBottom, Height());
        x = std::int64_t(FLblPosX) + Pos;
    }
    if (FLblAlign == taRightJustify)
        x -= w;
    else if (FLblAlign == taCenter)
        x -= w / 2;
    Canvas->TextOut(Coord(x), Coord(y), FUnitLabel);
}

void TScale::DrawDateLine(const TTickPainter& tp, double v, int Pix, QString Text) {
    TCanvas* cv = tp.Canvas;
    if (!tp.Vertical) {
        const int h = cv->TextHeight(Text);
        const std::int64_t row = FScaleType == sctXT ? std::int64_t(tp.Pos) + h : tp.Pos - h;
        PlaceXTickLabel(cv, v, Pix, Coord(row), std::move(Text));
        return;
    }
    if (OnBeforeTickLabel)
        OnBeforeTickLabel(this, FScaleType, v, Text);
    const std::int64_t w = cv->TextWidth(Text);
    const std::int64_t h = cv->TextHeight(Text);
    const std::int64_t left = FScaleType == sctYL ? std::int64_t(tp.Pos) + 8 : tp.Pos - w - 8;
    cv->TextOut(Coord(left), Coord(Pix - 3 * (h / 2)), Text);
}

void TScale::DrawDateTimeMessage(const TTickPainter& tp, const QStringList& Lines) {
    TCanvas* cv = tp.Canvas;
    // The middle of the range; a range without a finite middle puts it mid-axis.
    const double mid = (FRangeLow + FRangeHigh) / 2;
    const std::int64_t c = R2M(std::isfinite(mid) ? mid : std::numeric_limits<double>::quiet_NaN());
    if (!tp.Vertical) {
        for (const QString& line : Lines)
            cv->TextOut(Coord(c - cv->TextWidth(line) / 2), Coord(std::int64_t(tp.Pos) + 7), line);
        return;
    }
    const std::int64_t h = cv->TextHeight(QStringLiteral("T"));
    std::int64_t top = c - h;
    for (const QString& line : Lines) {
        const std::int64_t left =
            FScaleType == sctYL ? std::int64_t(tp.Pos) + 2 : tp.Pos - cv->TextWidth(line) - 2;
        cv->TextOut(Coord(left), Coord(top), line);
        top += h;
    }
}
