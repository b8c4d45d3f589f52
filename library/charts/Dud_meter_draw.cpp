// Dud_meter: Paint. The picture is built in a fresh bitmap of the control's size, in a fixed
// order (background, bands, scale, caption, needles, cover, lamps, OnMeterRendered, frame),
// and shown in one copy.

#include "Dud_meter.h"

#include "Dud_math1.h"
#include "Dud_stringl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>

namespace {
// Pixel positions handed to the canvas stay within this bound (rims and sizes may be any
// integers; reals that are no number end at the low bound).
constexpr std::int64_t CoordLimit = 1'000'000'000;
// Tick walks stop after this many ticks whatever the range (the widest logarithmic range,
// 1e-100 .. 1e308, has about 3,700).
constexpr int MaxTicks = 100'000;
// Decade walk tolerance: a tick within this factor of a range end counts as inside.
constexpr double DecadeSlack = 0.999999999;

int Pix(double v) {
    return static_cast<int>(RoundLimit(v, -CoordLimit, CoordLimit));
}

int Px(std::int64_t v) {
    return static_cast<int>(std::clamp(v, -CoordLimit, CoordLimit));
}

double Rad(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

void Line(TCanvas* cv, TColor color, std::initializer_list<TPoint> points) {
    cv->Pen()->SetColor(color);
    auto p = points.begin();
    cv->MoveTo(p->x(), p->y());
    for (++p; p != points.end(); ++p)
        cv->LineTo(p->x(), p->y());
}
} // namespace

// The dial in pixels: centre, radius and the rounded radius r0.
struct TMeter::TDial {
    double CX = 0, CY = 0, R = 0;
    int r0 = 0;

    // The point at distance r from the pivot in direction alpha (degrees, y up).
    TPoint At(double alpha, double r) const {
        const double a = Rad(alpha);
        return TPoint(Pix(CX + r * std::cos(a)), Pix(CY - r * std::sin(a)));
    }
    // The ray end point of alpha: the start or end of arcs and pies.
    TPoint RayEnd(double alpha) const {
        const double a = Rad(alpha);
        return TPoint(Px(std::int64_t(CX) + Pix(std::cos(a) * R)),
                      Px(std::int64_t(CY) - Pix(std::sin(a) * R)));
    }
    void Tick(TCanvas* cv, double alpha, double length) const {
        const TPoint outer = At(alpha, R);
        const TPoint inner = At(alpha, R - length);
        cv->MoveTo(outer.x(), outer.y());
        cv->LineTo(inner.x(), inner.y());
    }
};

double TMeter::DialAngle(double v) const {
    double g;
    if (FLogarithmic && v > 0 && FMinValue > 0 && FMaxValue > 0)
        g = (std::log(v) - std::log(FMinValue)) / (std::log(FMaxValue) - std::log(FMinValue));
    else
        g = (v - FMinValue) / (FMaxValue - FMinValue);
    return 90.0 + FMeterAngle / 2.0 - FMeterAngle * g;
}

void TMeter::Paint() {
    // Loaded paints once the settings are complete.
    if (!FConstructed || Loading())
        return;
    if (!(FMeterRadius > 0))
        return;
    TDial d;
    d.CX = FMeterCenterX;
    d.CY = FMeterCenterY;
    d.R = FMeterRadius;
    d.r0 = Pix(FMeterRadius);

    TBitmap bitmap(Width(), Height());
    TCanvas* cv = bitmap.Canvas();
    DrawBackground(cv);
    if (FScaleBkVis)
        DrawBands(cv, d);
    cv->Brush()->SetStyle(bsClear);
    if (FScaleVis)
        DrawScale(cv, d);
    DrawCaption(cv);
    DrawNeedles(cv);
    DrawCover(cv);
    DrawLamps(cv);
    if (OnMeterRendered)
        OnMeterRendered(this, cv);
    DrawFrameLines(cv);
    Canvas()->Draw(0, 0, &bitmap);
}

void TMeter::DrawBackground(TCanvas* cv) {
    const int W = Width(), H = Height();
    if (FBakGndFName.isEmpty()) {
        cv->SetFont(*Font());
        cv->Brush()->SetColor(FColorBakG);
        cv->Pen()->SetColor(FColorBakG);
        cv->Rectangle(0, 0, W, H);
        return;
    }
    const int bw = AuxBGBmp->Width(), bh = AuxBGBmp->Height();
    switch (FBGFillMode) {
    case bfSimple:
        cv->Pen()->SetColor(clBlack);
        cv->Brush()->SetColor(clWhite);
        cv->Rectangle(0, 0, W, H);
        cv->Draw(0, 0, AuxBGBmp.get());
        break;
    case bfStretch:
        cv->StretchDraw(TRect{0, 0, W, H}, AuxBGBmp.get());
        break;
    case bfTile:
        if (bw <= 0 || bh <= 0)
            break;
        for (int i = 1; i <= (W - 1) / bw + 1; ++i)
            for (int j = 1; j <= (H - 1) / bh + 1; ++j)
                cv->StretchDraw(TRect{bw * (i - 1), bh * (j - 1), bw * i, bh * j}, AuxBGBmp.get());
        break;
    }
}

void TMeter::DrawBands(TCanvas* cv, const TDial& d) const {
    const int ro = Pix(d.R + 4);
    const int ri = Pix((100 - FScaleBakWidth) * d.R / 100);
    const std::int64_t cx = FMeterCenterX, cy = FMeterCenterY;
    const double aS = 90.0 + FMeterAngle / 2.0, aE = 90.0 - FMeterAngle / 2.0;
    const double aL = DialAngle(FLowThreshold), aH = DialAngle(FHighThreshold);
    cv->Brush()->SetStyle(bsSolid);
    auto band = [&](TColor color, double from, double to) {
        if (!(std::fabs(Rad(from) - Rad(to)) > 1e-6))
            return;
        const TPoint p1 = d.RayEnd(from), p2 = d.RayEnd(to);
        cv->Brush()->SetColor(color);
        cv->Pen()->SetColor(color);
        cv->Pie(Px(cx - ro), Px(cy - ro), Px(cx + ro + 1), Px(cy + ro), p1.x(), p1.y(), p2.x(),
                p2.y());
    };
    band(FColorBakGLow, aL, aS);
    band(FColorBakGNorm, aH, aL);
    band(FColorBakGHigh, aE, aH);
    cv->Brush()->SetColor(FColorBakG);
    cv->Pen()->SetColor(FColorBakG);
    cv->Ellipse(Px(cx - ri), Px(cy - ri), Px(cx + ri + 1), Px(cy + ri));
}

void TMeter::DrawScale(TCanvas* cv, const TDial& d) {
    cv->Pen()->SetColor(FColorScale);
    cv->Brush()->SetStyle(bsClear);
    if (FScaleLine) {
        const std::int64_t cx = FMeterCenterX, cy = FMeterCenterY;
        const TPoint e = d.RayEnd(90.0 - FMeterAngle / 2.0);
        const TPoint s = d.RayEnd(90.0 + FMeterAngle / 2.0);
        cv->Arc(Px(cx - d.r0), Px(cy - d.r0), Px(cx + d.r0 + 1), Px(cy + d.r0), e.x(), e.y(), s.x(),
                s.y());
    }

    Extended first = 0, step = 0;
    std::uint16_t nsub = 1;
    CalcScalePars(FNrTicks, FMinValue, FMaxValue, first, step, nsub);
    // A range whose ends meet or are no numbers (possible only after loading such settings)
    // has no ticks to walk.
    if (!std::isfinite(double(step)) || !(step > 0) || !std::isfinite(double(first)))
        return;

    if (FShortTicks) {
        const Extended sub = step / nsub;
        const Extended start = first - step;
        for (int w = 0; w < MaxTicks; ++w) {
            const Extended t = start + w * sub;
            const Extended q = (t - first) / step;
            if (std::fabs(q - std::trunc(q)) > 1e-5L && t >= FMinValue)
                d.Tick(cv, DialAngle(double(t)), 4);
            if (!(start + (w + 1) * sub <= FMaxValue + 0.001L * sub))
                break;
        }
    }

    cv->SetFont(*Font());
    cv->Font()->SetColor(FColorScale);
    const QString widest = strff(FMaxValue, 1, FDecPlaces);
    const double ix = cv->TextWidth(widest) / 2.0 + 15;
    const double iy = cv->TextHeight(widest) / 2.0 + 15;
    const bool decades = FLogarithmic && FMinValue > 0 && FMaxValue > 0 &&
                         std::fabs(std::log10(FMaxValue / FMinValue)) >= 1;
    if (decades)
        DrawDecadeTicks(cv, d, ix, iy);
    else
        DrawLinearTicks(cv, d, double(first), double(step), ix, iy);
}

void TMeter::DrawLinearTicks(TCanvas* cv, const TDial& d, double firstTick, double step, double ix,
                             double iy) {
    const Extended first = firstTick;
    for (int w = 0; w < MaxTicks; ++w) {
        const double t = double(first + w * Extended(step));
        d.Tick(cv, DialAngle(t), 8);
        DrawLabel(cv, d, t, ix, iy, strff(t, 1, FDecPlaces));
        if (!(first + (w + 1) * Extended(step) <= FMaxValue + 0.001L * step))
            break;
    }
}

void TMeter::DrawDecadeTicks(TCanvas* cv, const TDial& d, double ix, double iy) {
    // K: the decade at or below Min; the walk runs decade by decade up to Max.
    const double K = std::pow(10.0, std::floor(std::log10(DecadeSlack * FMinValue)));
    double L = 1;
    int count = 0;
    do {
        for (int m = 1; m <= 9; ++m) {
            const double v = m * K * L;
            if (v / DecadeSlack > FMinValue && v * DecadeSlack < FMaxValue) {
                d.Tick(cv, DialAngle(v), 8);
                if (m == 1 || m == 2 || m == 5)
                    DrawLabel(cv, d, v, ix, iy, strff(v, 1, FDecPlaces));
            }
        }
        L *= 10;
    } while (!(DecadeSlack * K * L > FMaxValue) && ++count < MaxTicks);
}

void TMeter::DrawLabel(TCanvas* cv, const TDial& d, double t, double ix, double iy,
                       const QString& text) {
    const double a = Rad(DialAngle(t));
    const int X = Pix(std::cos(a) * (d.R - ix) + d.CX);
    const int Y = Pix(d.CY - std::sin(a) * (d.R - iy));
    QString label = text;
    if (OnBeforeDrawScaleLabel)
        OnBeforeDrawScaleLabel(this, cv, label, X - cv->TextWidth(label) / 2,
                               Y - cv->TextHeight(label) / 2);
    if (label.isEmpty())
        return;
    cv->TextOut(X - cv->TextWidth(label) / 2, Y - cv->TextHeight(label) / 2, label);
}

void TMeter::DrawCaption(TCanvas* cv) const {
    cv->SetFont(*FFontCaption);
    cv->Brush()->SetStyle(bsClear);
    cv->TextOut(
        Px(std::int64_t(FMeterCenterX) - cv->TextWidth(FCaption) / 2),
        Px(std::int64_t(FMeterCenterY) - Pix(FMeterRadius / 3) - cv->TextHeight(FCaption) / 2),
        FCaption);
}

void TMeter::DrawNeedles(TCanvas* cv) {
    bool drawn = false;
    if (OnBeforeDrawNeedle)
        OnBeforeDrawNeedle(this, cv, drawn);
    if (drawn)
        return;
    cv->Brush()->SetStyle(bsSolid);
    // The secondary needle lies under the primary one.
    if (FNeedle2Layout->Visible())
        DrawNeedle(cv, *FNeedle2Layout, DialAngle(FValue2));
    DrawNeedle(cv, *FNeedleLayout, DialAngle(FValue));
}

void TMeter::DrawNeedle(TCanvas* cv, const TNeedleLayout& n, double alpha) const {
    const double CX = FMeterCenterX, CY = FMeterCenterY;
    const double theta = Rad(alpha);
    const double len = n.PercentNeedleLength() * (FMeterRadius - 4) * 0.01;
    const double xt = Pix(std::cos(theta) * len + CX);
    const double yt = Pix(CY - std::sin(theta) * len);
    const double h = Rad(n.HeadAngle());
    const double F = std::sin(theta) * n.Thickness() / 2;
    const double G = std::cos(theta) * n.Thickness() / 2;
    const double size = n.HeadSize(), mid = n.HeadMidLeng();
    const double c = std::cos(theta), s = std::sin(theta);
    const TPoint outline[7] = {
        TPoint(Pix(xt - std::cos(theta + h / 2) * size), Pix(std::sin(theta + h / 2) * size + yt)),
        TPoint(Pix(xt), Pix(yt)),
        TPoint(Pix(xt - std::cos(theta - h / 2) * size), Pix(std::sin(theta - h / 2) * size + yt)),
        TPoint(Pix(xt - F - c * mid), Pix(s * mid + yt - G)),
        TPoint(Pix(CX - F), Pix(CY - G)),
        TPoint(Pix(CX + F), Pix(CY + G)),
        TPoint(Pix(xt + F - c * mid), Pix(s * mid + yt + G)),
    };
    if (n.ShadowDx() != 0 || n.ShadowDy() != 0) {
        TPoint shadow[7];
        for (int i = 0; i < 7; ++i)
            shadow[i] = TPoint(Px(std::int64_t(outline[i].x()) - n.ShadowDx()),
                               Px(std::int64_t(outline[i].y()) - n.ShadowDy()));
        cv->Pen()->SetColor(n.ShadowColor());
        cv->Brush()->SetColor(n.ShadowColor());
        cv->Polygon(shadow, 7);
    }
    cv->Pen()->SetColor(n.ColorOutline());
    cv->Brush()->SetColor(n.ColorBody());
    cv->Polygon(outline, 7);
}

void TMeter::DrawCover(TCanvas* cv) const {
    const std::int64_t W = Width(), H = Height(), side = FSRim, top = FTRim, bottom = FBRim;
    const std::int64_t cx = FMeterCenterX, cy = FMeterCenterY, sa = FSizeAnchor;
    // Corners of the dial window: left and right columns, top and bottom rows.
    const int wl = Px(side - 1), wr = Px(W - side), wt = Px(top), wb = Px(H - bottom);
    cv->Brush()->SetStyle(bsSolid);
    cv->Pen()->SetColor(FColorCover);
    cv->Brush()->SetColor(FColorCover);
    cv->Rectangle(0, 0, wl, Px(H));
    cv->Rectangle(0, 0, Px(W), wt);
    cv->Rectangle(wr, 0, Px(W), Px(H));
    cv->Rectangle(0, wb, Px(W), Px(H));
    auto bevel = [&] {
        Line(cv, clWhite, {TPoint(wl, wb), TPoint(wr, wb), TPoint(wr, wt)});
        Line(cv, clGray, {TPoint(wr, wt), TPoint(wl, wt), TPoint(wl, wb)});
    };
    const int l = Px(cx - sa), r = Px(cx + sa), t = Px(cy - sa), b = Px(cy + sa);
    const int ccy = Px(cy);
    if (!FAnchorCovrd) {
        bevel();
    } else if (!FACoverFName.isEmpty()) {
        bevel();
        const int x = Px(cx - AuxACBmp->Width() / 2), y = Px(cy - AuxACBmp->Height() / 2);
        cv->SetCopyMode(cmSrcAnd);
        cv->Draw(x, y, AuxACMaskBmp.get());
        cv->SetCopyMode(cmSrcPaint);
        cv->Draw(x, y, AuxACBmp.get());
        cv->SetCopyMode(cmSrcCopy);
    } else if (FMeterLayout == mlCirc270 || FMeterLayout == mlCirc300 ||
               FMeterLayout == mlCirc360) {
        // A raised knob on the pivot.
        cv->Ellipse(l, t, r, b);
        bevel();
        cv->Pen()->SetColor(clWhite);
        cv->Arc(l, t, r, b, r, t, l, b);
        cv->Pen()->SetColor(clGray);
        cv->Arc(l, t, r, b, l, b, r, t);
    } else {
        // A half disk on a post down to the bottom rim.
        cv->Pie(l, t, r, b, Px(W), ccy, 0, ccy);
        cv->Rectangle(l, ccy, r, wb);
        Line(cv, clGray, {TPoint(r - 1, ccy), TPoint(r - 1, wb)});
        Line(cv, clWhite, {TPoint(r - 1, wb), TPoint(wr, wb), TPoint(wr, wt)});
        Line(cv, clGray, {TPoint(wr, wt), TPoint(wl, wt), TPoint(wl, wb)});
        Line(cv, clWhite, {TPoint(wl, wb), TPoint(l, wb), TPoint(l, Px(cy - 1))});
        cv->Arc(l, t, r, b, Px(W), ccy, 0, ccy);
        cv->Pen()->SetColor(clGray);
        cv->Arc(l, t, r, b, r, ccy, r, t);
    }
}

void TMeter::DrawLamps(TCanvas* cv) const {
    const std::int64_t W = Width(), side = FSRim, top = FTRim;
    auto P = [](std::int64_t x, std::int64_t y) { return TPoint(Px(x), Px(y)); };
    cv->Brush()->SetStyle(bsSolid);
    if (FLimWatHighOn) {
        const std::int64_t x = W - side; // lamp columns count back from here
        cv->Pen()->SetColor(clBlack);
        cv->Brush()->SetColor(FOFL ? FLimWatActCol : FLimWatPsvCol);
        cv->Rectangle(Px(x - 18), Px(top + 8), Px(x - 8), Px(top + 18));
        Line(cv, clWhite, {P(x - 17, top + 17), P(x - 9, top + 17), P(x - 9, top + 8)});
        Line(cv, clSilver, {P(x - 16, top + 16), P(x - 10, top + 16), P(x - 10, top + 9)});
        Line(cv, clGray, {P(x - 17, top + 16), P(x - 17, top + 9), P(x - 9, top + 9)});
    }
    if (FLimWatLowOn) {
        const std::int64_t x = side;
        cv->Pen()->SetColor(clBlack);
        cv->Brush()->SetColor(FUFL ? FLimWatActCol : FLimWatPsvCol);
        cv->Rectangle(Px(x + 8), Px(top + 8), Px(x + 18), Px(top + 18));
        Line(cv, clWhite, {P(x + 9, top + 17), P(x + 17, top + 17), P(x + 17, top + 8)});
        Line(cv, clSilver, {P(x + 10, top + 16), P(x + 16, top + 16), P(x + 16, top + 9)});
        Line(cv, clGray, {P(x + 9, top + 16), P(x + 9, top + 9), P(x + 17, top + 9)});
    }
}

void TMeter::DrawFrameLines(TCanvas* cv) const {
    const int w = Width() - 1, h = Height() - 1;
    const TColor white = FColWhiteLine, gray = FColGrayLine;
    auto edges = [&](TColor upperLeft, TColor lowerRight) {
        Line(cv, upperLeft, {TPoint(0, h), TPoint(0, 0), TPoint(w, 0)});
        Line(cv, lowerRight, {TPoint(w, 0), TPoint(w, h), TPoint(0, h)});
    };
    auto grooves = [&](TColor outer, TColor inner) {
        Line(
            cv, outer,
            {TPoint(0, 0), TPoint(w - 1, 0), TPoint(w - 1, h - 1), TPoint(0, h - 1), TPoint(0, 0)});
        Line(cv, inner, {TPoint(1, h - 2), TPoint(1, 1), TPoint(w - 1, 1)});
        Line(cv, inner, {TPoint(1, h), TPoint(w, h), TPoint(w, 0)});
    };
    switch (FFrameStyle) {
    case fsNone:
        break;
    case fsSimple:
        Line(cv, FColorBakG,
             {TPoint(0, h), TPoint(0, 0), TPoint(w, 0), TPoint(w, h), TPoint(0, h)});
        break;
    case fsLowered:
        edges(gray, white);
        break;
    case fsRaised:
        edges(white, gray);
        break;
    case fsEmbossed:
        grooves(white, gray);
        break;
    case fsEngraved:
        grooves(gray, white);
        break;
    }
}
