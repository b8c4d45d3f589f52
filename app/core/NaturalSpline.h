#pragma once
// Cubic spline through points with strictly increasing abscissae (natural ends by default),
// evaluated anywhere and extrapolated beyond the end knots, with the square band matrix and its
// LU solver (no pivoting) that solves the spline's tridiagonal system. Plain value types; the
// Sun-noise window uses the spline to interpolate solar flux (SFU) against frequency (MHz).

#include "RtlExceptions.h"

#include <vector>

// Knots that no spline can pass through: fewer than two, x and y of different lengths, or
// abscissae that do not increase strictly. The message says which.
class ESplineError : public Exception {
public:
    using Exception::Exception;
};

// Square band matrix of size n with u upper and l lower diagonals; elements outside the bands
// are zero and have no storage.
class band_matrix {
public:
    band_matrix() = default;
    band_matrix(int n, int u, int l) { set_size(n, u, l); }

    // Size n, u upper and l lower diagonals, every element 0.
    void set_size(int n, int u, int l);
    // n; 0 when the matrix has no bands.
    int size() const;
    int upper_count() const { return int(upper_bands.size()) - 1; }
    int lower_count() const { return int(lower_bands.size()) - 1; }

    // Element (i, j), 0-based, for -l <= j - i <= u (other indices are outside the contract).
    double& at(int i, int j);
    const double& at(int i, int j) const;
    // Reciprocal of row i's diagonal before decompose() scaled the row.
    double& diagonal_factor(int i) { return lower_bands[0][i]; }
    double diagonal_factor(int i) const { return lower_bands[0][i]; }

    // In-place LU decomposition without pivoting: each row is first scaled to a unit diagonal
    // (the factor kept in diagonal_factor), then the lower bands take L and the upper bands U.
    void decompose();
    // Forward and back substitution on a decomposed matrix; b has size n; a new vector of n.
    std::vector<double> solve_lower(const std::vector<double>& b) const;
    std::vector<double> solve_upper(const std::vector<double>& b) const;
    // Solves A x = b, decomposing first unless already_decomposed.
    std::vector<double> solve(const std::vector<double>& b, bool already_decomposed = false);

private:
    // upper_bands[k][i] = A(i, i + k); lower_bands[k][i] = A(i, i - k) for k >= 1;
    // lower_bands[0] holds the diagonal factors.
    std::vector<std::vector<double>> upper_bands;
    std::vector<std::vector<double>> lower_bands;
};

// Piecewise cubic through the knots: from knot i the piece is
// y_i + c_i h + b_i h^2 + a_i h^3 with h = x - x_i.
class spline {
public:
    // end_slope prescribes the first derivative at an end, end_curvature the second.
    enum end_condition { end_slope = 1, end_curvature = 2 };

    // How the ends are closed and how the spline extrapolates; read by fit(). The defaults
    // are the natural spline (zero curvature at both ends), whose extrapolations are the
    // straight lines continuing the end slopes.
    end_condition left_end = end_curvature;
    end_condition right_end = end_curvature;
    double left_end_value = 0;
    double right_end_value = 0;
    // Extrapolate with the tangent lines at the end knots even when the ends are curved.
    bool linear_extrapolation = false;

    // Fits the spline through (x[i], y[i]): a cubic spline when cubic, else the polyline.
    // Replaces any earlier fit. Raises ESplineError for fewer than two knots, x and y of
    // different lengths, or abscissae that do not increase strictly.
    void fit(const std::vector<double>& x, const std::vector<double>& y, bool cubic = true);
    // The spline's value at x; left of the first knot and right of the last it continues the
    // end pieces as the extrapolation settings say. 0 before the first fit.
    double value_at(double x) const;

private:
    std::vector<double> knot_x, knot_y;
    std::vector<double> coef_a, coef_b, coef_c;
    double left_b = 0, left_c = 0;
};
