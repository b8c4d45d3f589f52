// Tests of the curve fitter's cubic and smoothing splines and of Reinsch's
// routine, against GSL's natural cubic spline and a dense penalised regression.

#include "Dud_math2.h"
#include "Math2TestSupport.h"

#include "TestSupport.h"

#include <Eigen/Dense>
#include <gsl/gsl_interp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

using math2_test::RaisedMessage;
using math2_test::RelDiff;

struct TPoint2 {
    double x, y;
};
using TTable = std::vector<TPoint2>;

// The flux tables of the radio sources (MHz : Jy), as the Y-factor window enters them.
const std::vector<TTable>& FluxTables() {
    static const std::vector<TTable> tables = {
        // Cygnus A
        {{300, 6375},  {400, 4948},  {500, 4065},  {900, 2422},  {1000, 2207}, {1100, 2029},
         {1200, 1880}, {1300, 1752}, {1400, 1641}, {1900, 1187}, {2000, 1116}, {2500, 856},
         {5000, 375},  {5500, 335},  {6000, 302},  {9000, 186},  {9500, 175},  {10000, 164},
         {10500, 155}, {11000, 147}, {21000, 68},  {22000, 64},  {40000, 32},  {85000, 13}},
        // Taurus A
        {{300, 1311},  {400, 1221},  {500, 1156},  {900, 1000},  {1000, 974},  {1100, 951},
         {1200, 931},  {1300, 913},  {1400, 896},  {1900, 831},  {2000, 821},  {2500, 777},
         {5000, 654},  {5500, 639},  {6000, 626},  {9000, 566},  {9500, 558},  {10000, 551},
         {10500, 545}, {11000, 539}, {21000, 459}, {22000, 454}, {40000, 392}, {85000, 325}},
        // Cassiopeia A
        {{400, 3896},  {500, 3301},  {900, 2133},  {1100, 2197}, {1200, 2059}, {1300, 1941},
         {1405, 1863}, {1420, 1676}, {1900, 1485}, {2000, 1459}, {2500, 1237}, {5000, 773},
         {5500, 720},  {6000, 675},  {9000, 460},  {9500, 432},  {11000, 427}, {21000, 199},
         {22000, 188}, {40000, 93},  {85000, 39}},
        // Sagittarius A
        {{330, 330},
         {620, 440},
         {1010, 470},
         {1600, 592},
         {3100, 702},
         {9000, 932},
         {14000, 1075},
         {21100, 1164}},
        // 3C273
        {{15, 451.4},
         {22, 316.1},
         {40, 204.7},
         {100, 138.2},
         {200, 81.9},
         {400, 59.8},
         {800, 48.9},
         {1500, 40.8},
         {2000, 35},
         {8000, 31}},
        // Virgo A
        {{300, 736},  {400, 583},  {500, 486},  {900, 301},  {1000, 276}, {1100, 256},
         {1200, 238}, {1300, 223}, {1400, 210}, {1900, 164}, {2000, 157}, {2500, 131},
         {5000, 75},  {5500, 69},  {6000, 64},  {9000, 46},  {9500, 44},  {10000, 42},
         {10500, 41}, {11000, 39}, {21000, 23}, {22000, 22}, {40000, 14}, {85000, 7}},
    };
    return tables;
}

void Enter(TCurveFit& cf, const TTable& t) {
    for (const TPoint2& p : t)
        cf.EnterStatValue(p.x, p.y);
}

// GSL's natural cubic spline through a table sorted by x.
class TGslNaturalSpline {
public:
    explicit TGslNaturalSpline(const TTable& sorted) {
        for (const TPoint2& p : sorted) {
            FX.push_back(p.x);
            FY.push_back(p.y);
        }
        FInterp = gsl_interp_alloc(gsl_interp_cspline, FX.size());
        gsl_interp_init(FInterp, FX.data(), FY.data(), FX.size());
    }
    ~TGslNaturalSpline() { gsl_interp_free(FInterp); }
    TGslNaturalSpline(const TGslNaturalSpline&) = delete;
    TGslNaturalSpline& operator=(const TGslNaturalSpline&) = delete;
    double operator()(double x) const {
        return gsl_interp_eval(FInterp, FX.data(), FY.data(), x, nullptr);
    }

private:
    std::vector<double> FX, FY;
    gsl_interp* FInterp = nullptr;
};

TTable SortedByX(TTable t) {
    std::sort(t.begin(), t.end(), [](const TPoint2& a, const TPoint2& b) { return a.x < b.x; });
    return t;
}

// Abscissae to check a spline at: the knots, the midpoints and quarter points.
std::vector<double> Probes(const TTable& sorted) {
    std::vector<double> xs;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        xs.push_back(sorted[i].x);
        if (i + 1 < sorted.size()) {
            const double h = sorted[i + 1].x - sorted[i].x;
            xs.push_back(sorted[i].x + 0.25 * h);
            xs.push_back(sorted[i].x + 0.5 * h);
        }
    }
    return xs;
}

// The smoothing spline's fitted values at the knots by dense algebra: the
// minimiser of RSS + alpha * integral g''^2 is (I + alpha Q R^-1 Q')^-1 y
// (Green and Silverman's band matrices Q and R); alpha is searched so that
// the residual sum equals s.
std::vector<double> DensePenalisedFit(const TTable& sorted, double s) {
    // Extended precision keeps the wide flux tables well inside 1e-9.
    using TMat = Eigen::Matrix<long double, Eigen::Dynamic, Eigen::Dynamic>;
    using TVec = Eigen::Matrix<long double, Eigen::Dynamic, 1>;
    const int n = static_cast<int>(sorted.size());
    TVec y(n), h(n - 1);
    for (int i = 0; i < n; ++i)
        y(i) = sorted[static_cast<std::size_t>(i)].y;
    for (int i = 0; i + 1 < n; ++i)
        h(i) = sorted[static_cast<std::size_t>(i) + 1].x - sorted[static_cast<std::size_t>(i)].x;
    TMat Q = TMat::Zero(n, n - 2), R = TMat::Zero(n - 2, n - 2);
    for (int j = 0; j < n - 2; ++j) {
        Q(j, j) = 1 / h(j);
        Q(j + 1, j) = -1 / h(j) - 1 / h(j + 1);
        Q(j + 2, j) = 1 / h(j + 1);
        R(j, j) = (h(j) + h(j + 1)) / 3;
        if (j + 1 < n - 2)
            R(j, j + 1) = R(j + 1, j) = h(j + 1) / 6;
    }
    const TMat K = Q * R.inverse() * Q.transpose();
    auto fit = [&](long double alpha) -> TVec {
        const TMat M = TMat::Identity(n, n) + alpha * K;
        return M.fullPivLu().solve(y);
    };
    auto rss = [&](long double alpha) {
        return static_cast<double>((y - fit(alpha)).squaredNorm());
    };
    long double lo = 1e-12L, hi = 1e24L; // rss grows with alpha
    for (int i = 0; i < 400 && hi / lo > 1 + 1e-17L; ++i) {
        const long double mid = std::sqrt(lo * hi);
        (rss(mid) < s ? lo : hi) = mid;
    }
    const TVec g = fit(std::sqrt(lo * hi));
    std::vector<double> out;
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<double>(g(i)));
    return out;
}

// ---------------------------------------------------------------------------

TEST(SmoothedSpline, FactorZeroThroughTheMoonPhaseCurve) {
    TCurveFit cf;
    cf.Init();
    cf.SetSplineSmoothing(0);
    Enter(cf, {{0, 0}, {14.75, 1}, {29.5, 0}});
    struct Case {
        double x, value;
        bool valid;
    };
    for (const Case tc : {Case{14.75, 1, true}, Case{0, 0, true}, Case{29.5, 0, true},
                          Case{-0.1, 0, false}, Case{29.6, 0, false}}) {
        double fq = -1;
        bool valid = !tc.valid;
        EXPECT_NEAR(cf.SmoothedSpline(tc.x, fq, valid), tc.value, 1e-15) << tc.x;
        EXPECT_EQ(valid, tc.valid) << tc.x;
        EXPECT_EQ(fq, 1.0) << tc.x;
    }
}

TEST(SmoothedSpline, FactorZeroOnTheFluxTablesIsGslsNaturalSplineInAnyEntryOrder) {
    std::mt19937 rng(11);
    for (const TTable& table : FluxTables()) {
        const TTable sorted = SortedByX(table);
        const TGslNaturalSpline gsl(sorted);
        TTable reversed(table.rbegin(), table.rend());
        TTable shuffled = table;
        std::shuffle(shuffled.begin(), shuffled.end(), rng);
        for (const TTable* order : {&table, static_cast<const TTable*>(&reversed),
                                    static_cast<const TTable*>(&shuffled)}) {
            TCurveFit cf;
            cf.Init();
            cf.SetSplineSmoothing(0);
            Enter(cf, *order);
            for (const double x : Probes(sorted)) {
                double fq = 0;
                bool valid = false;
                const double s = cf.SmoothedSpline(x, fq, valid);
                ASSERT_TRUE(valid) << x;
                EXPECT_LT(RelDiff(s, gsl(x)), 1e-10) << "x " << x << " ours " << s;
                EXPECT_LT(RelDiff(cf.CubicSpline(x), s), 1e-10) << x;
            }
        }
    }
}

TEST(SmoothedSpline, FactorBetweenZeroAndOneIsTheDensePenalisedRegression) {
    const TTable& cygnus = FluxTables()[0];
    const TTable noisy = {{0, 1.2},   {0.7, 1.9}, {1.5, 1.4}, {2.1, 3.3}, {3.0, 2.6},
                          {3.4, 4.4}, {4.6, 3.9}, {5.0, 5.5}, {6.2, 4.8}, {7.0, 6.9}};
    for (const TTable* table : {&cygnus, &noisy}) {
        for (const double factor : {0.05, 0.5, 0.9}) {
            TCurveFit cf;
            cf.SetSplineSmoothing(factor);
            Enter(cf, *table);
            // The bound: sqrt(factor) times the residual sum of the least-squares line.
            double k = 0, d = 0, q = 0;
            cf.CalcLinFit(k, d, q);
            double rssLine = 0;
            for (const TPoint2& p : *table)
                rssLine += (p.y - k * p.x - d) * (p.y - k * p.x - d);
            const TTable sorted = SortedByX(*table);
            const std::vector<double> g = DensePenalisedFit(sorted, std::sqrt(factor) * rssLine);
            // Between the knots the smoothing spline is the natural spline through g.
            TTable fitted = sorted;
            for (std::size_t i = 0; i < g.size(); ++i)
                fitted[i].y = g[i];
            const TGslNaturalSpline through(fitted);
            double scale = 0;
            for (const double v : g)
                scale = std::max(scale, std::fabs(v));
            for (const double x : Probes(sorted)) {
                double fq = 0;
                bool valid = false;
                const double s = cf.SmoothedSpline(x, fq, valid);
                EXPECT_NEAR(s, through(x), 1e-9 * scale) << "factor " << factor << " x " << x;
            }
        }
    }
}

TEST(SmoothedSpline, TwoPairsGiveTheirLineAndEqualYGiveFitQualityZero) {
    for (const double factor : {0.0, 0.5, 0.9}) {
        TCurveFit cf;
        cf.SetSplineSmoothing(factor);
        Enter(cf, {{4, 7}, {2, 3}});
        double fq = 0;
        bool valid = false;
        EXPECT_NEAR(cf.SmoothedSpline(3.5, fq, valid), 6, 1e-14) << factor;
        EXPECT_NEAR(cf.SmoothedSpline(2, fq, valid), 3, 1e-14) << factor;
        EXPECT_EQ(fq, 1.0);
    }
    TCurveFit flat;
    Enter(flat, {{1, 5}, {2, 5}, {3, 5}, {4, 5}});
    double fq = -1;
    bool valid = false;
    EXPECT_DOUBLE_EQ(flat.SmoothedSpline(2.5, fq, valid), 5);
    EXPECT_EQ(fq, 0.0);
}

TEST(SmoothedSpline, NegativeOrNaNFactorInterpolates) {
    for (const double factor : {-0.5, std::numeric_limits<double>::quiet_NaN()}) {
        TCurveFit cf;
        cf.SetSplineSmoothing(factor);
        Enter(cf, {{0, 0}, {1, 3}, {2, 1}, {3, 4}});
        double fq = 0;
        bool valid = false;
        EXPECT_NEAR(cf.SmoothedSpline(1, fq, valid), 3, 1e-14);
        EXPECT_EQ(fq, 1.0);
        EXPECT_EQ(cf.SplineSmoothingFactor() < 0, factor < 0); // stored unchanged
    }
}

TEST(CubicSpline, GivenStartSlopeHoldsAtTheFirstX) {
    TCurveFit cf;
    Enter(cf, {{1, 2}, {2, 5}, {4, 3}});
    cf.SetSplineNatural1(false);
    cf.SetSplineDerivY1(2);
    const double h = 1e-6;
    EXPECT_NEAR((cf.CubicSpline(1 + h) - cf.CubicSpline(1 - h)) / (2 * h), 2, 1e-6);
    EXPECT_NEAR(cf.CubicSpline(2), 5, 1e-14);
    // The end slope given the same way.
    cf.SetSplineNaturalN(false);
    cf.SetSplineDerivYN(-1);
    EXPECT_NEAR((cf.CubicSpline(4 + h) - cf.CubicSpline(4 - h)) / (2 * h), -1, 1e-6);
}

TEST(Splines, RefuseIdenticalXAndTooFewPairs) {
    TCurveFit cf;
    cf.SetName("Fit1");
    Enter(cf, {{1, 1}, {2, 2}, {2, 3}, {3, 1}});
    double fq = 0;
    bool valid = false;
    EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { cf.CubicSpline(1.5); }),
              "CubicSpline: two or more x-values are identical");
    EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { cf.SmoothedSpline(1.5, fq, valid); }),
              "PenalizedCubicSpline: two or more x-values are identical");
    cf.Init();
    cf.EnterStatValue(1, 1);
    EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { cf.CubicSpline(1); }),
              "Component \"Fit1\": the tabulated values are not distinct");
    EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { cf.SmoothedSpline(1, fq, valid); }),
              "CalcLinFit: not enough data points");
    // A failed preparation is tried again once the data allow it.
    cf.EnterStatValue(2, 3);
    EXPECT_NEAR(cf.SmoothedSpline(1.5, fq, valid), 2, 1e-14);
    EXPECT_NEAR(cf.CubicSpline(1.5), 2, 1e-14);
}

TEST(Splines, FollowTheDataAfterInitAndFlip) {
    TCurveFit cf;
    cf.SetSplineSmoothing(0);
    Enter(cf, {{0, 10}, {1, 20}, {2, 30}});
    double fq = 0;
    bool valid = false;
    EXPECT_NEAR(cf.SmoothedSpline(1, fq, valid), 20, 1e-12);
    EXPECT_NEAR(cf.CubicSpline(1), 20, 1e-12);
    // After flipping, the splines run through (10, 0), (20, 1), (30, 2).
    cf.FlipXY();
    EXPECT_NEAR(cf.SmoothedSpline(20, fq, valid), 1, 1e-12);
    EXPECT_TRUE(valid);
    EXPECT_NEAR(cf.CubicSpline(25), 1.5, 1e-12);
    // After Init without new data, nothing is left to evaluate.
    cf.Init();
    EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { cf.SmoothedSpline(1, fq, valid); }),
              "CalcLinFit: not enough data points");
}

TEST(PenalizedCubicSpline, RefusesBadArguments) {
    TDoubleArray a, b, c, d;
    const TDoubleArray w = {1, 1, 1, 1};
    struct Case {
        int n1, n2;
        TDoubleArray x;
        const char* message;
    };
    const Case cases[] = {
        {2, 2, {0, 1, 2, 3}, "PenalizedCubicSpline: n1 must not be greater than n2"},
        {1, 3, {0, 1, 1, 3}, "PenalizedCubicSpline: two or more x-values are identical"},
        {0, 3, {0, 1, 3, 2}, "PenalizedCubicSpline: x-values must be increasing"},
        {1, 4, {0, 1, 2, 3}, "PenalizedCubicSpline: arrays do not hold the points n1..n2"},
        {-1, 2, {0, 1, 2, 3}, "PenalizedCubicSpline: arrays do not hold the points n1..n2"},
    };
    for (const Case& tc : cases)
        EXPECT_EQ(RaisedMessage<EDudMath2Error>(
                      [&] { PenalizedCubicSpline(tc.n1, tc.n2, 0.1, tc.x, w, w, a, b, c, d); }),
                  tc.message);
}

TEST(PenalizedCubicSpline, EndsOnNonFiniteBoundsAndData) {
    const TDoubleArray x = {0, 0, 1, 2, 3, 4}, y = {0, 1, 3, 2, 5, 4}, dy = {1, 1, 1, 1, 1, 1};
    TDoubleArray a, b, c, d;
    // An unbounded residual sum makes the Newton step infinite; the search
    // ends with the last finite parameter.
    PenalizedCubicSpline(1, 5, std::numeric_limits<double>::infinity(), x, y, dy, a, b, c, d);
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(std::isfinite(a[static_cast<std::size_t>(i)])) << i;
    TDoubleArray yNaN = y;
    yNaN[3] = std::numeric_limits<double>::quiet_NaN();
    PenalizedCubicSpline(1, 5, 0.5, x, yNaN, dy, a, b, c, d); // returns
    TCurveFit cf;
    cf.SetSplineSmoothing(std::numeric_limits<double>::infinity());
    for (int i = 1; i <= 5; ++i)
        cf.EnterStatValue(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)]);
    double fq = 0;
    bool valid = false;
    EXPECT_TRUE(std::isfinite(cf.SmoothedSpline(2.5, fq, valid)));
}

} // namespace
