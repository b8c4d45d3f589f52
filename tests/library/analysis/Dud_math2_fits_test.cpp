// Tests of the curve fitter's regression fits against exact least squares of
// each linearised model, and of their refusals.

#include "Dud_math2.h"
#include "Math2TestSupport.h"

#include "TestSupport.h"

#include <Eigen/Dense>
#include <gsl/gsl_cdf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using math2_test::RaisedMessage;

struct TPoint2 {
    double x, y;
};

void Enter(TCurveFit& cf, const std::vector<TPoint2>& pts) {
    for (const TPoint2& p : pts)
        cf.EnterStatValue(p.x, p.y);
}

// Twelve pairs of positive, noisy data on 0.5 .. 6.
std::vector<TPoint2> NoisyPositive() {
    std::vector<TPoint2> pts;
    for (int i = 0; i < 12; ++i) {
        const double x = 0.5 + 0.5 * i;
        pts.push_back({x, 2 + 0.8 * x + 0.3 * std::sin(3.1 * i) + 0.05 * x * x});
    }
    return pts;
}

// Least squares of target ~ regressors (each row built from a pair) and R^2 of that fit.
struct TLeastSquares {
    Eigen::VectorXd beta;
    double r2 = 0;
};

TLeastSquares ExactLeastSquares(const std::vector<TPoint2>& pts,
                                const std::function<std::vector<double>(double)>& regressors,
                                const std::function<double(double)>& target) {
    const auto n = static_cast<Eigen::Index>(pts.size());
    const auto p = static_cast<Eigen::Index>(regressors(pts[0].x).size());
    Eigen::MatrixXd X(n, p);
    Eigen::VectorXd t(n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const std::vector<double> row = regressors(pts[static_cast<std::size_t>(i)].x);
        for (Eigen::Index j = 0; j < p; ++j)
            X(i, j) = row[static_cast<std::size_t>(j)];
        t(i) = target(pts[static_cast<std::size_t>(i)].y);
    }
    TLeastSquares ls;
    ls.beta = X.colPivHouseholderQr().solve(t);
    const double sse = (X * ls.beta - t).squaredNorm();
    const double sst = (t.array() - t.mean()).square().sum();
    ls.r2 = 1 - sse / sst;
    return ls;
}

void ExpectCoefficients(const std::vector<double>& ours, const Eigen::VectorXd& exact,
                        const std::string& what) {
    ASSERT_EQ(ours.size(), static_cast<std::size_t>(exact.size())) << what;
    const double scale = std::max(1.0, exact.cwiseAbs().maxCoeff());
    for (std::size_t j = 0; j < ours.size(); ++j)
        EXPECT_NEAR(ours[j], exact(static_cast<Eigen::Index>(j)), 1e-9 * scale)
            << what << " coefficient " << j;
}

// ---------------------------------------------------------------------------

TEST(CurveFitFits, ExactModelsAreRecovered) {
    TCurveFit line;
    Enter(line, {{1, 5}, {2, 8}, {3, 11}});
    double k = 0, d = 0, q = 0;
    line.CalcLinFit(k, d, q);
    EXPECT_NEAR(k, 3, 1e-14);
    EXPECT_NEAR(d, 2, 1e-14);
    EXPECT_NEAR(q, 1, 1e-14);

    TCurveFit circle;
    for (const double deg : {0.0, 45.0, 90.0, 180.0, 250.0, 300.0}) {
        const double a = deg * 3.14159265358979323846 / 180;
        circle.EnterStatValue(1 + 2 * std::cos(a), -1 + 2 * std::sin(a));
    }
    double r = 0, dx = 0, dy = 0;
    circle.CalcCircleFit(r, dx, dy);
    EXPECT_NEAR(r, 2, 1e-12);
    EXPECT_NEAR(dx, 1, 1e-12);
    EXPECT_NEAR(dy, -1, 1e-12);

    TCurveFit gauss;
    for (double x = -1; x <= 5; x += 0.5)
        gauss.EnterStatValue(x, 5 * std::exp(-(x - 2) * (x - 2) / 3));
    double k0 = 0, k1 = 0, k2 = 0;
    gauss.CalcGaussFit(k0, k1, k2, q);
    EXPECT_NEAR(k0, 5, 1e-12);
    EXPECT_NEAR(k1, 2, 1e-12);
    EXPECT_NEAR(k2, 3, 1e-12);
    EXPECT_NEAR(q, 1, 1e-12);

    TCurveFit parabola;
    for (const double x : {-2.0, -1.0, 0.5, 2.0, 3.0})
        parabola.EnterStatValue(x, 1.5 - 2 * x + 0.25 * x * x);
    TDoubleArray kArray(3), alpha;
    bool nearSingular = true;
    ASSERT_TRUE(parabola.CalcPolyFit(2, kArray, alpha, q, nearSingular));
    EXPECT_FALSE(nearSingular);
    EXPECT_NEAR(kArray[0], 1.5, 1e-12);
    EXPECT_NEAR(kArray[1], -2, 1e-12);
    EXPECT_NEAR(kArray[2], 0.25, 1e-12);
    EXPECT_NEAR(q, 1, 1e-12);
    ASSERT_EQ(alpha.size(), 3u);
    for (const double a : alpha)
        EXPECT_NEAR(a, 0, 1e-6);
}

TEST(CurveFitFits, EveryFitIsTheLeastSquaresOfItsLinearisedModel) {
    const std::vector<TPoint2> pts = NoisyPositive();
    TCurveFit cf;
    Enter(cf, pts);
    auto id = [](double v) { return v; };
    auto inv = [](double v) { return 1 / v; };
    auto ln = [](double v) { return std::log(v); };
    using TFit2 = void (TCurveFit::*)(double&, double&, double&);
    struct Case2 {
        const char* name;
        TFit2 fit;
        std::function<double(double)> X, Y;
        bool logK0; // k0 is exp of the intercept
    };
    const Case2 cases[] = {
        {"ReciLin", &TCurveFit::CalcReciLinFit, id, inv, false},
        {"Hyperbol", &TCurveFit::CalcHyperbolFit, inv, id, false},
        {"ReciHyperbol", &TCurveFit::CalcReciHyperbolFit, inv, inv, false},
        {"Log", &TCurveFit::CalcLogFit, ln, id, false},
        {"ReciLog", &TCurveFit::CalcReciLogFit, ln, inv, false},
        {"Power", &TCurveFit::CalcPowerFit, ln, ln, true},
        {"Exponential", &TCurveFit::CalcExponentialFit, id, ln, true},
    };
    for (const Case2& tc : cases) {
        double k0 = 0, k1 = 0, q = 0;
        (cf.*tc.fit)(k0, k1, q);
        const TLeastSquares ls = ExactLeastSquares(
            pts,
            [&](double x) {
                return std::vector<double>{1, tc.X(x)};
            },
            tc.Y);
        ExpectCoefficients({tc.logK0 ? std::log(k0) : k0, k1}, ls.beta, tc.name);
        EXPECT_NEAR(q, ls.r2, 1e-9) << tc.name;
    }

    double k = 0, d = 0, q = 0;
    cf.CalcLinFit(k, d, q);
    TLeastSquares ls = ExactLeastSquares(
        pts,
        [](double x) {
            return std::vector<double>{1, x};
        },
        id);
    ExpectCoefficients({d, k}, ls.beta, "Lin");
    EXPECT_NEAR(q, ls.r2, 1e-9);

    double k0 = 0, k1 = 0, k2 = 0;
    auto quadratic = [](double x) { return std::vector<double>{1, x, x * x}; };
    cf.CalcParabolFit(k0, k1, k2, q);
    ls = ExactLeastSquares(pts, quadratic, id);
    ExpectCoefficients({k0, k1, k2}, ls.beta, "Parabol");
    EXPECT_NEAR(q, ls.r2, 1e-9);

    // ln y = ln k0 - k1^2 / k2 + (2 k1 / k2) x - x^2 / k2
    cf.CalcGaussFit(k0, k1, k2, q);
    ls = ExactLeastSquares(pts, quadratic, ln);
    ExpectCoefficients({std::log(k0) - k1 * k1 / k2, 2 * k1 / k2, -1 / k2}, ls.beta, "Gauss");
    EXPECT_NEAR(q, ls.r2, 1e-9);

    // ln y = ln k0 + x ln k1 + k2 ln x
    cf.CalcHoerlFit(k0, k1, k2, q);
    ls = ExactLeastSquares(
        pts,
        [](double x) {
            return std::vector<double>{1, x, std::log(x)};
        },
        ln);
    ExpectCoefficients({std::log(k0), std::log(k1), k2}, ls.beta, "Hoerl");
    EXPECT_NEAR(q, ls.r2, 1e-9);

    TDoubleArray kArray(4);
    bool nearSingular = false;
    ASSERT_TRUE(cf.CalcPolyFit(3, kArray, q, nearSingular));
    ls = ExactLeastSquares(
        pts,
        [](double x) {
            return std::vector<double>{1, x, x * x, x * x * x};
        },
        id);
    ExpectCoefficients(kArray, ls.beta, "Poly");
    EXPECT_NEAR(q, ls.r2, 1e-9);

    for (const double shift : {0.0, 2.0}) {
        double xShift = shift;
        TDoubleArray centred;
        ASSERT_TRUE(cf.CalcCenteredPolyFit(2, centred, xShift, q, nearSingular));
        if (shift == 0) {
            EXPECT_NEAR(xShift, 3.25, 1e-14); // the mean of x
        }
        const double s = xShift;
        ls = ExactLeastSquares(
            pts,
            [s](double x) {
                return std::vector<double>{1, x - s, (x - s) * (x - s)};
            },
            id);
        ExpectCoefficients(centred, ls.beta, "CenteredPoly");
        EXPECT_NEAR(q, ls.r2, 1e-9);
    }
}

TEST(CurveFitFits, PolynomialSignificanceBelongsToItsCoefficient) {
    const std::vector<TPoint2> pts = NoisyPositive();
    TCurveFit cf;
    Enter(cf, pts);
    TDoubleArray kArray(3), alpha;
    double q = 0;
    bool nearSingular = false;
    ASSERT_TRUE(cf.CalcPolyFit(2, kArray, alpha, q, nearSingular));
    // t statistics of ordinary least squares with columns 1, x, x^2.
    const auto n = static_cast<Eigen::Index>(pts.size());
    Eigen::MatrixXd X(n, 3);
    Eigen::VectorXd y(n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const double x = pts[static_cast<std::size_t>(i)].x;
        X.row(i) << 1, x, x * x;
        y(i) = pts[static_cast<std::size_t>(i)].y;
    }
    const Eigen::VectorXd beta = X.colPivHouseholderQr().solve(y);
    const int df = static_cast<int>(n) - 3;
    const double sigma = std::sqrt((X * beta - y).squaredNorm() / df);
    const Eigen::MatrixXd cov = (X.transpose() * X).inverse();
    for (int j = 0; j < 3; ++j) {
        const double t = std::fabs(beta(j)) / (sigma * std::sqrt(cov(j, j)));
        EXPECT_NEAR(alpha[static_cast<std::size_t>(j)], 2 * gsl_cdf_tdist_Q(t, df), 1e-6) << j;
    }
    // With no more pairs than the order nothing is fitted.
    TCurveFit two;
    Enter(two, {{1, 1}, {2, 4}});
    TDoubleArray untouched = {7, 7, 7};
    EXPECT_FALSE(two.CalcPolyFit(2, untouched, alpha, q, nearSingular));
    EXPECT_EQ(untouched, (TDoubleArray{7, 7, 7}));
    double shift = 0;
    EXPECT_FALSE(two.CalcCenteredPolyFit(2, untouched, shift, q, nearSingular));
    EXPECT_EQ(shift, 0);
}

TEST(CurveFitFits, RefusalsComeInOrderWithTheirTexts) {
    struct Case {
        std::vector<TPoint2> data;
        std::function<void(TCurveFit&)> fit;
        const char* message;
    };
    double a = 0, b = 0, c = 0, q = 0;
    const Case cases[] = {
        // The count comes first, whatever the domain.
        {{{0, -1}, {1, 0}},
         [&](TCurveFit& f) { f.CalcPowerFit(a, b, q); },
         "CalcPowerFit: not enough data points"},
        {{{1, 1}},
         [&](TCurveFit& f) { f.CalcLinFit(a, b, q); },
         "CalcLinFit: not enough data points"},
        {{{1, 1}, {2, 2}},
         [&](TCurveFit& f) { f.CalcParabolFit(a, b, c, q); },
         "CalcParabolFit: not enough data points"},
        {{{1, 1}, {2, 2}},
         [&](TCurveFit& f) { f.CalcCircleFit(a, b, c); },
         "CalcCircleFit: not enough data points"},
        // Then the domain flags, y before x where both are tested.
        {{{1, 0}, {2, 1}, {3, 2}},
         [&](TCurveFit& f) { f.CalcReciLinFit(a, b, q); },
         "CalcReciLinFit: y values must not be zero"},
        {{{0, 1}, {2, 1}, {3, 2}},
         [&](TCurveFit& f) { f.CalcHyperbolFit(a, b, q); },
         "CalcHyperbolFit: x values must not be zero"},
        {{{0, 0}, {2, 1}, {3, 2}},
         [&](TCurveFit& f) { f.CalcReciHyperbolFit(a, b, q); },
         "CalcReciHyperbolFit: y values must not be zero"},
        {{{0, 1}, {2, 1}, {3, 2}},
         [&](TCurveFit& f) { f.CalcReciHyperbolFit(a, b, q); },
         "CalcReciHyperbolFit: x values must not be zero"},
        {{{-1, 1}, {2, 1}, {3, 2}},
         [&](TCurveFit& f) { f.CalcLogFit(a, b, q); },
         "CalcLogFit: x values must not be negative or zero"},
        {{{-1, -1}, {2, 1}, {3, 2}},
         [&](TCurveFit& f) { f.CalcReciLogFit(a, b, q); },
         "CalcReciLogFit: y values must not be negative or zero"},
        {{{-1, 1}, {2, 1}, {3, 2}},
         [&](TCurveFit& f) { f.CalcReciLogFit(a, b, q); },
         "CalcReciLogFit: x values must not be negative or zero"},
        {{{-1, -1}, {2, 1}, {3, 2}},
         [&](TCurveFit& f) { f.CalcPowerFit(a, b, q); },
         "CalcPowerFit: y values must not be negative or zero"},
        {{{-1, 1}, {2, 1}, {3, 2}},
         [&](TCurveFit& f) { f.CalcPowerFit(a, b, q); },
         "CalcPowerFit: x values must not be negative or zero"},
        {{{-1, 0}, {2, 1}, {3, 2}},
         [&](TCurveFit& f) { f.CalcExponentialFit(a, b, q); },
         "CalcExponentialFit: y values must not be negative or zero"},
        {{{0, 1}, {2, 1}, {3, 2}},
         [&](TCurveFit& f) { f.CalcExponentialFit(a, b, q); },
         "CalcExponentialFit: x values must not be negative or zero"},
        {{{1, -1}, {2, 1}, {3, 2}},
         [&](TCurveFit& f) { f.CalcGaussFit(a, b, c, q); },
         "CalcGaussFit: y values must not be negative"},
        {{{-1, 0}, {2, 1}, {3, 2}},
         [&](TCurveFit& f) { f.CalcHoerlFit(a, b, c, q); },
         "CalcHoerlFit: y values must not be negative or zero"},
        {{{-1, 1}, {2, 1}, {3, 2}},
         [&](TCurveFit& f) { f.CalcHoerlFit(a, b, c, q); },
         "CalcHoerlFit: x values must not be negative or zero"},
        // Then the conditions of the fit itself.
        {{{1, 1}, {1, 2}, {1, 3}},
         [&](TCurveFit& f) { f.CalcLinFit(a, b, q); },
         "CalcLinFit: slope is infinite"},
        {{{0, 0}, {1, 1}, {2, 2}},
         [&](TCurveFit& f) { f.CalcCircleFit(a, b, c); },
         "CalcCircleFit: radius is infinite"},
    };
    for (const Case& tc : cases) {
        TCurveFit cf;
        Enter(cf, tc.data);
        EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { tc.fit(cf); }), tc.message);
    }
    // Domain flags outlive the removal of the pair that set them, until Init.
    TCurveFit cf;
    Enter(cf, {{1, 2}, {2, -1}, {3, 4}, {4, 5}});
    cf.RemoveStatValue(2);
    EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { cf.CalcPowerFit(a, b, q); }),
              "CalcPowerFit: y values must not be negative or zero");
    cf.Init();
    Enter(cf, {{1, 2}, {3, 4}, {4, 5}});
    EXPECT_NO_THROW(cf.CalcPowerFit(a, b, q));
    // x = 0 does not trouble the fits that do not divide by x.
    TCurveFit zeroX;
    Enter(zeroX, {{0, 5}, {1, 2}, {2, 1}});
    EXPECT_NO_THROW(zeroX.CalcReciLinFit(a, b, q));
}

TEST(CurveFitFits, InterceptsBelowTheSmallestDoubleCannotBeFitted) {
    // ln y = -800 + 10 ln x, ln y = -800 + x, ln y = -760 + x + ln x.
    TCurveFit power, expo, hoerl;
    for (const double lx : {10.0, 11.0, 12.0})
        power.EnterStatValue(std::exp(lx), std::exp(-800 + 10 * lx));
    for (const double x : {100.0, 101.0, 102.0, 103.0})
        expo.EnterStatValue(x, std::exp(-800 + x));
    for (const double x : {50.0, 100.0, 200.0, 400.0})
        hoerl.EnterStatValue(x, std::exp(-760 + x + std::log(x)));
    double k0 = 1, k1 = 1, k2 = 1, q = 1;
    EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { power.CalcPowerFit(k0, k1, q); }),
              "CalcPowerFit: cannot fit function");
    EXPECT_NEAR(k1, 10, 1e-9); // the slope stays set
    EXPECT_EQ(k0, 0);
    EXPECT_EQ(q, 0);
    EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { expo.CalcExponentialFit(k0, k1, q); }),
              "CalcExponentialFit: cannot fit function");
    EXPECT_NEAR(k1, 1, 1e-9);
    EXPECT_EQ(RaisedMessage<EDudMath2Error>([&] { hoerl.CalcHoerlFit(k0, k1, k2, q); }),
              "CalcHoerlFit: cannot fit function");
    EXPECT_NEAR(k2, 1, 1e-6);
}

TEST(CurveFitFits, DegenerateDataLeaveFiniteOutputs) {
    double k0 = 1, k1 = 1, k2 = 1, q = 1;
    // All x equal: the closed forms and Hoerl's fit have nothing to fit.
    TCurveFit sameX;
    Enter(sameX, {{2, 1}, {2, 3}, {2, 4}});
    for (const auto fit : {&TCurveFit::CalcHyperbolFit, &TCurveFit::CalcLogFit,
                           &TCurveFit::CalcPowerFit, &TCurveFit::CalcExponentialFit}) {
        k0 = k1 = q = 1;
        (sameX.*fit)(k0, k1, q);
        EXPECT_EQ(k0, 0);
        EXPECT_EQ(k1, 0);
        EXPECT_EQ(q, 0);
    }
    sameX.CalcHoerlFit(k0, k1, k2, q);
    EXPECT_TRUE(k0 == 0 && k1 == 0 && k2 == 0 && q == 0);
    // All y equal: Hoerl's fit is exact, its quality's denominator vanishes.
    TCurveFit sameY;
    Enter(sameY, {{1, 3}, {2, 3}, {4, 3}});
    sameY.CalcHoerlFit(k0, k1, k2, q);
    EXPECT_NEAR(k0, 3, 1e-12);
    EXPECT_EQ(q, 0);
    sameY.CalcLinFit(k0, k1, q);
    EXPECT_EQ(q, 1);

    // Analysis of variance: exact estimates, then no residual degree of freedom.
    TCurveFit anova;
    Enter(anova, {{1, 1}, {2, 2}, {4, 4}, {5, 5}});
    int dfreg = 0, dfres = 0, dftotal = 0;
    double sse = 1, ssr = 1, sst = 1, mse = 1, msr = 1, f = 1;
    anova.CalcAnovaReg(1, true, dfreg, dfres, dftotal, sse, ssr, sst, mse, msr, f);
    EXPECT_EQ(dfreg, 1);
    EXPECT_EQ(dfres, 2);
    EXPECT_EQ(dftotal, 3);
    EXPECT_EQ(sse, 0);
    EXPECT_EQ(ssr, 10);
    EXPECT_EQ(sst, 10);
    EXPECT_EQ(mse, 0);
    EXPECT_EQ(msr, 10);
    EXPECT_EQ(f, 1e10);
    anova.CalcAnovaReg(3, true, dfreg, dfres, dftotal, sse, ssr, sst, mse, msr, f);
    EXPECT_EQ(dfres, 0);
    EXPECT_EQ(mse, 0);
    EXPECT_EQ(f, 0);
    TCurveFit observed;
    Enter(observed, {{1, 1.5}, {2, 1.5}, {4, 4.5}, {5, 4}, {3, 3.5}});
    observed.CalcAnovaReg(1, false, dfreg, dfres, dftotal, sse, ssr, sst, mse, msr, f);
    EXPECT_EQ(dftotal, 5);
    EXPECT_DOUBLE_EQ(sse, 0.25 + 0.25 + 0.25 + 1 + 0.25);
    EXPECT_DOUBLE_EQ(f, (1.5 * 1.5 * 2 + 4.5 * 4.5 + 16 + 3.5 * 3.5) / (2.0 / 4));
}

} // namespace
