// The curve fitter's splines: the interpolating cubic spline, the smoothing
// spline and Reinsch's smoothing-spline routine PenalizedCubicSpline.
//
// Reference: C. H. Reinsch, "Smoothing by spline functions", Numerische
// Mathematik 10 (1967) 177-183.

#include "Dud_math2.h"

#include <cmath>
#include <vector>

namespace {

// Newton steps of the Lagrange parameter before PenalizedCubicSpline gives up;
// convergent data need a few dozen at most.
constexpr int MaxReinschSteps = 1000;

// A work array over the indices Lo .. Lo + n - 1, all 0 at the start.
class TWorkArray {
public:
    TWorkArray(int Lo, int n) : FLo(Lo), FCells(static_cast<std::size_t>(n), 0.0) {}
    double& operator[](int i) { return FCells[static_cast<std::size_t>(i - FLo)]; }

private:
    int FLo;
    std::vector<double> FCells;
};

// The interval width x[i+1] - x[i], refused when it is not positive.
double IntervalWidth(const TDoubleArray& x, int i) {
    const double h = x[static_cast<std::size_t>(i) + 1] - x[static_cast<std::size_t>(i)];
    if (h == 0)
        throw EDudMath2Error("PenalizedCubicSpline: two or more x-values are identical");
    if (h < 0)
        throw EDudMath2Error("PenalizedCubicSpline: x-values must be increasing");
    return h;
}

} // namespace

void PenalizedCubicSpline(int n1, int n2, double s, const TDoubleArray& x, const TDoubleArray& y,
                          const TDoubleArray& dy, TDoubleArray& a, TDoubleArray& b, TDoubleArray& c,
                          TDoubleArray& d) {
    if (n1 >= n2)
        throw EDudMath2Error("PenalizedCubicSpline: n1 must not be greater than n2");
    const auto need = static_cast<std::size_t>(n2) + 1;
    if (n1 < 0 || x.size() < need || y.size() < need || dy.size() < need)
        throw EDudMath2Error("PenalizedCubicSpline: arrays do not hold the points n1..n2");
    for (TDoubleArray* out : {&a, &b, &c, &d})
        if (out->size() < need)
            out->resize(need, 0.0);
    auto X = [&x](int i) { return x[static_cast<std::size_t>(i)]; };
    auto Y = [&y](int i) { return y[static_cast<std::size_t>(i)]; };
    auto DY = [&dy](int i) { return dy[static_cast<std::size_t>(i)]; };
    auto A = [&a](int i) -> double& { return a[static_cast<std::size_t>(i)]; };
    auto B = [&b](int i) -> double& { return b[static_cast<std::size_t>(i)]; };
    auto C = [&c](int i) -> double& { return c[static_cast<std::size_t>(i)]; };
    auto D = [&d](int i) -> double& { return d[static_cast<std::size_t>(i)]; };

    const int len = n2 - n1 + 3; // indices n1 - 1 .. n2 + 1
    TWorkArray r(n1 - 1, len), r1(n1 - 1, len), r2(n1 - 1, len), t(n1 - 1, len), t1(n1 - 1, len),
        u(n1 - 1, len), v(n1 - 1, len);
    const int m1 = n1 + 1;
    const int m2 = n2 - 1;

    // The band matrices of the normal equations.
    double p = 0;
    double h = IntervalWidth(x, n1);
    double f = (Y(m1) - Y(n1)) / h;
    double g = 0, e = 0;
    for (int i = m1; i <= m2; ++i) {
        g = h;
        h = IntervalWidth(x, i);
        e = f;
        f = (Y(i + 1) - Y(i)) / h;
        A(i) = f - e;
        t[i] = 2 * (g + h) / 3;
        t1[i] = h / 3;
        r2[i] = DY(i - 1) / g;
        r[i] = DY(i + 1) / h;
        r1[i] = -DY(i) / g - DY(i) / h;
    }
    for (int i = m1; i <= m2; ++i) {
        B(i) = r[i] * r[i] + r1[i] * r1[i] + r2[i] * r2[i];
        C(i) = r[i] * r1[i + 1] + r1[i] * r2[i + 1];
        D(i) = r[i] * r2[i + 2];
    }

    // Newton iteration on the Lagrange parameter p; each pass solves the
    // five-diagonal system for p by one forward and one backward sweep.
    double f2 = -s;
    double lastP = p;
    for (int step = 1; step <= MaxReinschSteps; ++step) {
        for (int i = m1; i <= m2; ++i) {
            r1[i - 1] = f * r[i - 1];
            r2[i - 2] = g * r[i - 2];
            r[i] = 1 / (p * B(i) + t[i] - f * r1[i - 1] - g * r2[i - 2]);
            u[i] = A(i) - r1[i - 1] * u[i - 1] - r2[i - 2] * u[i - 2];
            f = p * C(i) + t1[i] - h * r1[i - 1];
            g = h;
            h = D(i) * p;
        }
        for (int i = m2; i >= m1; --i)
            u[i] = r[i] * u[i] - r1[i] * u[i + 1] - r2[i] * u[i + 2];
        e = 0;
        h = 0;
        for (int i = n1; i <= m2; ++i) {
            g = h;
            h = (u[i + 1] - u[i]) / (X(i + 1) - X(i));
            v[i] = (h - g) * DY(i) * DY(i);
            e += v[i] * (h - g);
        }
        g = -h * DY(n2) * DY(n2);
        v[n2] = g;
        e -= g * h;
        g = f2;
        f2 = e * p * p;
        if (f2 >= s || f2 <= g)
            break;
        f = 0;
        h = (v[m1] - v[n1]) / (X(m1) - X(n1));
        for (int i = m1; i <= m2; ++i) {
            g = h;
            h = (v[i + 1] - v[i]) / (X(i + 1) - X(i));
            g = h - g - r1[i - 1] * r[i - 1] - r2[i - 2] * r[i - 2];
            f += g * r[i] * g;
            r[i] = g;
        }
        h = e - p * f;
        if (h <= 0)
            break;
        const double next = p + (s - f2) / ((std::sqrt(s / e) + p) * h);
        // A parameter that is no longer finite (NaN or infinite data) ends the
        // search with the last one reached; u and v belong to that one.
        if (!std::isfinite(next))
            break;
        lastP = p;
        p = next;
        if (step == MaxReinschSteps)
            p = lastP;
    }

    for (int i = n1; i <= n2; ++i) {
        A(i) = Y(i) - p * v[i];
        C(i) = u[i];
    }
    for (int i = n1; i <= m2; ++i) {
        h = X(i + 1) - X(i);
        D(i) = (C(i + 1) - C(i)) / (3 * h);
        B(i) = (A(i + 1) - A(i)) / h - (h * D(i) + C(i)) * h;
    }
}

// ---------------------------------------------------------------------------
// TCurveFit's splines

void TCurveFit::ExchangeDuringSort(TObject*, std::uint8_t, int index1, int index2, int, int) {
    const double y1 = SplSortedY->GetVal(index1);
    SplSortedY->SetVal(index1, SplSortedY->GetVal(index2));
    SplSortedY->SetVal(index2, y1);
}

void TCurveFit::SortPairs() {
    // Both spline kinds share the sorted vectors: whichever is prepared now,
    // the other must be prepared again.
    FSplineValid = false;
    FPenSplineValid = false;
    if (!SplSortedX) {
        SplSortedX = std::make_unique<TVector>();
        SplSortedY = std::make_unique<TVector>();
        Spl2Deriv = std::make_unique<TVector>();
        SplSortedX->OnSortExchange = [this](TObject* Sender, std::uint8_t What, int i1, int i2,
                                            int first, int last) {
            ExchangeDuringSort(Sender, What, i1, i2, first, last);
        };
    }
    const int n = FNumData;
    for (TVector* vec : {SplSortedX.get(), SplSortedY.get(), Spl2Deriv.get()}) {
        vec->Resize(n > 0 ? n : 1);
        vec->Fill(0);
    }
    for (int i = 1; i <= n; ++i) {
        SplSortedX->SetVal(i, FData->GetVal(1, i));
        SplSortedY->SetVal(i, FData->GetVal(2, i));
    }
    SplSortedX->SortElems(true, 1, n > 0 ? n : 1);
}

void TCurveFit::PrepareSpline() {
    SortPairs();
    const int n = FNumData;
    for (int i = 1; i < n; ++i)
        if (SplSortedX->GetVal(i) == SplSortedX->GetVal(i + 1))
            throw EDudMath2Error("CubicSpline: two or more x-values are identical");
    // Fewer than two pairs leave the second derivatives 0: CubicSpline refuses them.
    if (n >= 2) {
        std::vector<double> xs(static_cast<std::size_t>(n) + 1), ys(xs.size()), y2(xs.size()),
            u(xs.size());
        for (int i = 1; i <= n; ++i) {
            xs[static_cast<std::size_t>(i)] = SplSortedX->GetVal(i);
            ys[static_cast<std::size_t>(i)] = SplSortedY->GetVal(i);
        }
        auto X = [&xs](int i) { return xs[static_cast<std::size_t>(i)]; };
        auto Yv = [&ys](int i) { return ys[static_cast<std::size_t>(i)]; };
        auto Y2 = [&y2](int i) -> double& { return y2[static_cast<std::size_t>(i)]; };
        auto U = [&u](int i) -> double& { return u[static_cast<std::size_t>(i)]; };
        if (!FNatural1) {
            Y2(1) = -0.5;
            U(1) = (3 / (X(2) - X(1))) * ((Yv(2) - Yv(1)) / (X(2) - X(1)) - FY1Dash);
        }
        for (int i = 2; i <= n - 1; ++i) {
            const double sig = (X(i) - X(i - 1)) / (X(i + 1) - X(i - 1));
            const double p = sig * Y2(i - 1) + 2;
            Y2(i) = (sig - 1) / p;
            const double ui = (6 *
                                   ((Yv(i + 1) - Yv(i)) / (X(i + 1) - X(i)) -
                                    (Yv(i) - Yv(i - 1)) / (X(i) - X(i - 1))) /
                                   (X(i + 1) - X(i - 1)) -
                               sig * U(i - 1)) /
                              p;
            U(i) = std::isfinite(ui) ? ui : static_cast<double>(uc_MaxReal);
        }
        double qn = 0, un = 0;
        if (!FNaturalN) {
            qn = 0.5;
            un = (3 / (X(n) - X(n - 1))) * (FYNDash - (Yv(n) - Yv(n - 1)) / (X(n) - X(n - 1)));
        }
        Y2(n) = (un - qn * U(n - 1)) / (qn * Y2(n - 1) + 1);
        for (int k = n - 1; k >= 1; --k)
            Y2(k) = Y2(k) * Y2(k + 1) + U(k);
        for (int i = 1; i <= n; ++i)
            Spl2Deriv->SetVal(i, Y2(i));
    }
    FSplineValid = true;
}

double TCurveFit::CubicSpline(double x) {
    if (!FSplineValid)
        PrepareSpline();
    const int n = FNumData;
    if (n < 2)
        throw EDudMath2Error(ComponentMessage("the tabulated values are not distinct"));
    const TVector& xs = *SplSortedX;
    int lo = 1, hi = n;
    while (hi - lo > 1) {
        const int k = (lo + hi) / 2;
        if (xs.GetVal(k) > x)
            hi = k;
        else
            lo = k;
    }
    const double h = xs.GetVal(hi) - xs.GetVal(lo);
    if (h < 1e-100)
        throw EDudMath2Error(ComponentMessage("the tabulated values are not distinct"));
    const double A = (xs.GetVal(hi) - x) / h;
    const double B = (x - xs.GetVal(lo)) / h;
    return A * SplSortedY->GetVal(lo) + B * SplSortedY->GetVal(hi) +
           ((A * A * A - A) * Spl2Deriv->GetVal(lo) + (B * B * B - B) * Spl2Deriv->GetVal(hi)) *
               (h * h) / 6;
}

void TCurveFit::PrepareSmoothedSpline() {
    SortPairs();
    const int n = FNumData;
    const auto len = static_cast<std::size_t>(n) + 1;
    PSplA.assign(len, 0.0);
    PSplB.assign(len, 0.0);
    PSplC.assign(len, 0.0);
    PSplD.assign(len, 0.0);
    double k = 0, d = 0, lineQual = 0;
    CalcLinFit(k, d, lineQual);
    TDoubleArray X(len, 0.0), Y(len, 0.0), W(len, 0.0);
    double rss = 0;
    for (int i = 1; i <= n; ++i) {
        const auto ix = static_cast<std::size_t>(i);
        X[ix] = SplSortedX->GetVal(i);
        Y[ix] = SplSortedY->GetVal(i);
        W[ix] = 1;
        const double res = Y[ix] - k * X[ix] - d;
        rss += res * res;
    }
    // A negative or NaN factor acts as 0 (interpolation).
    const double factor = FPSplineSmooth > 0 ? FPSplineSmooth : 0.0;
    PenalizedCubicSpline(1, n, std::sqrt(factor) * rss, X, Y, W, PSplA, PSplB, PSplC, PSplD);
    const double my = MeanY();
    double sse = 0, sst = 0;
    for (std::size_t i = 1; i < len; ++i) {
        sse += (Y[i] - PSplA[i]) * (Y[i] - PSplA[i]);
        sst += (Y[i] - my) * (Y[i] - my);
    }
    FPSplineFQ = sst != 0 ? (sst - sse) / sst : sse;
    FPenSplineValid = true;
}

double TCurveFit::SmoothedSpline(double x, double& FitQual, bool& valid) {
    if (!FPenSplineValid)
        PrepareSmoothedSpline();
    valid = false;
    double result = 0;
    const int n = FNumData;
    const TVector& xs = *SplSortedX;
    if (x >= xs.GetVal(1) && x <= xs.GetVal(n)) {
        // The interval of x: the last sorted x not above it.
        int lo = 1, hi = n;
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (xs.GetVal(mid) <= x)
                lo = mid;
            else
                hi = mid - 1;
        }
        const auto i = static_cast<std::size_t>(lo);
        const double t = x - xs.GetVal(lo);
        result = ((PSplD[i] * t + PSplC[i]) * t + PSplB[i]) * t + PSplA[i];
        valid = true;
    }
    FitQual = FPSplineFQ;
    return result;
}
