// Smoothing, differentiation and filtering of equally spaced signals held in
// TVectors: moving-window smoothers, Savitzky-Golay smoothing and derivatives,
// windowed-sinc kernels and their application, recursive Chebyshev filters.

#include "Dud_math2.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;

[[noreturn]] void Raise(const char* Fn, const char* text) {
    throw EDudMath2Error(QString::fromLatin1(Fn) + QStringLiteral(": ") +
                         QString::fromLatin1(text));
}

// The messages of one family of window smoothers.
struct TSmootherTexts {
    const char* range;  // range shorter than the window
    const char* length; // window length out of its range
    const char* odd;    // window length even
};

constexpr TSmootherTexts MovingTexts{
    "specified range for smoothing is smaller than the length of the smoothing windows",
    "length of smoothing window is out of range", "length of smoothing window must be odd"};
constexpr TSmootherTexts PolyTexts{
    "specified range for smoothing is smaller than the length of the polynomial",
    "length of polynomial is out of range", "length of polynomial must be odd"};
constexpr TSmootherTexts FirstDerivTexts{
    "specified range for calculation is smaller than the length of the polynomial",
    "length of polynomial is out of range", "length of polynomial must be odd"};

// Clamps LowElem and HighElem to 1 .. the source's count and orders them.
void LimitRange(const TVector& Source, int& LowElem, int& HighElem) {
    const int n = Source.NrOfElem();
    LowElem = std::clamp(LowElem, 1, n);
    HighElem = std::clamp(HighElem, 1, n);
    if (LowElem > HighElem)
        std::swap(LowElem, HighElem);
}

// The frame shared by the six window smoothers: checks, then value(y, e) for
// every source element whose window lies in the range (y is the source,
// 1-based through y[e]), the edges repeating the first and last values.
template <class Value>
void SmoothFrame(const char* Fn, const TSmootherTexts& texts, int MinWin, int MaxWin,
                 const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                 int WinLength, Value value) {
    if (!SourceVec || !DestVec)
        Raise(Fn, "either SourceVec or DestVec is undefined");
    LimitRange(*SourceVec, LowElem, HighElem);
    if (HighElem - LowElem < WinLength)
        Raise(Fn, texts.range);
    if (WinLength < MinWin || WinLength > MaxWin)
        Raise(Fn, texts.length);
    if (WinLength % 2 == 0)
        Raise(Fn, texts.odd);

    const int m = WinLength / 2;
    const int n = HighElem - LowElem + 1;
    // y[0] is unused so that y[e] is source element e.
    std::vector<double> y(HighElem + 1);
    for (int e = LowElem; e <= HighElem; ++e)
        y[e] = SourceVec->Elem(e);
    double first = 0, last = 0;
    for (int e = LowElem + m; e <= HighElem - m; ++e) {
        last = value(y.data(), e, m);
        if (e == LowElem + m)
            first = last;
        DestVec->SetVal(e - LowElem + 1, last);
    }
    for (int i = 1; i <= m; ++i) {
        DestVec->SetVal(i, first);
        DestVec->SetVal(n - m + i, last);
    }
    DestVec->Changed();
}

// Sum over i = -m..m of table row coefficient |i| times y[e + i], over the
// row's normaliser.
double GolayValue(const std::array<int, 14>& row, const double* y, int e, int m) {
    double s = row[1] * y[e];
    for (int i = 1; i <= m; ++i)
        s += row[i + 1] * (y[e - i] + y[e + i]);
    return s / row[0];
}

} // namespace

void MovingAverageSmooth(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                         int WinLength) {
    SmoothFrame("MovingAverageSmooth", MovingTexts, 3, INT_MAX, SourceVec, LowElem, HighElem,
                DestVec, WinLength, [WinLength](const double* y, int e, int m) {
                    double s = 0;
                    for (int i = -m; i <= m; ++i)
                        s += y[e + i];
                    return s / WinLength;
                });
}

void MovingMedianSmooth(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                        int WinLength) {
    std::vector<double> window;
    SmoothFrame("MovingMedianSmooth", MovingTexts, 3, INT_MAX, SourceVec, LowElem, HighElem,
                DestVec, WinLength, [&window](const double* y, int e, int m) {
                    window.resize(2 * m + 1);
                    std::copy(y + e - m, y + e + m + 1, window.begin());
                    const auto mid = window.begin() + m;
                    std::nth_element(window.begin(), mid, window.end());
                    return *mid;
                });
}

void WeightedAverageSmooth(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                           int WinLength) {
    SmoothFrame("WeightedAverageSmooth", MovingTexts, 3, INT_MAX, SourceVec, LowElem, HighElem,
                DestVec, WinLength, [WinLength](const double* y, int e, int m) {
                    double s = 0;
                    for (int i = -m; i <= m; ++i)
                        s += (m + 1 - std::abs(i)) * y[e + i];
                    return s * 4 / ((WinLength + 1.0) * (WinLength + 1.0));
                });
}

void PolynomialSmooth(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                      int WinLength) {
    SmoothFrame(
        "PolynomialSmooth", PolyTexts, 5, 25, SourceVec, LowElem, HighElem, DestVec, WinLength,
        [](const double* y, int e, int m) { return GolayValue(GolayPoly[m - 2], y, e, m); });
}

void SecondDeriv(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                 int WinLength) {
    SmoothFrame(
        "SecondDeriv", PolyTexts, 5, 25, SourceVec, LowElem, HighElem, DestVec, WinLength,
        [](const double* y, int e, int m) { return GolayValue(Golay2ndDeriv[m - 2], y, e, m); });
}

void FirstDeriv(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                int WinLength) {
    SmoothFrame("FirstDeriv", FirstDerivTexts, 5, 25, SourceVec, LowElem, HighElem, DestVec,
                WinLength, [](const double* y, int e, int m) {
                    // Sum of i^2 over -m..m is m(m+1)(2m+1)/3.
                    double s = 0;
                    for (int i = 1; i <= m; ++i)
                        s += i * (y[e + i] - y[e - i]);
                    return s * 3 / (m * (m + 1.0) * (2 * m + 1));
                });
}

// ---------------------------------------------------------------------------
// Windowed-sinc kernels (array element k - 1 is kernel element k)

namespace {

void CheckKernelLength(const char* Fn, int KernelLength) {
    if (KernelLength < 1)
        Raise(Fn, "invalid kernel length");
}

void SincLowPass(int N, double f, int Window, TDoubleArray& h) {
    f = std::clamp(f, 0.0, 0.5);
    h.assign(N, 0);
    const int c = N / 2 + 1;
    double sum = 0;
    for (int k = 1; k <= N; ++k) {
        double v = k == c ? 2 * Pi * f : std::sin(2 * Pi * f * (k - c)) / (k - c);
        const double phase = 2 * Pi * k / (N + 1);
        if (Window == 1)
            v *= 0.54 - 0.46 * std::cos(phase);
        else if (Window == 2)
            v *= 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2 * phase);
        h[k - 1] = v;
        sum += v;
    }
    if (sum != 0)
        for (double& v : h)
            v /= sum;
}

// Spectral inversion: negate and add 1 at the centre.
void Invert(TDoubleArray& h) {
    for (double& v : h)
        v = -v;
    h[h.size() / 2] += 1;
}

void SincHighPass(int N, double f, int Window, TDoubleArray& h) {
    SincLowPass(N, f, Window, h);
    Invert(h);
}

void SincBandStop(int N, double f1, double f2, int Window, TDoubleArray& h) {
    TDoubleArray hp;
    SincLowPass(N, std::min(f1, f2), Window, h);
    SincHighPass(N, std::max(f1, f2), Window, hp);
    for (int k = 0; k < N; ++k)
        h[k] += hp[k];
}

// The vector forms: the array form's kernel, copied into Kernel (when given).
template <class Calc> void KernelToVector(TVector* Kernel, Calc calc) {
    TDoubleArray h;
    calc(h);
    if (!Kernel)
        return;
    Kernel->Resize(static_cast<int>(h.size()));
    Kernel->CopyFromArray(h, 1);
    Kernel->Changed();
}

} // namespace

void CalcSincLPKernel(int KernelLength, double CutoffFreq, int Window, TDoubleArray& Kernel) {
    CheckKernelLength("CalcSincLPKernel", KernelLength);
    SincLowPass(KernelLength, CutoffFreq, Window, Kernel);
}

void CalcSincLPKernel(int KernelLength, double CutoffFreq, int Window, TVector* Kernel) {
    KernelToVector(Kernel,
                   [&](TDoubleArray& h) { CalcSincLPKernel(KernelLength, CutoffFreq, Window, h); });
}

void CalcSincHPKernel(int KernelLength, double CutoffFreq, int Window, TDoubleArray& Kernel) {
    CheckKernelLength("CalcSincHPKernel", KernelLength);
    SincHighPass(KernelLength, CutoffFreq, Window, Kernel);
}

void CalcSincHPKernel(int KernelLength, double CutoffFreq, int Window, TVector* Kernel) {
    KernelToVector(Kernel,
                   [&](TDoubleArray& h) { CalcSincHPKernel(KernelLength, CutoffFreq, Window, h); });
}

void CalcSincBSKernel(int KernelLength, double Freq1, double Freq2, int Window,
                      TDoubleArray& Kernel) {
    CheckKernelLength("CalcSincBSKernel", KernelLength);
    SincBandStop(KernelLength, Freq1, Freq2, Window, Kernel);
}

void CalcSincBSKernel(int KernelLength, double Freq1, double Freq2, int Window, TVector* Kernel) {
    KernelToVector(
        Kernel, [&](TDoubleArray& h) { CalcSincBSKernel(KernelLength, Freq1, Freq2, Window, h); });
}

void CalcSincBPKernel(int KernelLength, double Freq1, double Freq2, int Window,
                      TDoubleArray& Kernel) {
    CheckKernelLength("CalcSincBPKernel", KernelLength);
    SincBandStop(KernelLength, Freq1, Freq2, Window, Kernel);
    Invert(Kernel);
}

void CalcSincBPKernel(int KernelLength, double Freq1, double Freq2, int Window, TVector* Kernel) {
    KernelToVector(
        Kernel, [&](TDoubleArray& h) { CalcSincBPKernel(KernelLength, Freq1, Freq2, Window, h); });
}

// ---------------------------------------------------------------------------

void MovingKernelFilter(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                        const TVector* FilterKernel) {
    if (!SourceVec || !DestVec || !FilterKernel)
        Raise("MovingKernelfilter", "SourceVec, DestVec and/or FilterKernel is undefined");
    LimitRange(*SourceVec, LowElem, HighElem);
    const int K = FilterKernel->NrOfElem();
    if (HighElem - LowElem < K)
        Raise("MovingKernelfilter",
              "specified range for smoothing is smaller than the length of the kernel");

    const int h = K / 2;
    const int n = HighElem - LowElem + 1;
    // The range with its edge values repeated K div 2 times before and
    // K - 1 - K div 2 times after, so the sum needs no index test.
    std::vector<double> padded(n + K - 1);
    for (int t = 0; t < n + K - 1; ++t)
        padded[t] = SourceVec->Elem(std::clamp(LowElem - h + t, LowElem, HighElem));
    TDoubleArray kern;
    FilterKernel->CopyToArray(kern, 1, K);
    TDoubleArray out(n);
    for (int i = 0; i < n; ++i) {
        const double* x = padded.data() + i;
        double s = 0;
        for (int k = 0; k < K; ++k)
            s += kern[k] * x[k];
        out[i] = s;
    }
    DestVec->Resize(SourceVec->NrOfElem());
    DestVec->CopyFromArray(out, 1);
    DestVec->Changed();
}

// ---------------------------------------------------------------------------
// Chebyshev filters: cascade of two-pole stages, each designed on the unit
// circle (warped to an ellipse for ripple) and moved to the z-plane by the
// bilinear transform. Reference: S. W. Smith, The Scientist and Engineer's
// Guide to Digital Signal Processing, ch. 20.

void CalcChebFilterCoeffs(int NPoles, bool HighPass, double CutoffFreq, double Ripple, double& A0,
                          TMatrix* FiltCoeffs) {
    constexpr int MaxPoles = 20;
    constexpr int NCoef = MaxPoles + 3;
    if (NPoles % 2 != 0)
        Raise("CalcChebFilterCoeffs", "NPoles must be even");
    // The coefficient arrays hold 23 entries.
    if (NPoles < 0 || NPoles > MaxPoles)
        Raise("CalcChebFilterCoeffs", "NPoles must be between 0 and 20");
    if (!(Ripple >= 0 && Ripple <= 29))
        Raise("CalcChebFilterCoeffs", "invalid Ripple value");
    // A low-pass at 0 or a high-pass at 0.5 has no pass band to give unit
    // gain in (its gain would be 0 / 0): refused as well.
    if (!(CutoffFreq >= 0 && CutoffFreq <= 0.5) || (NPoles > 0 && !HighPass && CutoffFreq == 0) ||
        (NPoles > 0 && HighPass && CutoffFreq == 0.5))
        Raise("CalcChebFilterCoeffs", "invalid cutoff frequency");

    std::array<double, NCoef> A{}, B{};
    A[2] = B[2] = 1;
    for (int p = 1; p <= NPoles / 2; ++p) {
        const double angle = Pi / (2.0 * NPoles) + (p - 1) * Pi / NPoles;
        double RP = -std::cos(angle), IP = std::sin(angle);
        if (Ripple != 0) {
            const double ES = std::sqrt(std::pow(100 / (100 - Ripple), 2) - 1);
            const double VX = std::log(1 / ES + std::sqrt(1 / (ES * ES) + 1)) / NPoles;
            double KX = std::log(1 / ES + std::sqrt(1 / (ES * ES) - 1)) / NPoles;
            KX = std::cosh(KX);
            RP = RP * std::sinh(VX) / KX;
            IP = IP * std::cosh(VX) / KX;
        }
        const double T = 2 * std::tan(0.5);
        const double M = RP * RP + IP * IP;
        double D = 4 - 4 * RP * T + M * T * T;
        const double X0 = T * T / D, X1 = 2 * T * T / D, X2 = T * T / D;
        const double Y1 = (8 - 2 * M * T * T) / D;
        const double Y2 = (-4 - 4 * RP * T - M * T * T) / D;

        const double W = 2 * Pi * CutoffFreq;
        const double K = HighPass ? -std::cos(W / 2 + 0.5) / std::cos(W / 2 - 0.5)
                                  : std::sin(0.5 - W / 2) / std::sin(0.5 + W / 2);
        D = 1 + Y1 * K - Y2 * K * K;
        const double SA0 = (X0 - X1 * K + X2 * K * K) / D;
        double SA1 = (-2 * X0 * K + X1 + X1 * K * K - 2 * X2 * K) / D;
        const double SA2 = (X0 * K * K - X1 * K + X2) / D;
        double SB1 = (2 * K + Y1 + Y1 * K * K - 2 * Y2 * K) / D;
        const double SB2 = (-K * K - Y1 * K + Y2) / D;
        if (HighPass) {
            SA1 = -SA1;
            SB1 = -SB1;
        }

        const std::array<double, NCoef> TA = A, TB = B;
        for (int i = 2; i < NCoef; ++i) {
            A[i] = SA0 * TA[i] + SA1 * TA[i - 1] + SA2 * TA[i - 2];
            B[i] = TB[i] - SB1 * TB[i - 1] - SB2 * TB[i - 2];
        }
    }

    B[2] = 0;
    for (int i = 0; i <= MaxPoles; ++i) {
        A[i] = A[i + 2];
        B[i] = -B[i + 2];
    }
    double SA = 0, SB = 0;
    for (int i = 0; i <= MaxPoles; ++i) {
        const double s = HighPass && i % 2 == 1 ? -1 : 1;
        SA += A[i] * s;
        SB += B[i] * s;
    }
    const double gain = SA / (1 - SB);
    for (int i = 0; i <= MaxPoles; ++i)
        A[i] /= gain;

    A0 = A[0];
    if (FiltCoeffs) {
        FiltCoeffs->Resize(2, NPoles);
        for (int k = 1; k <= NPoles; ++k) {
            FiltCoeffs->SetVal(1, k, A[k]);
            FiltCoeffs->SetVal(2, k, B[k]);
        }
    }
}

void ChebychevFilter(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                     double A0, const TMatrix* FiltCoeffs) {
    if (!SourceVec || !DestVec || !FiltCoeffs || HighElem < LowElem)
        return;
    const int R = FiltCoeffs->NrOfRows();
    const long long P = R + 1LL;
    std::vector<double> a(R + 1), b(R + 1);
    for (int k = 1; k <= R; ++k) {
        a[k] = FiltCoeffs->GetVal(1, k);
        b[k] = FiltCoeffs->GetVal(2, k);
    }
    // Both passes run from the source's first element over HighElem + 2P
    // positions, whatever LowElem is, so every output of the range sees its
    // whole neighbourhood. The working sequences carry R zeros on each side.
    const long long L = std::max(HighElem, 0) + 2 * P;
    const long long n = SourceVec->NrOfElem();
    const auto x = [SourceVec, n](long long j) { // 0 outside the source
        return j >= 1 && j <= n ? SourceVec->Elem(static_cast<int>(j)) : 0.0;
    };
    // Past position n + P + R the source no longer reaches the forward pass,
    // which only rings down. Once it has stayed below the smallest normal
    // double (or not finite) for R positions in a row, the rest of both passes
    // is that tail (0, or NaN) and is neither stored nor run: the work follows
    // the source and the filter's decay, not HighElem.
    const std::size_t offset = static_cast<std::size_t>(R);
    std::vector<double> u(offset, 0.0);
    long long end = L; // the last position the passes compute
    double tail = 0;   // both passes beyond it, up to L
    int quiet = 0;
    for (long long E = 1; E <= L; ++E) {
        double s = A0 * x(E - P);
        for (int k = 1; k <= R; ++k)
            s += a[k] * x(E - k - P) + b[k] * u[offset + static_cast<std::size_t>(E - 1 - k)];
        u.push_back(s);
        if (E <= n + P + R)
            continue;
        quiet = std::fabs(s) < DBL_MIN || !std::isfinite(s) ? quiet + 1 : 0;
        if (quiet >= std::max(R, 1)) {
            end = E;
            tail = std::isfinite(s) ? 0.0 : std::numeric_limits<double>::quiet_NaN();
            break;
        }
    }
    const auto beyond = [&](long long E) { return E <= L ? tail : 0.0; };
    const auto U = [&](long long E) {
        return E <= end ? u[offset + static_cast<std::size_t>(E - 1)] : beyond(E);
    };
    std::vector<double> w(static_cast<std::size_t>(end) + 1, 0.0); // w[E], E = 1 .. end
    const auto W = [&](long long E) {
        return E <= end ? w[static_cast<std::size_t>(E)] : beyond(E);
    };
    for (long long E = end; E >= 1; --E) {
        double s = A0 * U(E);
        for (int k = 1; k <= R; ++k)
            s += a[k] * U(E + k) + b[k] * W(E + k);
        w[static_cast<std::size_t>(E)] = s;
    }
    // Elements outside DestVec are not stored, so they are not visited.
    const long long last = std::min<long long>(HighElem, DestVec->NrOfElem());
    for (long long e = std::max(LowElem, 1); e <= last; ++e)
        DestVec->SetVal(static_cast<int>(e), e + P >= 1 && e + P <= L ? W(e + P) : 0.0);
    DestVec->Changed();
}
