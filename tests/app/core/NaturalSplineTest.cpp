#include "NaturalSpline.h"

#include <gtest/gtest.h>

#ifdef SORVAN_HAVE_GSL
#include <gsl/gsl_interp.h>
#include <gsl/gsl_spline.h>
#endif

#include <cmath>
#include <random>
#include <utility>

namespace {

spline Fitted(const std::vector<double>& x, const std::vector<double>& y, bool cubic = true) {
    spline s;
    s.fit(x, y, cubic);
    return s;
}

// Gaussian elimination with partial pivoting on the full matrix: the reference solve.
std::vector<double> DenseSolve(std::vector<std::vector<double>> a, std::vector<double> b) {
    const size_t n = b.size();
    for (size_t k = 0; k < n; ++k) {
        size_t pivot = k;
        for (size_t i = k + 1; i < n; ++i)
            if (std::abs(a[i][k]) > std::abs(a[pivot][k]))
                pivot = i;
        std::swap(a[k], a[pivot]);
        std::swap(b[k], b[pivot]);
        for (size_t i = k + 1; i < n; ++i) {
            const double m = a[i][k] / a[k][k];
            for (size_t j = k; j < n; ++j)
                a[i][j] -= m * a[k][j];
            b[i] -= m * b[k];
        }
    }
    std::vector<double> x(n);
    for (size_t i = n; i-- > 0;) {
        double sum = b[i];
        for (size_t j = i + 1; j < n; ++j)
            sum -= a[i][j] * x[j];
        x[i] = sum / a[i][i];
    }
    return x;
}

// Random strictly increasing abscissae and flux-like ordinates (10 to 600).
std::pair<std::vector<double>, std::vector<double>> RandomKnots(std::mt19937& rng, int n) {
    std::uniform_real_distribution<double> step(0.5, 400.0);
    std::uniform_real_distribution<double> value(10.0, 600.0);
    std::vector<double> x, y;
    double at = 245.0;
    for (int i = 0; i < n; ++i) {
        x.push_back(at);
        y.push_back(value(rng));
        at += step(rng);
    }
    return {x, y};
}

// 1e-9 relative, and absolute near zero.
double Tolerance(double expected) {
    return 1e-9 * std::max(std::abs(expected), 1.0);
}

} // namespace

TEST(NaturalSpline, ThreeKnotsArchAndStraightExtrapolation) {
    const spline s = Fitted({0, 1, 2}, {0, 1, 0});
    const std::pair<double, double> cases[] = {
        {0.5, 0.6875}, {1.5, 0.6875}, {1, 1},
        {0, 0},        {2, 0},        {-1, -1.5}, // the first piece's slope 1.5 continued
        {3, -1.5},                                // the last knot's slope -1.5 continued
        {-2, -3},      {4, -3},
    };
    for (const auto& [x, y] : cases)
        EXPECT_NEAR(s.value_at(x), y, 1e-14) << "x = " << x;
}

TEST(NaturalSpline, TwoKnotsGiveTheirStraightLineEverywhere) {
    for (const bool cubic : {true, false}) {
        const spline s = Fitted({1, 3}, {2, 6}, cubic);
        for (const double x : {-10.0, 0.0, 1.0, 2.0, 3.0, 7.5})
            EXPECT_NEAR(s.value_at(x), 2 * x, 1e-13) << "x = " << x << " cubic " << cubic;
    }
}

TEST(NaturalSpline, LinearFitIsThePolylineExtendedByItsEndSegments) {
    const spline s = Fitted({0, 1, 3, 4}, {0, 2, -2, 1}, false);
    const std::pair<double, double> cases[] = {
        {0.5, 1}, {2, 0}, {3.5, -0.5}, {-1, -2}, {6, 7}, {1, 2},
    };
    for (const auto& [x, y] : cases)
        EXPECT_NEAR(s.value_at(x), y, 1e-14) << "x = " << x;
}

TEST(NaturalSpline, EveryKnotReturnsItsOrdinate) {
    std::mt19937 rng(11);
    const auto [x, y] = RandomKnots(rng, 12);
    for (const bool cubic : {true, false}) {
        const spline s = Fitted(x, y, cubic);
        for (size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(s.value_at(x[i]), y[i], 1e-12 * y[i]) << "knot " << i;
    }
}

// A cubic polynomial is its own spline when the ends prescribe its true slopes or curvatures.
TEST(NaturalSpline, PrescribedEndsReproduceACubic) {
    auto f = [](double t) { return 2 - t + 0.5 * t * t - 0.25 * t * t * t; };
    auto df = [](double t) { return -1 + t - 0.75 * t * t; };
    auto d2f = [](double t) { return 1 - 1.5 * t; };
    const std::vector<double> x = {-1, 0, 0.5, 2, 3};
    std::vector<double> y;
    for (const double t : x)
        y.push_back(f(t));

    for (const auto condition : {spline::end_slope, spline::end_curvature}) {
        spline s;
        s.left_end = s.right_end = condition;
        s.left_end_value = condition == spline::end_slope ? df(-1) : d2f(-1);
        s.right_end_value = condition == spline::end_slope ? df(3) : d2f(3);
        s.fit(x, y);
        for (double t = -1; t <= 3; t += 0.125)
            EXPECT_NEAR(s.value_at(t), f(t), 1e-12) << "t = " << t << " condition " << condition;
        // Beyond the ends the quadratic part of the end pieces goes on.
        EXPECT_NEAR(s.value_at(-2), f(-1) - df(-1) + d2f(-1) / 2, 1e-12);
        EXPECT_NEAR(s.value_at(4), f(3) + df(3) + d2f(3) / 2, 1e-12);

        // Linear extrapolation follows the tangents at the end knots instead.
        s.linear_extrapolation = true;
        s.fit(x, y);
        EXPECT_NEAR(s.value_at(-2), f(-1) - df(-1), 1e-12);
        EXPECT_NEAR(s.value_at(4), f(3) + df(3), 1e-12);
        EXPECT_NEAR(s.value_at(2.5), f(2.5), 1e-12);
    }
}

TEST(NaturalSpline, FitRefusesKnotsNoSplinePassesThrough) {
    struct Case {
        std::vector<double> x, y;
        const char* message;
    };
    const Case cases[] = {
        {{}, {}, "spline::fit: at least two knots are needed, 0 given"},
        {{1}, {5}, "spline::fit: at least two knots are needed, 1 given"},
        {{1, 2}, {5}, "spline::fit: 2 abscissae but 1 ordinates"},
        {{1, 2, 2},
         {5, 6, 7},
         "spline::fit: abscissae must increase strictly, but x[2] = 2 "
         "follows x[1] = 2"},
        {{3, 1},
         {5, 6},
         "spline::fit: abscissae must increase strictly, but x[1] = 1 "
         "follows x[0] = 3"},
        {{1, NAN},
         {5, 6},
         "spline::fit: abscissae must increase strictly, but x[1] = nan "
         "follows x[0] = 1"},
    };
    for (const Case& c : cases) {
        spline s;
        try {
            s.fit(c.x, c.y);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const ESplineError& e) {
            EXPECT_EQ(e.Message().toStdString(), c.message);
        }
    }
    // A refused fit leaves an earlier one in place.
    spline s = Fitted({0, 1, 2}, {0, 1, 0});
    EXPECT_THROW(s.fit({0, 0}, {1, 1}), ESplineError);
    EXPECT_NEAR(s.value_at(0.5), 0.6875, 1e-14);
}

TEST(BandMatrix, SolveMatchesADenseSolve) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> off(-1.0, 1.0);
    for (const auto& [n, u, l] :
         {std::tuple{1, 1, 1}, {2, 1, 1}, {9, 1, 1}, {40, 1, 1}, {12, 2, 1}, {12, 1, 3}}) {
        band_matrix a(n, u, l);
        EXPECT_EQ(a.size(), n);
        EXPECT_EQ(a.upper_count(), u);
        EXPECT_EQ(a.lower_count(), l);
        std::vector<std::vector<double>> dense(n, std::vector<double>(n, 0.0));
        std::vector<double> b(n);
        for (int i = 0; i < n; ++i) {
            double rowSum = 0;
            for (int j = std::max(0, i - l); j <= std::min(n - 1, i + u); ++j)
                if (j != i) {
                    dense[i][j] = a.at(i, j) = off(rng);
                    rowSum += std::abs(dense[i][j]);
                }
            // Diagonally dominant, with both signs, so no pivoting is needed.
            dense[i][i] = a.at(i, i) = (i % 2 ? -1 : 1) * (rowSum + 0.5 + std::abs(off(rng)));
            b[i] = 10 * off(rng);
        }
        const std::vector<double> expected = DenseSolve(dense, b);
        const std::vector<double> solved = a.solve(b);
        ASSERT_EQ(solved.size(), size_t(n));
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(solved[i], expected[i], 1e-12 * std::max(1.0, std::abs(expected[i])))
                << "n " << n << " u " << u << " l " << l << " row " << i;

        // The decomposition is kept: a second right-hand side needs only the substitutions,
        // and the factors are the reciprocals of the original diagonal.
        for (int i = 0; i < n; ++i)
            EXPECT_DOUBLE_EQ(a.diagonal_factor(i), 1.0 / dense[i][i]);
        std::vector<double> b2(n, 1.0);
        const std::vector<double> expected2 = DenseSolve(dense, b2);
        const std::vector<double> solved2 = a.solve(b2, true);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(solved2[i], expected2[i], 1e-12 * std::max(1.0, std::abs(expected2[i])));
    }
    EXPECT_EQ(band_matrix().size(), 0);
}

#ifdef SORVAN_HAVE_GSL
// GSL's natural cubic spline is the independent reference; beyond the ends the spline goes on
// along GSL's end slopes.
TEST(NaturalSpline, AgreesWithGslNaturalCubicSpline) {
    std::mt19937 rng(2025);
    for (const int n : {3, 4, 9, 30, 200}) {
        const auto [x, y] = RandomKnots(rng, n);
        const spline s = Fitted(x, y);
        gsl_interp_accel* acc = gsl_interp_accel_alloc();
        gsl_spline* ref = gsl_spline_alloc(gsl_interp_cspline, n);
        gsl_spline_init(ref, x.data(), y.data(), n);

        std::uniform_real_distribution<double> inside(x.front(), x.back());
        for (int k = 0; k < 2000; ++k) {
            const double t = inside(rng);
            const double expected = gsl_spline_eval(ref, t, acc);
            EXPECT_NEAR(s.value_at(t), expected, Tolerance(expected)) << "n " << n << " x " << t;
        }
        const double span = x.back() - x.front();
        for (const double d : {0.01, 0.3, 1.0}) {
            const double left = x.front() - d * span;
            const double right = x.back() + d * span;
            const double expectedLeft =
                y.front() + gsl_spline_eval_deriv(ref, x.front(), acc) * (left - x.front());
            const double expectedRight =
                y.back() + gsl_spline_eval_deriv(ref, x.back(), acc) * (right - x.back());
            EXPECT_NEAR(s.value_at(left), expectedLeft, Tolerance(expectedLeft)) << n;
            EXPECT_NEAR(s.value_at(right), expectedRight, Tolerance(expectedRight)) << n;
        }
        gsl_spline_free(ref);
        gsl_interp_accel_free(acc);
    }
}
#endif
