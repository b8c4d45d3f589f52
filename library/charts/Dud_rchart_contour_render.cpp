// Dud_rchart: TContourPlot, the rendering side: the paint sequence with its cached data area,
// the cells written straight into the 32-bit pixel rows (contour dots, colour surface, flat
// cells), their canvas twins, the mask overlay, the items and labels on top, and the forwarders
// that invalidate the cache.

#include "Dud_colors.h"
#include "Dud_dstruct.h"
#include "Dud_matrix.h"
#include "Dud_rchart.h"
#include "Dud_rchart_detail.h"
#include "Dud_rchart_pixels.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

using namespace RChartPixels;

namespace {

TRGB32 ToRGB32(TColor c) {
    return TRGB32{std::uint8_t((c >> 16) & 0xFF), std::uint8_t((c >> 8) & 0xFF),
                  std::uint8_t(c & 0xFF), 0xFF};
}

// Pixel rows of a 32-bit bitmap: row 0 at Base, rows Stride pixels apart (a negative stride
// stores the bottom row first), |Stride| pixels a row.
struct TPixelRows {
    TRGB32* Base;
    int Stride;
    int Height;

    int Width() const { return Stride < 0 ? -Stride : Stride; }
    void Put(int c, int r, TRGB32 px) const {
        if (c < 0 || c >= Width() || r < 0 || r >= Height)
            return;
        const std::ptrdiff_t at = Stride >= 0 ? std::ptrdiff_t(r) * Stride + c
                                              : std::ptrdiff_t(Height - 1 - r) * -Stride + c;
        Base[at] = px;
    }
    // Every pixel of columns c1..c2 and rows r1..r2 (inclusive), clipped to the rows.
    void Fill(int c1, int r1, int c2, int r2, TRGB32 px) const {
        c1 = std::max(c1, 0);
        r1 = std::max(r1, 0);
        c2 = std::min(c2, Width() - 1);
        r2 = std::min(r2, Height - 1);
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                Put(c, r, px);
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Geometry and colours

TPoint TContourPlot::Pix(double x, double y) const {
    int px = 0, py = 0;
    TCustomRChart::R2M(1, x, y, px, py);
    return TPoint(px, py);
}

TColor TContourPlot::SurfaceColor(double z) const {
    if (z <= FIsoLow)
        return IsoColors->ColorElem(1);
    const double S = IsoColors->Size();
    const double c = std::min(S, S * (z - FIsoLow) / (FIsoHigh - FIsoLow));
    return IsoColors->ColorElem(RoundPix(c));
}

TColor TContourPlot::LineColor(double L) const {
    if (FPlotMode == cpmMonoDots)
        return IsoColors->ColorElem(1);
    const int S = IsoColors->Size();
    int ci = RoundPix(S * (L - FIsoLow) / (FIsoHigh - FIsoLow));
    if (ci == 0)
        ci = 1;
    if (ci > S)
        ci = S;
    return IsoColors->ColorElem(ci);
}

std::array<double, 10> TContourPlot::ViewKey() const {
    const TScaleProps& px = *GetScalePropsX(1);
    const TScaleProps& py = *GetScalePropsY(1);
    return {px.RangeLow(),           px.RangeHigh(),          py.RangeLow(),
            py.RangeHigh(),          double(DataAreaWidth()), double(DataAreaHeight()),
            double(RcLRim),          double(RcTRim),          double(px.Logarithmic()),
            double(py.Logarithmic())};
}

// ---------------------------------------------------------------------------
// Cell renderers

namespace {

// The contour dots of one quad (see TContourPlot::IsoQuadSL): `dot` receives the world point
// and the level.
template <class Dot>
void IsoDots(double IsoLow, double IsoDist, int N, double x, double y, double dx, double dy,
             double z00, double z10, double z01, double z11, int nx, int ny, Dot dot) {
    if (N <= 0)
        return;
    // The levels strictly between a and b.
    const auto levels = [&](double a, double b, auto each) {
        const double lo = std::min(a, b);
        const double hi = std::max(a, b);
        if (!(lo < hi))
            return;
        const double k1 = std::max(0.0, std::floor((lo - IsoLow) / IsoDist));
        const double k2 = std::min(double(N - 1), std::ceil((hi - IsoLow) / IsoDist));
        for (double k = k1; k <= k2; ++k) {
            const double L = IsoLow + k * IsoDist;
            if (lo < L && L < hi)
                each(L);
        }
    };
    for (int k = 0; k < nx; ++k) {
        const double xk = x + dx * k / nx;
        const double zb = z00 + (z10 - z00) * k / nx;
        const double zt = z01 + (z11 - z01) * k / nx;
        levels(zb, zt, [&](double L) { dot(xk, y + dy * (L - zb) / (zt - zb), L); });
    }
    for (int k = 0; k <= ny; ++k) {
        const double yk = y + dy * k / ny;
        const double zl = z00 + (z01 - z00) * k / ny;
        const double zr = z10 + (z11 - z10) * k / ny;
        levels(zl, zr, [&](double L) { dot(x + dx * (L - zl) / (zr - zl), yk, L); });
    }
}

} // namespace

void TContourPlot::IsoQuadSL(TRGB32* Pixels, int Stride, int BmpHeight, int XOff, int YOff,
                             double x, double y, double dx, double dy, double z00, double z10,
                             double z01, double z11, std::uint16_t nx, std::uint16_t ny) {
    const TPixelRows rows{Pixels, Stride, BmpHeight};
    IsoDots(FIsoLow, FIsoDist, NumIsoLevels(), x, y, dx, dy, z00, z10, z01, z11, nx, ny,
            [&](double wx, double wy, double L) {
                const TPoint p = Pix(wx, wy);
                rows.Put(p.x() - RcLRim + XOff, p.y() - RcTRim + YOff, ToRGB32(LineColor(L)));
            });
}

void TContourPlot::IsoQuad(TCanvas* Canvas, int XOff, int YOff, double x, double y, double dx,
                           double dy, double z00, double z10, double z01, double z11,
                           std::uint16_t nx, std::uint16_t ny) {
    IsoDots(FIsoLow, FIsoDist, NumIsoLevels(), x, y, dx, dy, z00, z10, z01, z11, nx, ny,
            [&](double wx, double wy, double L) {
                const TPoint p = Pix(wx, wy);
                Canvas->SetPixels(p.x() - RcLRim + XOff, p.y() - RcTRim + YOff, LineColor(L));
            });
}

namespace {

// The colour surface of one quad (see TContourPlot::IsoColQuadSL): `fill` receives the corners
// of an inclusive pixel rectangle (chart pixels) and its colour; `pix` maps world to chart
// pixels and `color` values to colours.
template <class PixF, class ColorF, class Fill>
void IsoFill(PixF pix, ColorF color, double x, double y, double dx, double dy, double z00,
             double z10, double z01, double z11, int nx, int ny, Fill fill) {
    const TColor c00 = color(z00);
    const TColor c10 = color(z10);
    const TColor c01 = color(z01);
    const TColor c11 = color(z11);
    const TPoint p1 = pix(x, y);
    const TPoint p2 = pix(x + dx, y + dy);
    if (c00 == c10 && c00 == c01 && c00 == c11) {
        // Columns from the near to the far corner, rows from the far (upper) to the near one.
        if (p2.x() >= p1.x() && p2.y() <= p1.y())
            fill(p1.x(), p2.y(), p2.x(), p1.y(), c00);
        return;
    }
    nx = std::max(1, std::min(nx, std::abs(p2.x() - p1.x())));
    ny = std::max(1, std::min(ny, std::abs(p2.y() - p1.y())));
    for (int i = 0; i < nx; ++i) {
        const double zb = z00 + (z10 - z00) * i / nx;
        const double zt = z01 + (z11 - z01) * i / nx;
        for (int j = 0; j < ny; ++j) {
            const TPoint a = pix(x + dx * i / nx, y + dy * j / ny);
            const TPoint b = pix(x + dx * (i + 1) / nx, y + dy * (j + 1) / ny);
            fill(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                 std::max(a.y(), b.y()), color(zb + (zt - zb) * j / ny));
        }
    }
}

} // namespace

void TContourPlot::IsoColQuadSL(TRGB32* Pixels, int Stride, int BmpHeight, int XOff, int YOff,
                                double x, double y, double dx, double dy, double z00, double z10,
                                double z01, double z11, std::uint16_t nx, std::uint16_t ny) {
    const TPixelRows rows{Pixels, Stride, BmpHeight};
    const int sx = XOff - RcLRim;
    const int sy = YOff - RcTRim;
    IsoFill([&](double wx, double wy) { return Pix(wx, wy); },
            [&](double z) { return SurfaceColor(z); }, x, y, dx, dy, z00, z10, z01, z11, nx, ny,
            [&](int c1, int r1, int c2, int r2, TColor c) {
                rows.Fill(c1 + sx, r1 + sy, c2 + sx, r2 + sy, ToRGB32(c));
            });
}

void TContourPlot::IsoColQuad(TCanvas* Canvas, int XOff, int YOff, double x, double y, double dx,
                              double dy, double z00, double z10, double z01, double z11,
                              std::uint16_t nx, std::uint16_t ny) {
    const int sx = XOff - RcLRim;
    const int sy = YOff - RcTRim;
    Canvas->Brush()->SetStyle(bsSolid);
    IsoFill([&](double wx, double wy) { return Pix(wx, wy); },
            [&](double z) { return SurfaceColor(z); }, x, y, dx, dy, z00, z10, z01, z11, nx, ny,
            [&](int c1, int r1, int c2, int r2, TColor c) {
                if (c1 == c2 && r1 == r2) {
                    Canvas->SetPixels(c1 + sx, r1 + sy, c);
                    return;
                }
                Canvas->Pen()->SetColor(c);
                Canvas->Brush()->SetColor(c);
                Canvas->Rectangle(c1 + sx, r1 + sy, c2 + sx + 1, r2 + sy + 1);
            });
}

// ---------------------------------------------------------------------------
// The field

void TContourPlot::RenderFromPivotPoints(TBitmap* Bitmap, int XOff, int YOff) {
    if (Bitmap == nullptr)
        return;
    double x0 = 0, y0 = 0, dx = 0, dy = 0;
    PivotGeometry(x0, y0, dx, dy);
    const int W = Bitmap->Width();
    const int H = Bitmap->Height();
    // Without a column or a second row the row geometry cannot be taken: no cells.
    if (W >= 1 && H >= 2) {
        Bitmap->Canvas()->ReleasePainter();
        auto* row0 = reinterpret_cast<TRGB32*>(Bitmap->ScanLine(0));
        auto* row1 = reinterpret_cast<TRGB32*>(Bitmap->ScanLine(1));
        const int stride = int(row1 - row0);
        TRGB32* base = stride >= 0 ? row0 : reinterpret_cast<TRGB32*>(Bitmap->ScanLine(H - 1));
        const TPixelRows rows{base, stride, H};

        const bool flat = FPlotMode == cpmColorSurfNoIp || FPlotMode == cpmColorSurfNoIpTransp;
        const int o = flat ? 0 : 1;
        const int step = std::max(1, FNumPivotX / 100);
        const int S = IsoColors->Size();
        // Flat cells are clamped to the bitmap (in chart pixels).
        const int minC = RcLRim - XOff, maxC = W - 1 + RcLRim - XOff;
        const int minR = RcTRim - YOff, maxR = H - 1 + RcTRim - YOff;
        for (int ix = 1; ix <= FNumPivotX - o; ++ix) {
            if (ix % step == 0)
                FeedbackProgress(70 + RoundPix(ix * 15.0 / FNumPivotX));
            const double x = x0 + dx * (ix - 1);
            for (int iy = 1; iy <= FNumPivotY - o; ++iy) {
                const std::uint8_t m = FMaskMat->GetByte(ix, iy);
                if (m != 0 && m != 255)
                    continue;
                const double y = y0 + dy * (iy - 1);
                const double z = FPivotMat->GetVal(ix, iy);
                if (!flat) {
                    const double z10 = FPivotMat->GetVal(ix + 1, iy);
                    const double z01 = FPivotMat->GetVal(ix, iy + 1);
                    const double z11 = FPivotMat->GetVal(ix + 1, iy + 1);
                    if (FPlotMode == cpmColorSurface)
                        IsoColQuadSL(base, stride, H, XOff, YOff, x, y, dx, dy, z, z10, z01, z11, 5,
                                     5);
                    else
                        IsoQuadSL(base, stride, H, XOff, YOff, x, y, dx, dy, z, z10, z01, z11, 5,
                                  5);
                    continue;
                }
                int ci = 0;
                if (z >= FIsoLow)
                    ci = std::min(S, RoundPix(S * (z - FIsoLow) / (FIsoHigh - FIsoLow)));
                if (ci == 0 && FPlotMode == cpmColorSurfNoIpTransp)
                    continue;
                const TColor color = ci == 0 ? IsoColors->ColorElem(1) : IsoColors->ColorElem(ci);
                TPoint p1 = Pix(x - dx / 2, y - dy / 2);
                TPoint p2 = Pix(x + dx / 2, y + dy / 2);
                p1 = TPoint(std::clamp(p1.x(), minC, maxC), std::clamp(p1.y(), minR, maxR));
                p2 = TPoint(std::clamp(p2.x(), minC, maxC), std::clamp(p2.y(), minR, maxR));
                const int sx = XOff - RcLRim, sy = YOff - RcTRim;
                if (p1 == p2)
                    rows.Put(p1.x() + sx, p1.y() + sy, ToRGB32(color));
                else
                    rows.Fill(p1.x() + sx, p2.y() + sy, p2.x() + sx, p1.y() + sy, ToRGB32(color));
            }
        }
    }
    MaskOverlay(Bitmap, XOff, YOff);
}

void TContourPlot::MaskOverlay(TBitmap* Bitmap, int XOff, int YOff) {
    const int W = Bitmap->Width();
    const int H = Bitmap->Height();
    // Three layers combined into the target: AND clears masked cells, OR paints their palette
    // colour, XOR inverts the cells of mask 255.
    TBitmap palette(W, H), invert(W, H), clear(W, H);
    for (auto [bmp, color] :
         {std::pair{&palette, clBlack}, std::pair{&invert, clBlack}, std::pair{&clear, clWhite}}) {
        TCanvas* cv = bmp->Canvas();
        cv->SetCopyMode(cmSrcCopy);
        cv->Pen()->SetColor(color);
        cv->Brush()->SetColor(color);
        cv->Brush()->SetStyle(bsSolid);
        cv->Rectangle(0, 0, W, H);
    }
    double x0 = 0, y0 = 0, dx = 0, dy = 0;
    PivotGeometry(x0, y0, dx, dy);
    const int step = std::max(1, FNumPivotX / 100);
    const int sx = XOff - RcLRim, sy = YOff - RcTRim;
    const auto fill = [](TBitmap& bmp, int l, int t, int r, int b, TColor c) {
        TCanvas* cv = bmp.Canvas();
        cv->Pen()->SetColor(c);
        cv->Brush()->SetColor(c);
        cv->Rectangle(l, t, r, b);
    };
    for (int ix = 1; ix <= FNumPivotX; ++ix) {
        if (ix % step == 0)
            FeedbackProgress(85 + RoundPix(ix * 15.0 / FNumPivotX));
        for (int iy = 1; iy <= FNumPivotY; ++iy) {
            const std::uint8_t m = FMaskMat->GetByte(ix, iy);
            if (m < 2)
                continue;
            const double x = x0 + dx * (ix - 1);
            const double y = y0 + dy * (iy - 1);
            TPoint p1 = Pix(x - dx / 2, y - dy / 2);
            TPoint p2 = Pix(x + dx / 2, y + dy / 2);
            p1 = TPoint(p1.x() + sx, p1.y() + sy);
            p2 = TPoint(p2.x() + sx, p2.y() + sy);
            if (p1 == p2) {
                if (m == 255) {
                    invert.Canvas()->SetPixels(p1.x(), p1.y(), clWhite);
                } else {
                    clear.Canvas()->SetPixels(p1.x(), p1.y(), clBlack);
                    palette.Canvas()->SetPixels(p1.x(), p1.y(), MaskPalette->ColorElem(m));
                }
                continue;
            }
            const int l = std::min(p1.x(), p2.x()), r = std::max(p1.x(), p2.x()) + 1;
            const int t = std::min(p1.y(), p2.y()), b = std::max(p1.y(), p2.y()) + 1;
            if (m == 255) {
                fill(invert, l, t, r, b, clWhite);
            } else {
                fill(clear, l, t, r, b, clBlack);
                fill(palette, l, t, r, b, MaskPalette->ColorElem(m));
            }
        }
    }
    TCanvas* target = Bitmap->Canvas();
    const TCopyMode mode = target->CopyMode();
    const TRect all = Rect(0, 0, W, H);
    target->SetCopyMode(cmSrcAnd);
    target->CopyRect(all, clear.Canvas(), all);
    target->SetCopyMode(cmSrcPaint);
    target->CopyRect(all, palette.Canvas(), all);
    target->SetCopyMode(cmSrcInvert);
    target->CopyRect(all, invert.Canvas(), all);
    target->SetCopyMode(mode);
}

void TContourPlot::RenderLabels(TCanvas* Canvas, int XOff, int YOff) {
    Canvas->Pen()->SetWidth(1);
    FLastLWidth = 1;
    DrawTextLabels(Canvas, XOff, YOff, 1);
}

// ---------------------------------------------------------------------------
// Painting and composition

void TContourPlot::Paint() {
    if (!CanPaintNow())
        return;
    // While the pivots are being estimated the control keeps showing its last picture; the
    // paint is taken up once the estimation is over.
    if (FEstimating) {
        FPaintPending = true;
        return;
    }
    for (int pass = 0; pass < 2; ++pass) {
        FPaintPending = false;
        ConstructChartBmp(FChartBmp->Canvas());
        if (ViewKey() != FRenderedView)
            FInvalidDataBmp = true; // zoomed, panned, resized
        if (FInvalidDataBmp) {
            FGrafBmp->SetSize(std::max(0, DataAreaWidth()), std::max(0, DataAreaHeight()));
            TCustomRChart::InitGraf(FGrafBmp->Canvas(), 0, 0, FGrafBmp->Width(),
                                    FGrafBmp->Height());
        }
        ConstructDataBmp(FGrafBmp.get(), 0, 0, false, 0);
        FChartBmp->Canvas()->SetCopyMode(cmSrcCopy);
        FChartBmp->Canvas()->Draw(RcLRim, RcTRim, FGrafBmp.get());
        DrawFinish(0, 0, FChartBmp.get(), Canvas());
        if (!FPaintPending)
            break;
    }
}

void TContourPlot::InitGraf(TCanvas* Canvas, int Left, int Top, int Width, int Height) {
    TCustomRChart::InitGraf(Canvas, Left, Top, Width, Height);
    if (Canvas == FGrafBmp->Canvas())
        FInvalidDataBmp = true; // the cached field is gone
}

void TContourPlot::ConstructDataBmp(TBitmap* Bitmap, int XOff, int YOff, bool BlkWhite, int) {
    if (Bitmap == nullptr || !FPivotMat)
        return;
    // An export's bitmap is always rendered afresh; the cache only when invalid.
    const bool toCache = Bitmap == FGrafBmp.get();
    const bool rebuild = FInvalidDataBmp || !toCache;
    TCanvas* cv = Bitmap->Canvas();
    if (rebuild) {
        const TColor pen = cv->Pen()->Color();
        const TColor brush = cv->Brush()->Color();
        if (OnBeforeRenderData)
            OnBeforeRenderData(this, cv, RcTRim - YOff, RcLRim - XOff);
        cv->Pen()->SetColor(pen);
        cv->Brush()->SetColor(brush);
        // Taken before the estimation, so that a change arriving while it runs is kept: the flag
        // set again, or a view that no longer matches.
        const auto view = ViewKey();
        if (toCache)
            FInvalidDataBmp = false;
        {
            const QScopedValueRollback<bool> rebuilding(FRebuilding, true);
            CalculatePivotPoints(false);
        }
        RenderFromPivotPoints(Bitmap, XOff, YOff);
        if (toCache)
            FRenderedView = view;
    }
    ComposeOverField(cv, XOff, YOff, BlkWhite, rebuild);
}

void TContourPlot::ConstructDataBmpCanvas(TCanvas* Canvas, int XOff, int YOff, bool BlkWhite, int) {
    if (Canvas == nullptr || !FPivotMat)
        return;
    const TColor pen = Canvas->Pen()->Color();
    const TColor brush = Canvas->Brush()->Color();
    if (OnBeforeRenderData)
        OnBeforeRenderData(this, Canvas, RcTRim - YOff, RcLRim - XOff);
    Canvas->Pen()->SetColor(pen);
    Canvas->Brush()->SetColor(brush);
    {
        const QScopedValueRollback<bool> rebuilding(FRebuilding, true);
        CalculatePivotPoints(false);
    }
    // The field is rendered as on the screen and placed as one picture (which a printer's
    // mapping scales and an SVG recording keeps as an image).
    TBitmap field(std::max(0, DataAreaWidth()), std::max(0, DataAreaHeight()));
    TCustomRChart::InitGraf(field.Canvas(), 0, 0, field.Width(), field.Height());
    RenderFromPivotPoints(&field, 0, 0);
    const TCopyMode mode = Canvas->CopyMode();
    Canvas->SetCopyMode(cmSrcCopy);
    Canvas->Draw(XOff, YOff, &field);
    Canvas->SetCopyMode(mode);
    ComposeOverField(Canvas, XOff, YOff, BlkWhite, true);
}

void TContourPlot::ComposeOverField(TCanvas* Canvas, int XOff, int YOff, bool BlkWhite,
                                    bool Rebuild) {
    TPen* pen = Canvas->Pen();
    if (Rebuild) {
        DrawItemsInOrder(Canvas, XOff, YOff, BlkWhite);
        RenderLabels(Canvas, XOff, YOff);
    }
    if (OnDataRendered)
        OnDataRendered(this, Canvas, RcTRim - YOff, RcLRim - XOff);
    pen->SetColor(FChartFrameCol);
    pen->SetStyle(psSolid);
    FLastPenCol = FChartFrameCol;
    FLastPenStyle = psSolid;
    const dud_rchart_detail::TDataArea area = dud_rchart_detail::DataArea(*this);
    const int W = area.SpanX();
    const int H = area.SpanY();
    Canvas->MoveTo(XOff, YOff);
    Canvas->LineTo(XOff + W, YOff);
    Canvas->LineTo(XOff + W, YOff + H);
    Canvas->LineTo(XOff, YOff + H);
    Canvas->LineTo(XOff, YOff);
}

// ---------------------------------------------------------------------------
// Forwarders that invalidate the cache

void TContourPlot::SetRange(double xLo, double yLo, double xHi, double yHi) {
    FInvalidDataBmp = true;
    TCustomRChart::SetRange(1, xLo, yLo, xHi, yHi);
}

int TContourPlot::AddTextLabel(double PosX, double PosY, TColor TxtColor, const QString& Txt,
                               int PropertyTemplate) {
    const int n = TCustomRChart::AddTextLabel(PosX, PosY, TxtColor, Txt, PropertyTemplate);
    FInvalidDataBmp = true;
    Paint();
    return n;
}

void TContourPlot::HideAllTextLabels() {
    FInvalidDataBmp = true;
    TCustomRChart::HideAllTextLabels();
}

void TContourPlot::ClearAllTextLabels() {
    FInvalidDataBmp = true;
    TCustomRChart::ClearAllTextLabels();
}

void TContourPlot::CopyToBMP(const QString& FName, bool BlkWhite) {
    FInvalidDataBmp = true;
    TCustomRChart::CopyToBMP(FName, BlkWhite);
}

void TContourPlot::CopyToBitmap(TBitmap* ABitmap, bool BlkWhite, bool IncludeCrossHairs) {
    FInvalidDataBmp = true;
    TCustomRChart::CopyToBitmap(ABitmap, BlkWhite, IncludeCrossHairs);
}

void TContourPlot::CopyToBitmapDAOnly(TBitmap* ABitmap, bool BlkWhite, bool IncludeCrossHairs) {
    FInvalidDataBmp = true;
    TCustomRChart::CopyToBitmapDAOnly(ABitmap, BlkWhite, IncludeCrossHairs);
}

void TContourPlot::CopyToClipboard(bool BlkWhite, bool IncludeCrossHairs) {
    FInvalidDataBmp = true;
    TCustomRChart::CopyToClipboard(BlkWhite, IncludeCrossHairs);
}

void TContourPlot::CopyToClipboardDAOnly(bool BlkWhite, bool IncludeCrossHairs) {
    FInvalidDataBmp = true;
    TCustomRChart::CopyToClipboardDAOnly(BlkWhite, IncludeCrossHairs);
}

void TContourPlot::PrintIt(double ScaleF, bool BlkWhite) {
    FInvalidDataBmp = true;
    TCustomRChart::PrintIt(ScaleF, BlkWhite);
}

void TContourPlot::CopyToClipBoardWMF(bool BlkWhite) {
    FInvalidDataBmp = true;
    TCustomRChart::CopyToClipboardWMF(BlkWhite);
}
