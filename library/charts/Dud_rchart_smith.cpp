// Dud_rchart: TSmithChart, the chart of the reflection-coefficient plane: impedance conversions,
// the Smith grid drawn as the data area's background, and the layer-1 view setters.

#include "Dud_rchart.h"
#include "Dud_rchart_pixels.h"
#include "Dud_univconst.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>

using namespace RChartPixels;

namespace {

const double MaxReal = static_cast<double>(uc_MaxReal);

// One value of the grid: its circle (resistance) and arcs (reactance) with their pen, the
// drawing size from which it is labelled, the real-axis point where its reactance arcs end,
// and the half-angle cut out of its resistance circle towards 1 + 0j.
struct TSmithGridLine {
    double Value;
    bool Dark;
    int LabelLevel;
    double ArcEnd;
    double Cut;
};

// Each cut and arc end stops a line where it meets a chosen line of the other family; row 0
// serves only the resistance circle r = 0, and 10.0 stands before 5.0.
constexpr std::array<TSmithGridLine, 20> SmithGrid = {{
    {0.0, true, 1, 0.0, 3.142},    {0.1, false, 3, 0.2, 0.829},   {0.2, true, 1, 0.33, 0.578},
    {0.3, false, 3, 0.498, 0.957}, {0.4, false, 3, 0.18, 1.019},  {0.5, true, 1, 0.819, 0.42},
    {0.6, false, 5, 0.15, 1.14},   {0.7, false, 2, 0.133, 0.801}, {0.8, false, 5, 0.48, 1.248},
    {0.9, false, 5, 0.084, 1.296}, {1.0, true, 1, 1.0, 0.395},    {1.2, false, 3, 0.45, 0.834},
    {1.5, false, 2, 0.645, 0.921}, {2.0, true, 1, 0.625, 1.073},  {2.5, false, 4, 0.81, 0.673},
    {3.0, false, 3, 0.558, 1.036}, {4.0, false, 4, 0.669, 0.92},  {7.0, false, 4, 0.7, 1.35},
    {10.0, true, 1, 1.0, 3.142},   {5.0, true, 1, 0.95, 3.142},
}};

// A grid value as a label: no decimals when it is within 0.01 of a whole number, else one.
QString GridText(double v) {
    const double frac = v - std::trunc(v);
    return QString::number(v, 'f', std::fabs(frac) <= 0.01 ? 0 : 1);
}

// Text centred on (X, Y).
void CentredText(TCanvas* Canvas, int X, int Y, const QString& Text) {
    Canvas->TextOut(X - Canvas->TextWidth(Text) / 2, Y - Canvas->TextHeight(Text) / 2, Text);
}

} // namespace

TSmithChart::TSmithChart(QWidget* AOwner) : TCustomRChart(AOwner) {
    SetIsoMetric(true);
    FGridColLight = 0xDBDBDB;
    FGridColDark = 0xA7A7A7;
    FDiagramColor = 0xF8E8E8;
    SetUpSingleLayerView(1.2, false);
}

QString TSmithChart::ClassName() const {
    return QStringLiteral("TSmithChart");
}

// ---------------------------------------------------------------------------
// Conversions

double TSmithChart::CalcReflectionReal(double Resistance, double Reactance) {
    if (Resistance == -1.0) { // (r² + x² - 1) / ((r + 1)² + x²) with r = -1
        return Reactance == 0.0 ? MaxReal : 1.0;
    }
    const double a = 1.0 / (1.0 + Resistance);
    return 1.0 - 2.0 / (1.0 / a + a * Reactance * Reactance);
}

double TSmithChart::CalcReflectionImag(double Resistance, double Reactance) {
    if (Reactance == 0.0)
        return 0.0;
    if (Resistance == -1.0)
        return 2.0 / Reactance; // 2x / ((r + 1)² + x²) with r = -1
    const double a = 1.0 / (1.0 + Resistance);
    return 2.0 / (Reactance + (1.0 / Reactance) / (a * a));
}

double TSmithChart::CalcResistance(double ReflectionReal, double ReflectionImag) {
    const double a = ReflectionReal - 1.0;
    const double b = a * a + ReflectionImag * ReflectionImag;
    if (b == 0.0)
        return MaxReal;
    return -1.0 - 2.0 * a / b;
}

double TSmithChart::CalcReactance(double ReflectionReal, double ReflectionImag) {
    const double a = ReflectionReal - 1.0;
    const double b = a * a + ReflectionImag * ReflectionImag;
    if (b == 0.0)
        return MaxReal;
    return 2.0 * ReflectionImag / b;
}

// ---------------------------------------------------------------------------
// View and colours

void TSmithChart::CenterChart() {
    const double w = GetRangeHighX() - GetRangeLowX();
    const double h = GetRangeHighY() - GetRangeLowY();
    SetRange(-w / 2, -h / 2, w / 2, h / 2);
}

double TSmithChart::GetRangeLowX() const {
    return GetScalePropsX(1)->RangeLow();
}

double TSmithChart::GetRangeHighX() const {
    return GetScalePropsX(1)->RangeHigh();
}

double TSmithChart::GetRangeLowY() const {
    return GetScalePropsY(1)->RangeLow();
}

double TSmithChart::GetRangeHighY() const {
    return GetScalePropsY(1)->RangeHigh();
}

void TSmithChart::SetRangeLowX(double Value) {
    FSuppressPaint = true;
    GetScalePropsX(1)->SetRangeLow(Value);
    SetIsoMetric(true);
    SetSuppressPaint(false);
}

void TSmithChart::SetRangeHighX(double Value) {
    FSuppressPaint = true;
    GetScalePropsX(1)->SetRangeHigh(Value);
    SetIsoMetric(true);
    SetSuppressPaint(false);
}

void TSmithChart::SetRangeLowY(double Value) {
    FSuppressPaint = true;
    GetScalePropsY(1)->SetRangeLow(Value);
    SetIsoMetric(true);
    SetSuppressPaint(false);
}

void TSmithChart::SetGridColLight(TColor Value) {
    if (Value == FGridColLight)
        return;
    FGridColLight = Value;
    Paint();
}

void TSmithChart::SetGridColDark(TColor Value) {
    if (Value == FGridColDark)
        return;
    FGridColDark = Value;
    Paint();
}

void TSmithChart::SetDiagramColor(TColor Value) {
    if (Value == FDiagramColor)
        return;
    FDiagramColor = Value;
    Paint();
}

// ---------------------------------------------------------------------------
// Copying, window, painting

void TSmithChart::Assign(const TPersistent* Source) {
    TCustomRChart::Assign(Source);
    const auto* src = dynamic_cast<const TSmithChart*>(Source);
    if (src == nullptr || src == this)
        return;
    FGridColLight = src->FGridColLight;
    FGridColDark = src->FGridColDark;
    FDiagramColor = src->FDiagramColor;
    Paint();
}

void TSmithChart::AssignTo(TPersistent* Dest) const {
    // This chart is an instance of Dest's class when that class is TSmithChart or its base.
    if (Dest != nullptr &&
        (typeid(*Dest) == typeid(TSmithChart) || typeid(*Dest) == typeid(TCustomRChart))) {
        Dest->Assign(this);
        return;
    }
    TCustomRChart::AssignTo(Dest);
}

void TSmithChart::CreateWnd() {
    TCustomRChart::CreateWnd();
    FSuppressPaint = false;
}

void TSmithChart::Paint() {
    if (!CanPaintNow())
        return;
    ConstructChartBmp(FChartBmp->Canvas());
    FGrafBmp->SetSize(std::max(0, DataAreaWidth()), std::max(0, DataAreaHeight()));
    InitGraf(FGrafBmp->Canvas(), 0, 0, FGrafBmp->Width(), FGrafBmp->Height());
    ConstructDataBmp(FGrafBmp.get(), 0, 0, false, 0);
    FChartBmp->Canvas()->SetCopyMode(cmSrcCopy);
    FChartBmp->Canvas()->Draw(RcLRim, RcTRim, FGrafBmp.get());
    DrawFinish(0, 0, FChartBmp.get(), Canvas());
}

void TSmithChart::InitGraf(TCanvas* Canvas, int Left, int Top, int Width, int Height) {
    TCustomRChart::InitGraf(Canvas, Left, Top, Width, Height);
    double kx = 0, dx = 0, ky = 0, dy = 0;
    TCustomRChart::GetTransformParams(1, kx, dx, ky, dy);
    // Reflection-plane points to pixels of the drawing area, exact and rounded.
    const auto fx = [&](double x) { return kx * x + dx - RcLRim + Left; };
    const auto fy = [&](double y) { return ky * y + dy - RcTRim + Top; };
    const auto pix = [&](double x, double y) {
        int px = 0, py = 0;
        TCustomRChart::R2M(1, x, y, px, py);
        return TPoint(ClampPix(std::int64_t(px) - RcLRim + Left),
                      ClampPix(std::int64_t(py) - RcTRim + Top));
    };
    // A point on the ray from (cx, cy) at angle phi (reflection plane, y up), far enough out in
    // pixels for its direction to survive rounding.
    const auto radial = [&](double cx, double cy, double phi) {
        const double ox = fx(cx);
        const double oy = fy(cy);
        const double reach = 1000.0;
        return TPoint(ClampPix(std::int64_t(RoundPix(ox + reach * std::cos(phi)))),
                      ClampPix(std::int64_t(RoundPix(oy - reach * std::sin(phi)))));
    };
    // The bounding box of the circle of centre (cx, cy) and radius rad.
    const auto box = [&](double cx, double cy, double rad) {
        return std::pair(pix(cx - rad, cy + rad), pix(cx + rad, cy - rad));
    };

    TPen* pen = Canvas->Pen();
    TBrush* brush = Canvas->Brush();
    pen->SetColor(FGridColDark);
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    brush->SetStyle(bsSolid);
    brush->SetColor(FDiagramColor);
    Canvas->SetFont(*Font());

    const TPoint M = pix(0, 0);
    const TPoint P1 = pix(-1, -1);
    const TPoint P2 = pix(1, 1);
    Canvas->Ellipse(P1.x(), P1.y(), P2.x(), P2.y());
    Canvas->MoveTo(P1.x(), M.y());
    Canvas->LineTo(P2.x(), M.y());

    const int d = P2.x() - P1.x();
    const int level = 1 + (d > 300) + (d > 500) + (d > 750) + (d > 900);

    brush->SetStyle(bsClear);
    for (const TSmithGridLine& g : SmithGrid) {
        const double r = g.Value;
        const double c = r / (1 + r);
        const double rad = 1 / (1 + r);
        pen->SetColor(g.Dark ? FGridColDark : FGridColLight);
        const auto [a, b] = box(c, 0, rad);
        const TPoint from = radial(c, 0, g.Cut);
        const TPoint to = radial(c, 0, -g.Cut);
        Canvas->Arc(a.x(), a.y(), b.x(), b.y(), from.x(), from.y(), to.x(), to.y());
    }

    if (Canvas->IsPrinterCanvas()) {
        SetCanvasFontSizeScaled(Canvas, Font()->Size());
        Canvas->Font()->SetPixelsPerInch(Canvas->PixelsPerInchY());
    }

    // A label position: P moved 10 pixels away from M (straight up or down in M's column).
    const auto awayFromCentre = [&](TPoint P, int upDown) {
        if (P.x() == M.x())
            return TPoint(P.x(), P.y() + 10 * upDown);
        const double vx = P.x() - M.x();
        const double vy = P.y() - M.y();
        const double len = std::hypot(vx, vy);
        return TPoint(RoundPix(P.x() + 10 * vx / len), RoundPix(P.y() + 10 * vy / len));
    };
    for (std::size_t i = 1; i < SmithGrid.size(); ++i) {
        const TSmithGridLine& g = SmithGrid[i];
        const double x = g.Value;
        const double rad = 1 / x;
        const double ux = (x * x - 1) / (x * x + 1);
        const double uy = 2 * x / (x * x + 1);
        pen->SetColor(g.Dark ? FGridColDark : FGridColLight);
        const bool labelled = level >= g.LabelLevel;

        // Upper arc: centre (1, 1/x), from U on the unit circle to the ray through (end, 0).
        auto [a, b] = box(1, rad, rad);
        const TPoint U = pix(ux, uy);
        const TPoint fromU = radial(1, rad, std::atan2(uy - rad, ux - 1));
        const TPoint endUp = radial(1, rad, std::atan2(-rad, g.ArcEnd - 1));
        Canvas->Arc(a.x(), a.y(), b.x(), b.y(), fromU.x(), fromU.y(), endUp.x(), endUp.y());
        if (labelled) {
            const TPoint at = awayFromCentre(U, -1);
            CentredText(Canvas, at.x(), at.y(), GridText(x));
        }

        // Lower arc: centre (1, -1/x), from the ray through (end, 0) to L on the unit circle.
        std::tie(a, b) = box(1, -rad, rad);
        const TPoint L = pix(ux, -uy);
        const TPoint endDown = radial(1, -rad, std::atan2(rad, g.ArcEnd - 1));
        const TPoint toL = radial(1, -rad, std::atan2(-uy + rad, ux - 1));
        Canvas->Arc(a.x(), a.y(), b.x(), b.y(), endDown.x(), endDown.y(), toL.x(), toL.y());
        if (labelled) {
            const TPoint at = awayFromCentre(L, 1);
            CentredText(Canvas, at.x(), at.y(), GridText(-x));
        }
    }

    brush->SetStyle(bsSolid);
    brush->SetColor(FDiagramColor);
    for (const TSmithGridLine& g : SmithGrid) {
        if (level < g.LabelLevel)
            continue;
        const double r = g.Value;
        CentredText(Canvas, pix((r - 1) / (r + 1), 0).x(), M.y(), GridText(r));
    }
}
