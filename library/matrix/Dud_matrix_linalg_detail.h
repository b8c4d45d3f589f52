#pragma once
// Internals of the matrix linear algebra: Crout's LU decomposition and the
// singular value decomposition on plain column-major blocks of doubles. Not
// part of any unit's interface.

#include "Dud_base.h"
#include "Dud_matrix_kernel.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace dud_detail {

// s[i] := 1 / the largest absolute cell of row i of the n x n block a (cell
// (i, j), both from 0, at a[i + j * lda]). BeforeRow, when given, is called
// before each row is checked and stops the work by returning false. False when
// a row is entirely 0 or BeforeRow stopped it.
bool LURowScales(int n, const double* a, std::ptrdiff_t lda, double* s,
                 const std::function<bool()>& BeforeRow);

enum class TLUResult { Done, Singular, Aborted };

// The packing storage LUCrout needs for an n x n block; may raise
// std::bad_alloc.
TProductWork LUWork(int n);

// Crout's decomposition of a in place with scaled partial pivoting on the row
// scales s (from LURowScales; updated as rows move): the strictly lower part
// becomes the unit lower factor, the rest the upper factor, of a with its rows
// permuted. Each cell's products are subtracted from it one by one in
// ascending order, as in the textbook loops. The pivot is the largest
// s[i] x |candidate|, the later row winning a tie; rows are exchanged whole,
// NumPerm changes sign at each exchange and perm[j] (when perm is given)
// records the pivot row of column j. A pivot below 1e-100 in magnitude is
// replaced by 1e-100 and the work goes on (Singular). BeforeColumn, when
// given, runs before each column and stops the work by returning false
// (Aborted). Work comes from LUWork(n); with it nothing is allocated.
TLUResult LUCrout(int n, double* a, std::ptrdiff_t lda, double* s, int* perm, int& NumPerm,
                  const std::function<bool()>& BeforeColumn, TProductWork& Work);

// Columns of the factor that CholeskyUpper works on together.
constexpr int CholeskyPanelWidth = 16;

// Cholesky's loops on the n x n block a (cell (r, c), both from 0, at
// a[r + c * lda]), of which only the diagonal and the lower triangle are read:
// for i ascending and j >= i, sum := cell (j, i) minus the products
// a(k, i) x a(k, j) for k = i - 1 down to 0, subtracted one by one; for j = i,
// d[i] := the square root of the sum, which must be positive; for j > i,
// a(i, j) := sum / d[i]. The strictly upper triangle thus receives the
// transposed factor and d its diagonal. False as soon as a diagonal sum is not
// positive (the upper triangle is then partly written). panel is work storage
// of n x CholeskyPanelWidth values.
bool CholeskyUpper(int n, double* a, std::ptrdiff_t lda, double* d, double* panel);

// The blocks and work arrays of the singular value decomposition of an
// m x n column-major block (m >= n): a (leading dimension m) becomes U, v
// (n x n, leading dimension n) V and w the n singular values, unsorted, so
// that a = U x diag(w) x transposed V; rv1 and work are the decomposition's
// own. The constructor has them all (zeroed) or raises the matrix's memory
// error for Owner; the caller fills a.
struct TSvdCells {
    TSvdCells(const TComponent& Owner, int Rows, int Columns);
    int m;
    int n;
    std::vector<double> a;
    std::vector<double> v;
    std::vector<double> w;
    std::vector<double> rv1;  // n + 1: the superdiagonal of the bidiagonal form
    std::vector<double> work; // max(m, n) + 1
};

// The decomposition of Cells.a in four phases: Householder bidiagonalisation,
// accumulation of the right-hand and of the left-hand transformations, and
// diagonalisation by implicitly shifted QR with at most 30 rounds per value.
// Each of the 4n steps advances ProcStat and then polls AbortMathProc. False
// on abort (the blocks then hold partial results) or when a value has not
// converged within 30 rounds. Allocates nothing.
bool SingValDecompCells(TSvdCells& Cells);

} // namespace dud_detail
