// The cubic spline's fit and evaluation, and the band matrix's LU solver.

#include "NaturalSpline.h"

#include <algorithm>
#include <cassert>
#include <utility>

// --- band_matrix -------------------------------------------------------------------------

void band_matrix::set_size(int n, int u, int l) {
    assert(n >= 0 && u >= 0 && l >= 0);
    upper_bands.assign(u + 1, std::vector<double>(n, 0.0));
    lower_bands.assign(l + 1, std::vector<double>(n, 0.0));
}

int band_matrix::size() const {
    return upper_bands.empty() ? 0 : int(upper_bands[0].size());
}

const double& band_matrix::at(int i, int j) const {
    const int k = j - i;
    assert(i >= 0 && i < size() && j >= 0 && j < size() && k <= upper_count() &&
           -k <= lower_count());
    return k >= 0 ? upper_bands[k][i] : lower_bands[-k][i];
}

double& band_matrix::at(int i, int j) {
    return const_cast<double&>(std::as_const(*this).at(i, j));
}

void band_matrix::decompose() {
    const int n = size();
    const int u = upper_count();
    const int l = lower_count();
    // Scale each row to a unit diagonal; the factor scales the right-hand side later.
    for (int i = 0; i < n; ++i) {
        diagonal_factor(i) = 1.0 / at(i, i);
        const int last = std::min(n - 1, i + u);
        for (int j = std::max(0, i - l); j <= last; ++j)
            at(i, j) *= diagonal_factor(i);
        at(i, i) = 1.0;
    }
    // Gaussian elimination inside the bands; the multipliers stay below the diagonal as L.
    for (int k = 0; k < n; ++k) {
        const int lastRow = std::min(n - 1, k + l);
        const int lastColumn = std::min(n - 1, k + u);
        for (int i = k + 1; i <= lastRow; ++i) {
            const double x = -at(i, k) / at(k, k);
            at(i, k) = -x;
            for (int j = k + 1; j <= lastColumn; ++j)
                at(i, j) += x * at(k, j);
        }
    }
}

std::vector<double> band_matrix::solve_lower(const std::vector<double>& b) const {
    const int n = size();
    assert(int(b.size()) == n);
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i) {
        double sum = 0;
        for (int j = std::max(0, i - lower_count()); j < i; ++j)
            sum += at(i, j) * x[j];
        x[i] = b[i] * diagonal_factor(i) - sum;
    }
    return x;
}

std::vector<double> band_matrix::solve_upper(const std::vector<double>& b) const {
    const int n = size();
    assert(int(b.size()) == n);
    std::vector<double> x(n);
    for (int i = n - 1; i >= 0; --i) {
        double sum = 0;
        const int last = std::min(n - 1, i + upper_count());
        for (int j = i + 1; j <= last; ++j)
            sum += at(i, j) * x[j];
        x[i] = (b[i] - sum) / at(i, i);
    }
    return x;
}

std::vector<double> band_matrix::solve(const std::vector<double>& b, bool already_decomposed) {
    if (!already_decomposed)
        decompose();
    return solve_upper(solve_lower(b));
}

// --- spline ------------------------------------------------------------------------------

namespace {

void CheckKnots(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() != y.size())
        throw ESplineError(QStringLiteral("spline::fit: %1 abscissae but %2 ordinates")
                               .arg(x.size())
                               .arg(y.size()));
    if (x.size() < 2)
        throw ESplineError(
            QStringLiteral("spline::fit: at least two knots are needed, %1 given").arg(x.size()));
    for (size_t i = 1; i < x.size(); ++i)
        if (!(x[i] > x[i - 1])) // also refuses NaN
            throw ESplineError(QStringLiteral("spline::fit: abscissae must increase strictly, "
                                              "but x[%1] = %2 follows x[%3] = %4")
                                   .arg(i)
                                   .arg(x[i])
                                   .arg(i - 1)
                                   .arg(x[i - 1]));
}

} // namespace

void spline::fit(const std::vector<double>& x, const std::vector<double>& y, bool cubic) {
    CheckKnots(x, y);
    knot_x = x;
    knot_y = y;
    const int n = int(x.size());
    auto h = [&](int i) { return x[i + 1] - x[i]; };
    auto slope = [&](int i) { return (y[i + 1] - y[i]) / h(i); };

    coef_a.assign(n, 0.0);
    coef_c.assign(n, 0.0);
    if (cubic) {
        // The unknowns are b_i, half the second derivative at each knot.
        band_matrix A(n, 1, 1);
        std::vector<double> r(n, 0.0);
        for (int i = 1; i < n - 1; ++i) {
            A.at(i, i - 1) = h(i - 1) / 3.0;
            A.at(i, i) = 2.0 * (x[i + 1] - x[i - 1]) / 3.0;
            A.at(i, i + 1) = h(i) / 3.0;
            r[i] = slope(i) - slope(i - 1);
        }
        if (left_end == end_curvature) {
            A.at(0, 0) = 2.0;
            A.at(0, 1) = 0.0;
            r[0] = left_end_value;
        } else {
            A.at(0, 0) = 2.0 * h(0);
            A.at(0, 1) = h(0);
            r[0] = 3.0 * (slope(0) - left_end_value);
        }
        if (right_end == end_curvature) {
            A.at(n - 1, n - 1) = 2.0;
            A.at(n - 1, n - 2) = 0.0;
            r[n - 1] = right_end_value;
        } else {
            A.at(n - 1, n - 1) = 2.0 * h(n - 2);
            A.at(n - 1, n - 2) = h(n - 2);
            r[n - 1] = 3.0 * (right_end_value - slope(n - 2));
        }
        coef_b = A.solve(r);
        for (int i = 0; i < n - 1; ++i) {
            coef_a[i] = (coef_b[i + 1] - coef_b[i]) / (3.0 * h(i));
            coef_c[i] = slope(i) - (2.0 * coef_b[i] + coef_b[i + 1]) * h(i) / 3.0;
        }
    } else {
        coef_b.assign(n, 0.0);
        for (int i = 0; i < n - 1; ++i)
            coef_c[i] = slope(i);
    }

    // Left of the first knot: the first piece's quadratic part, or its tangent line.
    left_b = linear_extrapolation ? 0.0 : coef_b[0];
    left_c = coef_c[0];
    // Right of the last knot: the slope there, with its curvature unless linear.
    const double hl = h(n - 2);
    coef_a[n - 1] = 0.0;
    coef_c[n - 1] = 3.0 * coef_a[n - 2] * hl * hl + 2.0 * coef_b[n - 2] * hl + coef_c[n - 2];
    if (linear_extrapolation)
        coef_b[n - 1] = 0.0;
}

double spline::value_at(double x) const {
    const int n = int(knot_x.size());
    if (n == 0)
        return 0.0;
    const int k = int(std::lower_bound(knot_x.begin(), knot_x.end(), x) - knot_x.begin());
    const int i = std::max(k - 1, 0);
    const double h = x - knot_x[i];
    if (x < knot_x[0])
        return (left_b * h + left_c) * h + knot_y[0];
    if (x > knot_x[n - 1])
        return (coef_b[n - 1] * h + coef_c[n - 1]) * h + knot_y[n - 1];
    // At a knot x_k (k > 0) this is the previous piece at its end, which equals y_k.
    return ((coef_a[i] * h + coef_b[i]) * h + coef_c[i]) * h + knot_y[i];
}
