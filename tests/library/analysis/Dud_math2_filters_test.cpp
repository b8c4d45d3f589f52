// Tests of the vector smoothers, the Savitzky-Golay tables, the windowed-sinc
// kernels and the Chebyshev filters.

#include "Dud_math2.h"
#include "Math2TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <new>
#include <numbers>
#include <numeric>
#include <vector>

namespace {

using math2_test::RaisedMessage;

using TSmoother = void (*)(const TVector*, int, int, TVector*, int);

std::unique_ptr<TVector> Vec(const std::vector<double>& v) {
    auto t = std::make_unique<TVector>(nullptr);
    t->Resize(static_cast<int>(v.size()));
    t->CopyFromArray(v, 1);
    return t;
}

std::vector<double> Values(const TVector& v) {
    std::vector<double> out;
    v.CopyToArray(out, 1, v.NrOfElem());
    return out;
}

TEST(GolayTables, RowsAreTheReducedClosedForms) {
    for (int r = 0; r < 11; ++r) {
        const int m = r + 2;
        SCOPED_TRACE(testing::Message() << "window " << 2 * m + 1);
        const auto& p = GolayPoly[r];
        const auto& d = Golay2ndDeriv[r];
        int gp = 0, gd = 0, sum = p[1];
        for (int i = 0; i <= m; ++i) {
            const double c = 3.0 * (3 * m * m + 3 * m - 1 - 5 * i * i) /
                             ((2 * m - 1.0) * (2 * m + 1) * (2 * m + 3));
            const double dd = 30.0 * (3 * i * i - m * (m + 1)) /
                              (m * (m + 1.0) * (2 * m - 1) * (2 * m + 1) * (2 * m + 3));
            EXPECT_NEAR(double(p[i + 1]) / p[0], c, 1e-14);
            EXPECT_NEAR(double(d[i + 1]) / d[0], dd, 1e-14);
            gp = std::gcd(gp, p[i + 1]);
            gd = std::gcd(gd, d[i + 1]);
            if (i > 0)
                sum += 2 * p[i + 1];
        }
        EXPECT_EQ(std::gcd(gp, p[0]), 1);
        EXPECT_EQ(std::gcd(gd, d[0]), 1);
        EXPECT_EQ(sum, p[0]);
        for (int i = m + 2; i < 14; ++i)
            EXPECT_EQ(p[i] | d[i], 0);
    }
    EXPECT_EQ(GolayPoly[1][0], 21);
    EXPECT_EQ(GolayPoly[1][1], 7);
    EXPECT_EQ(GolayPoly[1][4], -2);
}

TEST(Smoothers, SmallExamples) {
    struct Case {
        TSmoother fn;
        int win;
        std::vector<double> in, out;
        const char* why;
    } cases[] = {
        {MovingAverageSmooth, 3, {1, 2, 3, 4, 5}, {2, 2, 3, 4, 4}, "mean of three"},
        {MovingMedianSmooth, 3, {1, 9, 2, 8, 3}, {2, 2, 8, 3, 3}, "median of three"},
        {WeightedAverageSmooth, 3, {0, 0, 4, 0, 0}, {1, 1, 2, 1, 1}, "weights 1 2 1"},
        {MovingMedianSmooth,
         5,
         {5, 1, 4, 2, 3, 0, 6, 7},
         {3, 3, 3, 2, 3, 3, 3, 3},
         "median of five"},
        {WeightedAverageSmooth,
         5,
         {0, 0, 0, 9, 0, 0, 0},
         {2, 2, 2, 3, 2, 2, 2},
         "weights 1 2 3 2 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto src = Vec(c.in);
        auto dst = Vec(std::vector<double>(c.in.size(), -1));
        c.fn(src.get(), 1, static_cast<int>(c.in.size()), dst.get(), c.win);
        EXPECT_EQ(Values(*dst), c.out);
    }
}

TEST(Smoothers, RangeAndEdges) {
    auto src = Vec({10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    auto dst = Vec(std::vector<double>(6, 0));
    // Range 1..6 with window 5: elements 3 and 4 computed, the edges copy them.
    MovingAverageSmooth(src.get(), 1, 6, dst.get(), 5);
    EXPECT_EQ(Values(*dst), (std::vector<double>{30, 30, 30, 40, 40, 40}));
    // (7, 3) is the range 3..7, written from DestVec element 1.
    auto dst2 = Vec(std::vector<double>(5, 0));
    MovingAverageSmooth(src.get(), 7, 3, dst2.get(), 3);
    EXPECT_EQ(Values(*dst2), (std::vector<double>{40, 40, 50, 60, 60}));
    // LowElem 0 acts as 1; HighElem beyond the vector as its last element.
    auto dst3 = Vec(std::vector<double>(10, 0));
    MovingAverageSmooth(src.get(), 0, 99, dst3.get(), 3);
    EXPECT_EQ(Values(*dst3), (std::vector<double>{20, 20, 30, 40, 50, 60, 70, 80, 90, 90}));
    // A DestVec shorter than the range keeps what fits.
    auto shortDst = Vec({0, 0});
    MovingAverageSmooth(src.get(), 1, 10, shortDst.get(), 3);
    EXPECT_EQ(Values(*shortDst), (std::vector<double>{20, 20}));
}

TEST(Smoothers, RefusalsWriteNothing) {
    struct Case {
        TSmoother fn;
        const char* name;
        int low, high, win;
        const char* text;
    } cases[] = {
        {MovingAverageSmooth, "MovingAverageSmooth", 1, 5, 5,
         "specified range for smoothing is smaller than the length of the smoothing windows"},
        {MovingMedianSmooth, "MovingMedianSmooth", 1, 30, 2,
         "length of smoothing window is out of range"},
        {WeightedAverageSmooth, "WeightedAverageSmooth", 1, 30, 4,
         "length of smoothing window must be odd"},
        {PolynomialSmooth, "PolynomialSmooth", 1, 30, 3, "length of polynomial is out of range"},
        {SecondDeriv, "SecondDeriv", 1, 30, 27, "length of polynomial is out of range"},
        {FirstDeriv, "FirstDeriv", 1, 30, 6, "length of polynomial must be odd"},
        {FirstDeriv, "FirstDeriv", 3, 9, 7,
         "specified range for calculation is smaller than the length of the polynomial"},
        {PolynomialSmooth, "PolynomialSmooth", 3, 9, 7,
         "specified range for smoothing is smaller than the length of the polynomial"},
    };
    auto src = Vec(std::vector<double>(30, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dst = Vec(std::vector<double>(30, 99));
        int events = 0;
        dst->OnChange = [&events](TObject*) { ++events; };
        EXPECT_EQ(RaisedMessage<EDudMath2Error>(
                      [&] { c.fn(src.get(), c.low, c.high, dst.get(), c.win); }),
                  QString::fromLatin1(c.name) + ": " + c.text);
        EXPECT_EQ(Values(*dst), std::vector<double>(30, 99));
        EXPECT_EQ(events, 0);
        EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { c.fn(nullptr, 1, 30, dst.get(), 5); }),
                  QString::fromLatin1(c.name) + ": either SourceVec or DestVec is undefined");
    }
}

TEST(Smoothers, PolynomialFamilyIsExactOnPolynomials) {
    const int n = 60;
    std::vector<double> line(n), square(n), parabola(n);
    for (int i = 1; i <= n; ++i) {
        line[i - 1] = 3.0 * i;
        square[i - 1] = double(i) * i;
        parabola[i - 1] = 0.5 * i * i - 7 * i + 2;
    }
    auto lineV = Vec(line), squareV = Vec(square), parabolaV = Vec(parabola);
    for (int win = 5; win <= 25; win += 2) {
        SCOPED_TRACE(testing::Message() << "window " << win);
        const int m = win / 2;
        auto d = Vec(std::vector<double>(n, 0));
        FirstDeriv(lineV.get(), 1, n, d.get(), win);
        for (int i = 1; i <= n; ++i)
            EXPECT_NEAR(d->Elem(i), 3, 1e-9);
        SecondDeriv(squareV.get(), 1, n, d.get(), win);
        for (int i = 1; i <= n; ++i)
            EXPECT_NEAR(d->Elem(i), 2, 1e-9);
        PolynomialSmooth(parabolaV.get(), 1, n, d.get(), win);
        for (int i = m + 1; i <= n - m; ++i)
            EXPECT_NEAR(d->Elem(i), parabola[i - 1], 1e-9);
        EXPECT_EQ(d->Elem(1), d->Elem(m + 1));
        EXPECT_EQ(d->Elem(n), d->Elem(n - m));
    }
}

// ---------------------------------------------------------------------------
// Windowed-sinc kernels

TEST(SincKernels, ValuesAndSpectralInversion) {
    TVector lp(nullptr), hp(nullptr);
    CalcSincLPKernel(5, 0.25, 0, &lp);
    CalcSincHPKernel(5, 0.25, 0, &hp);
    const std::vector<double> lpWant{0, 0.28005, 0.43990, 0.28005, 0};
    const std::vector<double> hpWant{0, -0.28005, 0.56010, -0.28005, 0};
    ASSERT_EQ(lp.NrOfElem(), 5);
    ASSERT_EQ(hp.NrOfElem(), 5);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_NEAR(lp.Elem(k), lpWant[k - 1], 5e-6);
        EXPECT_NEAR(hp.Elem(k), hpWant[k - 1], 5e-6);
    }
    // A cutoff above 0.5 acts as 0.5; of 0, an all-zero kernel.
    TDoubleArray a, b;
    CalcSincLPKernel(7, 0.9, 1, a);
    CalcSincLPKernel(7, 0.5, 1, b);
    EXPECT_EQ(a, b);
    CalcSincLPKernel(7, 0, 2, a);
    EXPECT_EQ(a, TDoubleArray(7, 0));
}

TEST(SincKernels, BandKernelsAndArrayForms) {
    for (int window : {0, 1, 2}) {
        for (int len : {1, 8, 31}) {
            SCOPED_TRACE(testing::Message() << "window " << window << ", length " << len);
            TDoubleArray bs1, bs2, bp, arr;
            CalcSincBSKernel(len, 0.3, 0.1, window, bs1);
            CalcSincBSKernel(len, 0.1, 0.3, window, bs2);
            EXPECT_EQ(bs1, bs2);
            CalcSincBPKernel(len, 0.1, 0.3, window, bp);
            for (int k = 0; k < len; ++k)
                EXPECT_DOUBLE_EQ(bp[k], (k == len / 2 ? 1 : 0) - bs1[k]);

            using VecFn = void (*)(int, double, int, TVector*);
            using ArrFn = void (*)(int, double, int, TDoubleArray&);
            const std::pair<VecFn, ArrFn> single[] = {{CalcSincLPKernel, CalcSincLPKernel},
                                                      {CalcSincHPKernel, CalcSincHPKernel}};
            for (const auto& [v, a] : single) {
                TVector vec(nullptr);
                v(len, 0.2, window, &vec);
                a(len, 0.2, window, arr);
                EXPECT_EQ(Values(vec), arr);
            }
            TVector vec(nullptr);
            CalcSincBPKernel(len, 0.3, 0.1, window, &vec);
            EXPECT_EQ(Values(vec), bp);
            CalcSincBSKernel(len, 0.3, 0.1, window, &vec);
            EXPECT_EQ(Values(vec), bs1);
        }
    }
    TDoubleArray arr;
    EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { CalcSincBPKernel(0, 0.1, 0.2, 0, arr); }),
              "CalcSincBPKernel: invalid kernel length");
    TVector vec(nullptr);
    EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { CalcSincLPKernel(-3, 0.1, 0, &vec); }),
              "CalcSincLPKernel: invalid kernel length");
}

TEST(KernelFilter, AppliesUnreversedWithRepeatedEdges) {
    const std::vector<double> x{3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8};
    auto src = Vec(x);
    for (const std::vector<double>& k :
         {std::vector<double>{1, 0, 0}, {0, 0, 1}, {0.5, -1, 2, 0.25}, {0.2, 0.2, 0.2, 0.2, 0.2}}) {
        for (auto [low, high] : {std::pair{1, 12}, std::pair{3, 10}}) {
            SCOPED_TRACE(testing::Message()
                         << "kernel of " << k.size() << ", range " << low << ".." << high);
            auto kern = Vec(k);
            TVector dst(nullptr);
            MovingKernelFilter(src.get(), high, low, &dst, kern.get());
            ASSERT_EQ(dst.NrOfElem(), 12);
            const int K = static_cast<int>(k.size()), h = K / 2;
            for (int e = low; e <= high; ++e) {
                double s = 0;
                for (int j = 1; j <= K; ++j)
                    s += k[j - 1] * x[std::clamp(e - h + j - 1, low, high) - 1];
                EXPECT_DOUBLE_EQ(dst.Elem(e - low + 1), s);
            }
        }
    }
    auto kern = Vec({1, 2, 3});
    TVector dst(nullptr);
    dst.Resize(4);
    EXPECT_EQ(RaisedMessage<EDudMath2Error>(
                  [&] { MovingKernelFilter(src.get(), 5, 7, &dst, kern.get()); }),
              "MovingKernelfilter: specified range for smoothing is smaller than the length of the "
              "kernel");
    EXPECT_EQ(dst.NrOfElem(), 4);
    EXPECT_EQ(
        RaisedMessage<EDudMath2Error>([&] { MovingKernelFilter(src.get(), 1, 12, &dst, nullptr); }),
        "MovingKernelfilter: SourceVec, DestVec and/or FilterKernel is undefined");
}

// ---------------------------------------------------------------------------
// Chebyshev filters

// The filter's response at the frequency f (fraction of the sampling rate).
std::complex<double> Response(double A0, const TMatrix& c, double f) {
    const std::complex<double> z1 = std::polar(1.0, -2 * std::numbers::pi * f); // z^-1
    std::complex<double> num = A0, den = 1, zk = 1;
    for (int k = 1; k <= c.NrOfRows(); ++k) {
        zk *= z1;
        num += c.GetVal(1, k) * zk;
        den -= c.GetVal(2, k) * zk;
    }
    return num / den;
}

TEST(Chebyshev, DesignRefusals) {
    double A0 = 0;
    TMatrix c(nullptr);
    struct Case {
        int poles;
        double cutoff, ripple;
        const char* text;
    } cases[] = {
        {3, 0.1, 0.5, "NPoles must be even"},
        {-3, 0.1, 0.5, "NPoles must be even"},
        {22, 0.1, 0.5, "NPoles must be between 0 and 20"},
        {-2, 0.1, 0.5, "NPoles must be between 0 and 20"},
        {4, 0.1, 30, "invalid Ripple value"},
        {4, 0.1, -1, "invalid Ripple value"},
        {4, 0.6, 0.5, "invalid cutoff frequency"},
        {4, -0.1, 0.5, "invalid cutoff frequency"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(RaisedMessage<EDudMath2Error>(
                      [&] { CalcChebFilterCoeffs(k.poles, false, k.cutoff, k.ripple, A0, &c); }),
                  QString("CalcChebFilterCoeffs: ") + k.text);
    }
}

TEST(Chebyshev, UnitGainAndStopBand) {
    for (int poles : {2, 4, 6, 10, 20})
        for (double ripple : {0.0, 0.5, 10.0})
            for (bool high : {false, true}) {
                SCOPED_TRACE(testing::Message() << poles << " poles, ripple " << ripple
                                                << (high ? ", high-pass" : ", low-pass"));
                double A0 = 0;
                TMatrix c(nullptr);
                CalcChebFilterCoeffs(poles, high, 0.2, ripple, A0, &c);
                ASSERT_EQ(c.NrOfColumns(), 2);
                ASSERT_EQ(c.NrOfRows(), poles);
                EXPECT_NEAR(std::abs(Response(A0, c, high ? 0.5 : 0)), 1, 1e-8);
                // Far into the stop band the gain is small.
                EXPECT_LT(std::abs(Response(A0, c, high ? 0.02 : 0.45)), 0.2);
            }
}

TEST(Chebyshev, NoPolesCopiesAndRangesAreExact) {
    double A0 = 0;
    TMatrix c(nullptr);
    CalcChebFilterCoeffs(0, false, 0.1, 0.5, A0, &c);
    EXPECT_EQ(A0, 1);
    EXPECT_EQ(c.NrOfRows(), 0);
    std::vector<double> x(40);
    for (int i = 0; i < 40; ++i)
        x[i] = std::sin(i * 0.7) + 0.1 * i;
    auto src = Vec(x);
    TVector dst(nullptr);
    dst.Resize(40);
    ChebychevFilter(src.get(), 1, 40, &dst, A0, &c);
    EXPECT_EQ(Values(dst), x);

    // A low-pass design keeps a constant signal away from the ends.
    CalcChebFilterCoeffs(4, false, 0.1, 0.5, A0, &c);
    auto flat = Vec(std::vector<double>(400, 5));
    TVector out(nullptr);
    out.Resize(400);
    ChebychevFilter(flat.get(), 1, 400, &out, A0, &c);
    for (int i = 150; i <= 250; ++i)
        EXPECT_NEAR(out.Elem(i), 5, 1e-6);

    // A range that starts later gives the same values as the whole run there,
    // up to its last element (once the end of such a range read zeros).
    TVector whole(nullptr), part(nullptr);
    whole.Resize(40);
    part.Resize(40);
    ChebychevFilter(src.get(), 1, 30, &whole, A0, &c);
    ChebychevFilter(src.get(), 11, 30, &part, A0, &c);
    for (int e = 11; e <= 30; ++e)
        EXPECT_DOUBLE_EQ(part.Elem(e), whole.Elem(e)) << e;
    for (int e = 1; e <= 10; ++e)
        EXPECT_EQ(part.Elem(e), 0);
}

TEST(Chebyshev, ACutoffWithoutPassBandIsRefused) {
    // A low-pass at 0 (inside the documented range) gave NaN coefficients.
    double A0 = 0;
    TMatrix c(nullptr);
    for (const auto& [high, cutoff] : {std::pair{false, 0.0}, {true, 0.5}}) {
        try {
            CalcChebFilterCoeffs(4, high, cutoff, 0.5, A0, &c);
            ADD_FAILURE() << high << " " << cutoff;
        } catch (const EDudMath2Error& e) {
            EXPECT_EQ(e.Message(), "CalcChebFilterCoeffs: invalid cutoff frequency");
        }
    }
    // The other ends of the range give finite coefficients.
    for (const auto& [high, cutoff] : {std::pair{false, 0.5}, {true, 0.0}, {false, 1e-6}}) {
        CalcChebFilterCoeffs(4, high, cutoff, 0.5, A0, &c);
        EXPECT_TRUE(std::isfinite(A0)) << high << " " << cutoff;
        for (int k = 1; k <= 4; ++k)
            EXPECT_TRUE(std::isfinite(c.GetVal(1, k)) && std::isfinite(c.GetVal(2, k)));
    }
}

// Bytes allocated on the heap while an object of this class lives: counted by the sanitizer
// allocator's hooks in the sanitizer build, by this executable's own operator new (below)
// in a build without sanitizers.
class TAllocatedBytes {
public:
    TAllocatedBytes() {
        using TInstall =
            int (*)(void (*)(const volatile void*, std::size_t), void (*)(const volatile void*));
        static const bool installed = [] {
            const auto install = reinterpret_cast<TInstall>(
                ::dlsym(RTLD_DEFAULT, "__sanitizer_install_malloc_and_free_hooks"));
            return install && install(Count, Free) != 0;
        }();
        EXPECT_TRUE(installed || OwnOperatorNew) << "no allocator hooks to count with";
        Bytes = 0;
        Armed = true;
    }
    ~TAllocatedBytes() { Armed = false; }
    std::size_t operator()() const { return Bytes; }

    static void Count(const volatile void*, std::size_t size) {
        if (Armed)
            Bytes += size;
    }
#ifdef __SANITIZE_ADDRESS__
    static constexpr bool OwnOperatorNew = false;
#else
    static constexpr bool OwnOperatorNew = true;
#endif

private:
    static void Free(const volatile void*) {}
    static inline std::atomic<bool> Armed = false;
    static inline std::atomic<std::size_t> Bytes = 0;
};

TEST(Chebyshev, TheWorkFollowsTheSourceNotTheRange) {
    // A 10-element source filtered up to element 20,000,000 (or 2^31 - 1): the
    // passes once ran over, and stored, the whole range (320 MB; 34 GB).
    // Beyond the source the filter only rings down; once that is gone the rest
    // of the range changes nothing, so the result equals a run over a range
    // that ends long after that, and the memory follows the source.
    double A0 = 0;
    TMatrix c(nullptr);
    CalcChebFilterCoeffs(4, false, 0.1, 0.5, A0, &c);
    std::vector<double> x(10);
    for (int i = 0; i < 10; ++i)
        x[i] = std::cos(i * 1.3) + 2;
    auto src = Vec(x);
    TVector far(nullptr), near(nullptr), farthest(nullptr);
    far.Resize(30);
    near.Resize(30);
    farthest.Resize(30);
    ChebychevFilter(src.get(), 1, 100000, &near, A0, &c);
    {
        const TAllocatedBytes allocated;
        ChebychevFilter(src.get(), 1, 20000000, &far, A0, &c);
        EXPECT_LT(allocated(), 1000000u); // the ringing of this filter: some 10,000 values
    }
    ChebychevFilter(src.get(), 1, INT_MAX, &farthest, A0, &c);
    for (int e = 1; e <= 30; ++e) {
        EXPECT_EQ(far.Elem(e), near.Elem(e)) << e;
        EXPECT_EQ(farthest.Elem(e), near.Elem(e)) << e;
    }
    EXPECT_NE(far.Elem(25), 0); // the ringing after the source
    // A filter whose ringing overflows (an unstable hand-made one) gives NaN
    // or infinities there, at once.
    TMatrix unstable(nullptr);
    unstable.Resize(2, 1);
    unstable.SetVal(2, 1, 2.0); // y[n] = x[n] + 2 y[n-1]
    ChebychevFilter(src.get(), 1, INT_MAX - 5, &far, 1.0, &unstable);
    EXPECT_FALSE(std::isfinite(far.Elem(5)));
}

} // namespace

#ifndef __SANITIZE_ADDRESS__
// Without the sanitizer's allocator hooks, the executable's operator new counts what
// TAllocatedBytes measures (the library allocates its work arrays through it). The array,
// sized and nothrow forms end up here or in malloc and free.
void* operator new(std::size_t size) {
    TAllocatedBytes::Count(nullptr, size);
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
#endif
