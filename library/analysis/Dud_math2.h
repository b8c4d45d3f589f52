#pragma once
// Dud_math2: the analysis unit's curve fitter TCurveFit and the linear
// regression routines built on the singular value decomposition.
//
// Implementation by concern:
//   Dud_math2_regression.cpp  solution from the decomposition, MultiLinReg,
//                             PseudoInverse, MahalanobisDistance, ridge regression
//   Dud_math2_curvefit.cpp    TCurveFit: pair table, running sums, entering,
//                             removing and flipping pairs
//   Dud_math2_spline.cpp      cubic spline, smoothing spline, PenalizedCubicSpline
//   Dud_math2_fits.cpp        the regression fits of TCurveFit
//   Dud_math2_cfstats.cpp     descriptive statistics and rank correlations of TCurveFit
//   Dud_math2_eigen.cpp       covariance, Jacobi eigen-analysis, principal components
//   Dud_math2_cluster.cpp     agglomerative (hierarchical) clustering
//   Dud_math2_knn.cpp         nearest neighbours, k-means, centres, Gaussian kernels
//
// Common rules. Matrices and vectors are 1-based (Dud_matrix.h, Dud_vector.h).
// Free functions write their outputs through the element setters, so an output
// sized too small by the caller keeps only the cells that fit. Errors are
// raised as EDudMath2Error with "FunctionName: text" unless a comment says
// otherwise. A result over data holding a NaN is refused (the routine's error
// or failure result) or comes out as NaN, never as an ordinary answer.

#include "Dud_base.h"
#include "Dud_matrix.h"
#include "Dud_statis.h" // CalcFishQ is one routine, seen through both units
#include "Dud_univconst.h"
#include "Dud_vector.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

// ===========================================================================
// Decomposition and regression (Dud_math2_regression.cpp)

// The larger of a and b (b when they are equal).
inline double MaxOfTwo(double a, double b) {
    return a > b ? a : b;
}

// A = U x diag(W) x transposed V for MatA of m rows and n columns, m >= n:
// MatA becomes U, MatV (n x n, sized by the caller) V and VecW (n elements,
// sized by the caller) the unsorted singular values. The library's one
// decomposition (MatrixSingValDecomp, Dud_matrix.h); see there for progress,
// abort and failure.
inline bool SingValDecomp(TMatrix* MatA, TMatrix* MatV, TVector* VecW) {
    return MatrixSingValDecomp(MatA, MatV, VecW);
}

// VecX := V x diag(1/W) x transposed U x VecB, a zero singular value
// contributing nothing. VecDev, when given, receives the square roots of the
// diagonal of V x diag(1/W^2) x transposed V (the standard deviations of the
// solution for unit measurement errors). VecX and VecDev (n elements) are sized
// by the caller. True; false only when a required argument is null.
bool SingValEquSolve(const TMatrix* MatU, const TMatrix* MatV, const TVector* VecW,
                     const TVector* VecB, TVector* VecX, TVector* VecDev);

// Least squares InVec ~ InData x Coeffs without an implicit constant (supply a
// column of ones for an intercept). InData (m observations in rows, n
// regressors in columns) is decomposed in place and holds U afterwards.
// Singular values below 1e-14 times the largest are dropped and NearSingular
// set. Coeffs and DeltaCoeffs (may be null) are n elements sized by the caller.
// False, with no coefficient written, when the decomposition fails (abort, no
// convergence, fewer rows than columns) or an argument is null.
bool MultiLinReg(TMatrix* InData, const TVector* InVec, TVector* Coeffs, TVector* DeltaCoeffs,
                 bool& NearSingular);

// The Moore-Penrose pseudo-inverse of InMat (m rows, n columns; unchanged):
// PInv is resized to m columns and n rows. Singular values not above Thresh
// are treated as 0; Thresh 0 selects max(n, m) x the largest value x 1.2e-16,
// a negative one inverts every value. A matrix of fewer rows than columns is
// handled through its transpose. The result is the decomposition's (false on
// abort or no convergence; PInv is then not meaningful); false also for null
// arguments.
bool PseudoInverse(const TMatrix* InMat, TMatrix* PInv, double Thresh);

// sqrt(d' M d) with d = Vec1 - Vec2 and M = InvCovMat. Raises EDudVectorError
// "MahalanobisDistance: dimensions of vectors do not match", "...: inverse
// covariance matrix is not quadratric", "...: dimension of vectors and inverse
// covariance matrix do not match" and, when d' M d < 0, "...: the inverse
// covariance matrix must be symmetric and positive definite"; 0 for null
// arguments.
double MahalanobisDistance(const TVector* Vec1, const TVector* Vec2, const TMatrix* InvCovMat);

// Ridge regression of InVec on the columns of InData (m x n; unchanged) with
// penalty Lambda >= 0, on standardized columns. RidgeRegStd leaves the
// coefficients on the standardized scale: Coeffs (resized to n + 1) holds the
// n slopes and the mean of InVec last; DeltaCoeffs, Means and StdDevs are
// resized to n. RidgeReg transforms them back to the data's scale: Coeffs (n + 1)
// holds the slopes and the intercept last; DeltaCoeffs (n + 1) the standardized
// deviations in 1..n. A negative (or NaN) Lambda raises "RidgeReg: Lambda must
// not be negative" / "RidgeRegStd: ..." before any output changes. The result
// is MultiLinReg's; false for null arguments.
bool RidgeRegStd(const TMatrix* InData, const TVector* InVec, double Lambda, TVector* Coeffs,
                 TVector* DeltaCoeffs, TVector* Means, TVector* StdDevs, bool& NearSingular);
bool RidgeReg(const TMatrix* InData, const TVector* InVec, double Lambda, TVector* Coeffs,
              TVector* DeltaCoeffs, bool& NearSingular);

// ===========================================================================
// Smoothing spline (Dud_math2_spline.cpp)

// Reinsch's smoothing spline through the points n1..n2 of x and y with
// standard deviations dy: among the functions whose weighted residual sum
// sum(((g(x_i) - y_i) / dy_i)^2) does not exceed s, the one with the smallest
// integral of the squared second derivative (natural ends). The x must
// increase. On the interval from x_i, g = a_i + b_i t + c_i t^2 + d_i t^3 with
// t = x - x_i; a and c are written for n1..n2, b and d for n1..n2 - 1. Arrays
// are indexed by the point number; a, b, c, d grow to n2 + 1 entries when
// shorter. The Newton search for the Lagrange parameter stops after 1000 steps
// at the latest and keeps the last finite parameter reached. Raises
// "PenalizedCubicSpline: n1 must not be greater than n2" (n1 >= n2),
// "...: two or more x-values are identical", "...: x-values must be
// increasing", and "...: arrays do not hold the points n1..n2" when n1 < 0 or
// x, y or dy end before n2.
void PenalizedCubicSpline(int n1, int n2, double s, const TDoubleArray& x, const TDoubleArray& y,
                          const TDoubleArray& dy, TDoubleArray& a, TDoubleArray& b, TDoubleArray& c,
                          TDoubleArray& d);

// ===========================================================================
// Multivariate analysis: covariance, eigen-analysis and principal components
// (Dud_math2_eigen.cpp). Data matrices hold objects in rows and variables in
// columns.

// The covariance-type matrix of columns LoC..HiC over rows LoR..HiR (N rows)
// into CovarMat, whose cell (i, j) refers to columns LoC + i - 1 and
// LoC + j - 1. Mode 0: sum xi xj / (N - 1); 1: covariance; 2: correlation
// coefficient (diagonal exactly 1; a zero sqrt(vi vj) counts as 1e-38); 3: the
// square of mode 2's value (diagonal included); 4: sum (xi - xj)^2 / (N - 1);
// any other mode 0. Bounds 0, 0 stand for the whole dimension. A range of
// fewer than two rows gives 0 cells (mode 2 keeps its diagonal of 1).
// CovarMat must hold at least n x n cells (n = HiC - LoC + 1; not resized):
// false when it is smaller or an argument is null. AbortMathProc is cleared
// on entry; false when it ended the computation (CovarMat partly filled).
// ProcStat: N steps for the column sums (modes > 0), then N per cell pair.
bool CalcCovar(const TMatrix* InMat, TMatrix* CovarMat, int LoC, int HiC, int LoR, int HiR,
               int Mode);

// Eigenvalues and eigenvectors of the symmetric n x n matrix InMat by the
// cyclic Jacobi method. Only the diagonal and the strict upper triangle are
// read; the upper triangle ends as zeros, the diagonal and the lower triangle
// keep their values. The results go to the unit's process-wide store (read
// with GetEigenResult), unordered. False, with nothing changed, for more than
// 10000 columns or a NaN or infinity among the cells read; false after 100
// passes without convergence and on abort
// (AbortMathProc is cleared on entry). Raises "CalcEigVec: not enough memory"
// when the store or the work arrays cannot be had. ProcStat: one step per
// pass and one per element pair of a sweep.
bool CalcEigVec(TMatrix* InMat);
// CompIx 0: eigenvalue EigIx; CompIx 1..n: element CompIx of eigenvector
// EigIx. 0 when the store is empty or an index is out of range.
double GetEigenResult(int EigIx, int CompIx);
// The n of the last eigen-analysis that passed the size test (kept by
// RemoveEigenMatrix); 0 before any.
int GetEigenSize();
// Empties the eigen store.
void RemoveEigenMatrix();
// Principal components: CalcCovar of the block (Mode as there) into a work
// matrix of (HiC - LoC + 1) squared cells, sized from the bounds as passed,
// then CalcEigVec on it. With NormalizeEV the eigenvalues are divided by the
// sum of their absolute values (when it is not 0). The positive eigenvalues
// are then ordered descending, each with its eigenvector; the others stay
// behind them. False when either step fails (the store keeps what it left).
bool CalcPrincComp(const TMatrix* InMat, int LoC, int HiC, int LoR, int HiR, int Mode,
                   bool NormalizeEV);
bool CalcPrincComp(const TMatrix* InMat, int LoC, int HiC, int LoR, int HiR, int Mode);

// ---------------------------------------------------------------------------
// Agglomerative clustering (Dud_math2_cluster.cpp).

// How the distance of a merged cluster (t with u) to another cluster i is
// updated (Lance-Williams): single link min, complete link max, Ward's
// method, average link (mean of the two), the flexible strategy
// alpha (d(t,i) + d(u,i)) + (1 - 2 alpha) d(t,u), and the unweighted pair
// group (size-weighted mean).
enum TClusterMethod { cmSingleLink, cmCompleteLink, cmWard, cmAvgLink, cmFlexLink, cmUpgma };

// Display texts of the methods, indexed by TClusterMethod.
extern const QString ClusterMethodID[cmUpgma + 1];

// Hierarchical clustering of the n rows of InMat by DistMode (the matrix
// unit's row distances; OnCalcDist serves dmUserDef and stands in for
// InMat's OnCalcDistance during the call only). Objects are clusters 1..n,
// the cluster made at step h is n + h. Outputs (resized when their size
// differs): Dendrogram 3 columns x (n - 1) rows (the two clusters merged at
// step h, then n + h), Heights n - 1 (the merge distances), Positions 2n - 1
// (drawing positions: leaves 1..n in drawing order, each node midway between
// its children). The closest pair of the lowest slots merges first on a tie.
// Alpha (cmFlexLink) is clamped into 0.5..1, anything not comparable taking
// 0.5. FeedBack, when set, sees (Sender, ProcStat, 0) first and then
// (Sender, ProcStat, 100 h / n) at step h, after ProcStat + 1. AbortMathProc
// is cleared after the distances; an abort gives -1 with zeroed outputs,
// completion 0. Fewer than two rows give 0 with no merge (one row:
// Positions[1] = 1); a null argument gives 0 with nothing done.
int AgglomClustering(TObject* Sender, TMatrix* InMat, TDistMode DistMode,
                     TClusterMethod ClustMethod, double Alpha, TIntMatrix* Dendrogram,
                     TVector* Heights, TVector* Positions, const TFeedbackProc& FeedBack,
                     const TOnCalcDistanceEvent& OnCalcDist);

// ---------------------------------------------------------------------------
// Nearest neighbours, k-means and Gaussian kernels (Dud_math2_knn.cpp).
// Distances are Euclidean over all columns unless a function is given.

// Weighting of EstimateByKNN: Gaussian weights, plain mean, median, linearly
// falling weights, local quadratic regression.
enum TKnnWMode { kwmGauss, kwmAverage, kwmMedian, kwmLinear, kwmBiQuad };

// The distance between the query and row ix of the data matrix.
using TCalcDistFunc = std::function<double(int ix)>;

// MDist[d] := the mean distance of row d to its K nearest rows of
// LowRow..HighRow, itself included (so K 1 gives 0). The rows are clamped
// into 1..row count and swapped when reversed; K into 1..50 and at most the
// row count. Missing neighbours count as 1.7e38. MDist is indexed by row
// number and sized by the caller.
void MeanDistanceKNN(const TMatrix* InMat, int K, int LowRow, int HighRow, TVector* MDist);

// The K nearest rows of LowRow..HighRow (clamped into the matrix) to the
// query DatVec, nearest first, into KNNList (2 x K, sized by the caller):
// column 1 the row number, column 2 its distance; a row met later comes
// first among equal distances; missing neighbours are row 0 at 1.7e38. K is
// at most 100 and the row count; K < 1 writes nothing. CalcDist, when set,
// replaces the Euclidean distance over DatVec's elements.
void FindNearestNeighbors(int K, const TMatrix* InMat, int LowRow, int HighRow,
                          const TVector* DatVec, TMatrix* KNNList, const TCalcDistFunc& CalcDist);

// Estimates the target of the query DatVec from its K nearest rows of InMat
// (K clamped into 1..min(100, row count)), TargVec holding one target per
// row. MeanDist is the neighbours' mean distance (a mean of 0 counts as
// 0.001 in the weights). kwmGauss: weights exp(-(d KWidth / mean)^2);
// kwmAverage: the mean; kwmMedian: the median; kwmLinear: weights
// 1 - d / mean / KWidth, only positive ones counting; kwmBiQuad: a full
// quadratic in the columns fitted by MultiLinReg and evaluated at DatVec.
// Estimate is 0 when the weights sum to 0, when the regression fails and for
// a matrix without rows (MeanDist 0 then too).
void EstimateByKNN(const TMatrix* InMat, const TVector* TargVec, int K, TKnnWMode WMode,
                   double KWidth, const TVector* DatVec, double& Estimate, double& MeanDist);

// Reduces rows LowRow..HighRow of InMat to NumCenters weighted centroids by
// merging the closest pair (squared Euclidean distance, the first pair in row
// order on a tie) until NumCenters rows remain, working on a copy: InMat is
// not changed. Centers (sized by the caller) receives them in rows
// 1..NumCenters, columns 1..its column count; MeanDist the mean distance of
// each centre to its nearest other centre (1e5 for a single centre). One
// ProcStat step per merge. NumCenters < 1: nothing is done.
void FindCenters(const TMatrix* InMat, int LowRow, int HighRow, int NumCenters, TMatrix* Centers,
                 double& MeanDist);

// k-means clustering of the rows of InMat into NumClust clusters; the two
// Unused arguments are ignored. Centers is sized to the column count x
// NumClust (centre c in row c), ClassAssign to the row count, ClusterSize to
// NumClust. RandSeed > 0 seeds the process-wide generator and starts from
// randomly drawn rows, otherwise from rows 1..NumClust. Passes reassign every
// row to its nearest centre (the lowest number on a tie) and recompute the
// centres (an empty cluster's centre is the origin) until nothing changes.
// The clusters are then renumbered by decreasing size. Returns the
// within-cluster sum of squares. Raises "kMeansClustering: number of clusters
// is greater than number of objects", and, after renumbering, "kMeansClustering:
// max. number of iterations exceeded" when pass 1001 was reached. An abort
// (AbortMathProc, not cleared on entry) returns 0 at once with the outputs
// partly updated. NumClust < 1 returns 0 with nothing done.
double kMeansClustering(const TMatrix* InMat, int Unused1, int Unused2, int NumClust, int RandSeed,
                        TMatrix* Centers, TIntVector* ClassAssign, TIntVector* ClusterSize);
double kMeansClustering(const TMatrix* InMat, int Unused1, int Unused2, int NumClust,
                        TMatrix* Centers, TIntVector* ClassAssign);

// Round(0.18232 sqrt(ab) - 108 - 0.00092427 a - 0.00017557 ac + 0.38775 sqrt(ac)),
// halves to even, at least 20.
int kMeansEstimatedSteps(int a, int b, int c);

// exp(-min(s / Width^2, 20)), s the squared distance of Vec1 and Vec2 over
// Vec2's elements, or of Vec1 and row Row of InMat over its columns.
double CalcGaussKernel(const TVector* Vec1, const TVector* Vec2, double Width);
double CalcGaussKernelMat(const TVector* Vec1, const TMatrix* InMat, int Row, double Width);

// ===========================================================================
// TCurveFit

// Domain flags of the entered pairs: some x <= 0, some y <= 0, some x counts as
// zero (|x| <= 1e-30), some y counts as zero.
enum TCurveFitError { cfeXLE0, cfeYLE0, cfeXEQ0, cfeYEQ0 };
// A set of TCurveFitError: test(cfeXLE0) and so on.
using TCurveFitErrors = std::bitset<4>;

// The 33 running sums of the entered pairs, in extended precision.
struct TCurveFitSums {
    Extended sumx = 0, sumy = 0, sumxq = 0, sumyq = 0, sumDiff = 0, SumDiffq = 0, sumxy = 0,
             sumx2y = 0, sumxy2 = 0, sumx3 = 0, sumy3 = 0, sumx4 = 0, sumy4 = 0, sum1byy = 0,
             sum1byxy = 0, sum1byyq = 0, sumxbyy = 0, sumybyx = 0, sum1byx = 0, sum1byxq = 0,
             sumlnx = 0, sumlnxlny = 0, sumlnxq = 0, sumylny = 0, sumylnx = 0, sumxlnx = 0,
             sumlnxbyy = 0, sumlnybyx = 0, sumlny = 0, sumlnyq = 0, sumxlny = 0, sumxqlny = 0,
             sumyqlnx = 0;
};

// Bivariate data: (x, y) pairs entered one at a time, kept both as a pair table
// and as running sums, with descriptive statistics, rank correlations,
// regression fits, an interpolating cubic spline and a smoothing spline.
//
// Running sums. Every pair adds x, y, x^2, y^2, x - y, (x - y)^2, xy, x^2 y,
// x y^2, x^3, y^3, x^4, y^4; the reciprocal sums 1/y, 1/(xy) (as (1/x)/y), 1/y^2,
// x/y, y/x, 1/x, 1/x^2 take uc_MaxReal (1.7e38) in place of 1/v for a value v
// counting as zero (uc_MaxReal^2 for the squares); the logarithmic sums ln x,
// ln x ln y, (ln x)^2, y ln y, y ln x, x ln x, ln x / y, ln y / x, ln y,
// (ln y)^2, x ln y, x^2 ln y, y^2 ln x receive a term only when the logarithms
// are defined (ln x / y also needs y != 0, ln y / x x != 0).
//
// Validity flags of the derived caches (cubic spline, smoothing spline, rank
// counts): Init, EnterStatValue, RemoveStatValue and FlipXY clear all three;
// the cubic-spline settings clear the cubic spline's, SetSplineSmoothing the
// smoothing spline's. Each cache is rebuilt on first use.
class TCurveFit : public TComponent {
    Q_OBJECT
public:
    // Empty (Init), pair table 2 x 1000, SplineSmoothingFactor 0.5, natural
    // spline ends, end slopes 0.
    explicit TCurveFit(QObject* AOwner = nullptr);
    ~TCurveFit() override;

    // --- Data model (Dud_math2_curvefit.cpp) ------------------------------

    // Empties the fitter: sums 0, NumData 0, pair table filled with 0 (size
    // kept), MinX and MinY 1.7976931348623157e308, MaxX and MaxY its negative,
    // no domain flags, smoothing-spline fit quality 0, all caches invalid. The
    // spline settings and the smoothing factor stay.
    void Init();
    // Adds a pair (extremes, sums, domain flags, pair table growing by 1000
    // rows when full) and returns the new NumData.
    int EnterStatValue(double x, double y);
    // Removes pair ix (1-based): its terms are subtracted from the sums and the
    // later pairs move up by one. Extremes and domain flags keep what the pair
    // contributed. An ix outside 1..NumData changes nothing but the validity
    // flags.
    void RemoveStatValue(int ix);
    // Exchanges x and y of all data: extremes, sums, the pair table and the
    // domain flags (cfeXLE0 with cfeYLE0, cfeXEQ0 with cfeYEQ0).
    void FlipXY();

    int NumData() const { return FNumData; }
    // x or y of pair ix; 0 outside 1..NumData.
    double GetDataX(int ix) const;
    double GetDataY(int ix) const;
    double DataX(int ix) const { return GetDataX(ix); }
    double DataY(int ix) const { return GetDataY(ix); }
    // Extremes of the values entered since the last Init (removals keep them).
    double MinX() const { return FMinX; }
    double MaxX() const { return FMaxX; }
    double MinY() const { return FMinY; }
    double MaxY() const { return FMaxY; }
    // The running sums and the domain flags as they stand.
    const TCurveFitSums& Sums() const { return FSums; }
    const TCurveFitErrors& ErrIndic() const { return FErrIndic; }
    // The pair table: column 1 x, column 2 y, row i pair i; rows beyond
    // NumData are no data. It starts with 1000 rows and grows by 1000.
    const TMatrix& PairTable() const { return *FData; }

    // Cubic-spline end conditions: natural ends (second derivative 0) or the
    // given slopes SplineDerivY1 / SplineDerivYN. Setting clears the cubic spline.
    bool SplineNatural1() const { return FNatural1; }
    bool SplineNaturalN() const { return FNaturalN; }
    double SplineDerivY1() const { return FY1Dash; }
    double SplineDerivYN() const { return FYNDash; }
    void SetNatural1(bool value);
    void SetNaturalN(bool value);
    void SetY1Dash(double value);
    void SetYNDash(double value);
    void SetSplineNatural1(bool value) { SetNatural1(value); }
    void SetSplineNaturalN(bool value) { SetNaturalN(value); }
    void SetSplineDerivY1(double value) { SetY1Dash(value); }
    void SetSplineDerivYN(double value) { SetYNDash(value); }
    // Smoothing factor of the smoothing spline, stored unchanged: 0 interpolates,
    // 1 approaches the least-squares line; a negative (or NaN) factor acts as 0.
    // Setting clears the smoothing spline.
    double SplineSmoothingFactor() const { return FPSplineSmooth; }
    void SetSplineSmoothing(double value);
    void SetSplineSmoothingFactor(double value) { SetSplineSmoothing(value); }

    // --- Splines (Dud_math2_spline.cpp) -----------------------------------

    // The interpolating cubic spline at x (prepared first when needed); outside
    // the data the end cubics continue. Raises "CubicSpline: two or more
    // x-values are identical", and the component message "the tabulated values
    // are not distinct" with fewer than two pairs.
    double CubicSpline(double x);
    // The smoothing spline at x (prepared first when needed). valid is true when
    // x lies in [smallest x, largest x], otherwise the result is 0; FitQual is
    // 1 - RSS / SST of the spline at the data (the RSS itself when all y are
    // equal). Raises what CalcLinFit and PenalizedCubicSpline raise (fewer than
    // two pairs, all x equal, two pairs sharing an x).
    double SmoothedSpline(double x, double& FitQual, bool& valid);

    // --- Regression fits (Dud_math2_fits.cpp) -----------------------------
    // Each fit that can refuse sets its outputs to 0 on entry and raises with
    // its own message: first too few pairs (fewer than 3; CalcLinFit fewer
    // than 2), then the domain flags in the order given, then the "cannot fit"
    // conditions. Domain flags cover every pair entered since Init, including
    // removed ones. A denominator that vanishes for degenerate data leaves the
    // affected outputs at 0. FitQual is R^2 of the linearised model.

    // y = k0 + k1 x / y = 1/(k0 + k1 x) and kin, closed forms from the sums.
    void CalcReciLinFit(double& k0, double& k1, double& FitQual);      // refuses y = 0
    void CalcHyperbolFit(double& k0, double& k1, double& FitQual);     // y = k0 + k1/x; x = 0
    void CalcReciHyperbolFit(double& k0, double& k1, double& FitQual); // y = 1/(k0 + k1/x)
    void CalcLogFit(double& k0, double& k1, double& FitQual);          // y = k0 + k1 ln x
    void CalcReciLogFit(double& k0, double& k1, double& FitQual);      // y = 1/(k0 + k1 ln x)
    void CalcPowerFit(double& k0, double& k1, double& FitQual);        // y = k0 x^k1
    void CalcExponentialFit(double& k0, double& k1, double& FitQual);  // y = k0 exp(k1 x)
    // y = k x + d from one centred pass over the pairs. Raises "CalcLinFit: not
    // enough data points" (N < 2) and "CalcLinFit: slope is infinite" (all x equal).
    void CalcLinFit(double& k, double& d, double& FitQual);
    // y = k0 + k1 x + k2 x^2, centred quadratic regression.
    void CalcParabolFit(double& k0, double& k1, double& k2, double& FitQual);
    // y = k0 exp(-(x - k1)^2 / k2), quadratic regression of ln y.
    void CalcGaussFit(double& k0, double& k1, double& k2, double& FitQual);
    // y = k0 k1^x x^k2, least squares of ln y on x and ln x.
    void CalcHoerlFit(double& k0, double& k1, double& k2, double& FitQual);
    // Algebraic least-squares circle: centre (dx, dy), r the RMS distance of
    // the points from it. Raises "CalcCircleFit: radius is infinite".
    void CalcCircleFit(double& r, double& dx, double& dy);
    // y = kArray[0] + sum kArray[j] x^j, j = 1..nOrder, through MultiLinReg;
    // Alpha[j] (resized to nOrder + 1) is the two-sided significance of
    // kArray[j]. kArray grows to nOrder + 1 entries when shorter. False, with
    // nothing changed, when NumData <= nOrder or nOrder < 0; otherwise
    // MultiLinReg's result.
    bool CalcPolyFit(int nOrder, TDoubleArray& kArray, TDoubleArray& Alpha, double& FitQual,
                     bool& NearSingular);
    bool CalcPolyFit(int nOrder, TDoubleArray& kArray, double& FitQual, bool& NearSingular);
    // y = kArray[0] + sum kArray[j] (x - XShift)^j, fitted on x shifted and
    // scaled by its standard deviation. XShift 0 on entry receives the mean of
    // x. Otherwise as CalcPolyFit.
    bool CalcCenteredPolyFit(int nOrder, TDoubleArray& kArray, TDoubleArray& alpha, double& XShift,
                             double& FitQual, bool& NearSingular);
    bool CalcCenteredPolyFit(int nOrder, TDoubleArray& kArray, double& XShift, double& FitQual,
                             bool& NearSingular);
    // Analysis of variance of a regression whose pairs are (observed,
    // estimated) with NumVars regressors. F is MSR / MSE, 0 when MSR = 0,
    // 1e10 when MSE = 0; mean squares of a zero degree of freedom stay 0 (and F
    // with them).
    void CalcAnovaReg(int NumVars, bool IncludeConst, int& dfreg, int& dfres, int& dftotal,
                      double& SSE, double& SSR, double& SST, double& MSE, double& MSR, double& F);

    // --- Statistics (Dud_math2_cfstats.cpp) -------------------------------

    // Means of x, y and x - y from the sums; 0 without data.
    double MeanX() const;
    double MeanY() const;
    double MeanDiff() const;
    // Sample standard deviations of x, y and x - y; 0 for fewer than 3 pairs.
    double StdDevX() const;
    double StdDevY() const;
    double StdDevDiff() const;
    // Sample skewness and kurtosis of x or y (the matrix unit's SkewKurtSample);
    // 0 without data.
    double SkewnessX() const;
    double SkewnessY() const;
    double KurtosisX() const;
    double KurtosisY() const;
    // Quartiles of x or y (the matrix unit's Quartiles); false and 0 without data.
    bool QuartilesX(double& q1, double& q2, double& q3) const;
    bool QuartilesY(double& q1, double& q2, double& q3) const;
    // Mean direction in degrees, [0, 360), of x or y read as angles in degrees;
    // 90 or 270 when the cosines sum to 0, 0 when the sines do as well.
    double MeanAngleX() const;
    double MeanAngleY() const;
    // Pearson's r of x and y; 0 for fewer than 3 pairs or a constant variable.
    double CorrCoeff() const;
    // All moment statistics at once (means for N > 0, the rest for N >= 3, else 0).
    void CalcStatistics(int& NumData, double& MeanX, double& MeanY, double& StdevX, double& StdevY,
                        double& MeanDiff, double& StdevDiff, double& rxy) const;
    // Kendall's tau-b and its two-sided significance p (normal approximation);
    // 0 with p 0 when the denominator vanishes.
    double KendallsTau(double& p);
    // Goodman-Kruskal gamma; 0 without untied pairs.
    double KruskalGamma();
    // Spearman's rank correlation with mid-ranks and tie correction; 0 for
    // fewer than 3 pairs.
    double SpearmanRankCorr() const;

    // --- ASC table files (Dud_math2_cfasc.cpp) ----------------------------

    // Writes the pairs as an ASC table (8-bit text, CR LF): the comment (line
    // feeds turned into blanks; when empty "Exported by DUD TCurveFit
    // component: " and FName), the counts, "FALSE TRUE FALSE", the column names
    // "x   y", then one line "x<tab>y" per pair, each number strffFull(v, 1,
    // Precision). The file replaces FName only when complete. Returns "" on
    // success, else the message of the error that kept the file from being
    // written (the older file then stays).
    QString ExportAsASC(const QString& FName, const QString& Comment, int Precision);
    // Replaces the pairs by the two columns of an ASC table (row attributes
    // and row names, when the header declares them, are read past). 0 on
    // success; the header reader's negative codes (pairs unchanged); -7 when
    // the file declares nominal variables (pairs unchanged); -5 when a row
    // attribute cannot be read, -6 when a value cannot be read, the row count
    // is negative or the data end before the declared rows (the fitter is then
    // empty). Raises "TCurveFit.ImportASC: number of columns must be 2 (is
    // actually N)." and passes EInOutError when the file cannot be opened or
    // holds a line or name of more than MaxLineBytes. The cache validity flags
    // are cleared whatever the result.
    int ImportASC(const QString& FName);

private:
    // Adds (sign +1) or subtracts (sign -1) the terms of one pair to the sums.
    void AdjustSums(double x, double y, Extended sign);
    void InvalidateCaches();
    // The spline preparations and their common first step.
    void SortPairs();
    void ExchangeDuringSort(TObject* Sender, std::uint8_t ExchgWhat, int index1, int index2,
                            int first, int last);
    void PrepareSpline();
    void PrepareSmoothedSpline();
    // The centred quadratic regression shared by the parabolic and Gauss fits
    // (LogY: regress ln y, flagging y <= 0).
    struct TQuadSums;
    TQuadSums CentredQuadSums(bool LogY);
    // The polynomial fits' common body: design column j holds
    // ((x - Shift) / Scale)^j, the target y - YShift.
    bool PolyFit(int nOrder, double Shift, double Scale, double YShift, TDoubleArray& kArray,
                 TDoubleArray& Alpha, double& FitQual, bool& NearSingular);
    void BasicRankCounts();
    double CalcMeanDegrees(int Nc) const;
    // Sample skewness or kurtosis of column Nc of the pairs; 0 without data.
    double ColumnSkewKurt(int Nc, bool Kurtosis) const;

    TCurveFitSums FSums;
    int FNumData = 0;
    double FMinX = 0, FMaxX = 0, FMinY = 0, FMaxY = 0;
    bool FNatural1 = true, FNaturalN = true;
    double FY1Dash = 0, FYNDash = 0;
    TCurveFitErrors FErrIndic;
    std::unique_ptr<TVector> Spl2Deriv, SplSortedX, SplSortedY;
    std::unique_ptr<TMatrix> FData; // column 1 x, column 2 y, row i pair i
    bool FSplineValid = false;
    double FPSplineSmooth = 0.5;
    double FPSplineFQ = 0;
    bool FPenSplineValid = false;
    bool FKendallValid = false;
    // Pair counts of Kendall's tau and Kruskal's gamma (64-bit: N(N-1)/2 pairs).
    std::int64_t FKendallConcord = 0, FKendallDiscord = 0, FKendallTies1 = 0, FKendallTies2 = 0;
    TDoubleArray PSplA, PSplB, PSplC, PSplD; // smoothing spline, index 1..NumData
};

// ===========================================================================
// Plane geometry, image correlation and parenthesis check
// (Dud_math2_geometry.cpp)
//
// Polygons are TPDblArray point lists indexed from 0, P0..PH; the closing edge
// PH -> P0 is implied where a function treats the polygon as closed.
// Counterclockwise means positive signed area (y axis up). An empty polygon
// gives 0 (false, zero rectangle); nothing is read outside the list.

class TBitmap;
struct TRect;

// Radius x the central angle between (Lat1, Long1) and (Lat2, Long2), in degrees.
double SphereGreatCircleDist(double Radius, double Lat1, double Long1, double Lat2, double Long2);
// Crossing test of (X, Y) against the closed polygon; points on the boundary
// are outside.
bool PointIsInsidePolygon(double X, double Y, const TPDblArray& Poly);
// Signed area of the closed polygon.
double PolygonArea(const TPDblArray& Poly);
// Signed area; NumIntersects := the number of edge contacts (touching
// included, closing edge included) minus the number of points, so a simple
// polygon gives 0 and each further contact adds 1.
double PolygonArea(const TPDblArray& Poly, int& NumIntersects);
// Perimeter, with the closing edge when Closed.
double PolygonLength(const TPDblArray& Poly, bool Closed);
// Bounding box of the points (all zero for an empty polygon).
void OuterRectOfPolygon(const TPDblArray& Poly, double& MinX, double& MinY, double& MaxX,
                        double& MaxY);
// Smallest distance from Point to the edges (closing edge when Closed); 1.7e308
// without an edge. A single point with Closed gives the distance to it.
double DistanceToPolygon(const TPointDouble& Point, const TPDblArray& Poly, bool Closed);
// Whether (X, Y) lies strictly left of every edge of the hull, which must be
// counterclockwise (as Convex2DHull gives it); boundary points are outside.
bool PointIsInsideConvexHull(double X, double Y, const TPDblArray& Hull);
// The convex hull, counterclockwise from the smallest direction key (the
// angle around the centroid turned by pi / 2). Three points or fewer come back
// as given. Collinear or equal points give their distinct extremes (two, or
// one). Points on a hull edge are not vertices. A point with a NaN or infinite
// coordinate has no place on a hull: the result is then empty.
TPDblArray Convex2DHull(const TPDblArray& Points);

// The channel that CalcImgCorrelation compares: a colour byte, a component of
// RGBtoHSI or the grey value of RGBtoGray. icmHue and icmLightness cross over:
// icmHue compares the intensity I of RGBtoHSI, icmLightness its hue H.
enum TImgCompareMode {
    icmRed,
    icmBlue,
    icmGreen,
    icmHue,
    icmLightness,
    icmSaturation,
    icmGrayValues
};
// Pearson correlation of corresponding pixels of two inclusive areas (Area2
// is Area1 shifted). 0 for fewer than three pixels or no variance. Raises
// "CalcImgCorrelation: image ranges to compare are not of equal size" and
// "CalcImgCorrelation: image ranges to compare exceed the image" before any
// pixel is read.
double CalcImgCorrelation(const TBitmap& Img1, const TBitmap& Img2, const TRect& Area1,
                          const TRect& Area2, TImgCompareMode Mode);
// Parenthesis balance of Expr: the number left open, or minus the 1-based
// position of the first unmatched ')'.
int CheckParanthInExp(const QString& Expr);

// ===========================================================================
// Vector smoothing and filters (Dud_math2_filters.cpp, Dud_math2_golay.cpp)
//
// Signals are TVectors of equally spaced samples, elements from 1;
// frequencies are fractions of the sampling rate (0 .. 0.5). Errors are
// EDudMath2Error "Fn: text"; nothing is written to DestVec when a check fails.

// Savitzky-Golay convolution integers for the windows 5, 7, .., 25 (row
// (window - 5) / 2): the normaliser, then the coefficients of the offsets
// 0, 1, .., m from the centre (m = window div 2), the rest 0. GolayPoly
// smooths (quadratic fit at the centre; the normaliser is the sum of the
// coefficients), Golay2ndDeriv gives the second derivative per element step
// squared. Each row is reduced by the greatest common divisor.
using TGolayTable = std::array<std::array<int, 14>, 11>;
extern const TGolayTable GolayPoly;
extern const TGolayTable Golay2ndDeriv;

// The window smoothers. LowElem and HighElem are clamped to the source and
// ordered; the range must hold more than WinLength elements. Source element e
// (LowElem + m .. HighElem - m) gives DestVec element e - LowElem + 1; DestVec
// elements 1..m repeat the first value computed, the last m elements (of n =
// HighElem - LowElem + 1) the last one. DestVec is not resized (the caller
// gives it n elements) and fires OnChange per element and once at the end.
// WinLength: odd, 3 or more for the three moving smoothers, 5 .. 25 for the
// polynomial three.
void MovingAverageSmooth(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                         int WinLength);
void MovingMedianSmooth(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                        int WinLength);
// Weights 1, 2, .., m + 1, .., 2, 1.
void WeightedAverageSmooth(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                           int WinLength);
void PolynomialSmooth(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                      int WinLength);
// Slope of the least-squares line per element step.
void FirstDeriv(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                int WinLength);
// Second derivative of the least-squares parabola per element step squared.
void SecondDeriv(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                 int WinLength);

// Windowed-sinc kernels of KernelLength elements (centre KernelLength div 2 + 1),
// normalised to unit sum (an all-zero kernel stays zero). Window 1 Hamming,
// 2 Blackman, other values none. Cutoff frequencies are limited to 0 .. 0.5;
// the band kernels take their two frequencies in either order. Kernel is
// resized; a null Kernel is left alone. A KernelLength below 1 raises
// "<Fn>: invalid kernel length". The array forms hold kernel element k at
// index k - 1.
void CalcSincLPKernel(int KernelLength, double CutoffFreq, int Window, TVector* Kernel);
void CalcSincLPKernel(int KernelLength, double CutoffFreq, int Window, TDoubleArray& Kernel);
void CalcSincHPKernel(int KernelLength, double CutoffFreq, int Window, TVector* Kernel);
void CalcSincHPKernel(int KernelLength, double CutoffFreq, int Window, TDoubleArray& Kernel);
void CalcSincBSKernel(int KernelLength, double Freq1, double Freq2, int Window, TVector* Kernel);
void CalcSincBSKernel(int KernelLength, double Freq1, double Freq2, int Window,
                      TDoubleArray& Kernel);
void CalcSincBPKernel(int KernelLength, double Freq1, double Freq2, int Window, TVector* Kernel);
void CalcSincBPKernel(int KernelLength, double Freq1, double Freq2, int Window,
                      TDoubleArray& Kernel);

// DestVec (resized to the source's length) element e - LowElem + 1 := sum over
// k of FilterKernel(k) x source(e - K div 2 + k - 1), the source index held in
// LowElem .. HighElem, for e = LowElem .. HighElem (range clamped and ordered
// as for the smoothers). The kernel is not reversed. Raises
// "MovingKernelfilter: SourceVec, DestVec and/or FilterKernel is undefined" and
// "MovingKernelfilter: specified range for smoothing is smaller than the
// length of the kernel" (HighElem - LowElem < K).
void MovingKernelFilter(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                        const TVector* FilterKernel);

// Chebyshev filter of NPoles poles (even, 0 .. 20) by the bilinear transform:
// y[n] = A0 x[n] + sum_k a_k x[n-k] + sum_k b_k y[n-k], row k of FiltCoeffs
// (resized to 2 x NPoles) holding a_k and b_k. Unit gain at 0 (low-pass) or at
// 0.5 (high-pass). Ripple in percent, 0 .. 29; CutoffFreq 0 .. 0.5, above 0
// for a low-pass and below 0.5 for a high-pass (else no pass band). Raises
// "CalcChebFilterCoeffs: NPoles must be even", "...: NPoles must be between 0
// and 20", "...: invalid Ripple value", "...: invalid cutoff frequency".
void CalcChebFilterCoeffs(int NPoles, bool HighPass, double CutoffFreq, double Ripple, double& A0,
                          TMatrix* FiltCoeffs);
// Applies the filter forward and then backward (zero phase), starting at the
// source's first element with zeros before it; DestVec elements LowElem ..
// HighElem (same indices as the source; not resized) receive the result.
// Beyond the source the passes run only until the filter has rung down below
// the smallest normal double (the rest is 0, or NaN once the ringing is no
// longer finite), so the work follows the source and not HighElem.
void ChebychevFilter(const TVector* SourceVec, int LowElem, int HighElem, TVector* DestVec,
                     double A0, const TMatrix* FiltCoeffs);

// ===========================================================================
// Vertex component analysis (Dud_math2_vca.cpp) and SimPLS (Dud_math2_simpls.cpp).
// Both clear AbortMathProc on entry, then poll it and advance ProcStat.

class TIntVector;

// The NumEM = p purest objects (end members) of InMat (m objects in rows, n
// variables in columns; unchanged). The data are projected onto p - 1
// principal directions of the mean-centred data (CenterData) or onto p
// singular directions (projective projection); then p times an object is
// chosen that lies farthest along a random direction orthogonal to the end
// members found so far. Directions are taken in the order of decreasing
// singular value. ProjData becomes m columns x n rows (column i: object i
// projected and mapped back into variable space), EndMembers p columns x n
// rows (column k: the column of ProjData of end member k), EMIndices p elements
// (element k: the row of InMat chosen as end member k). Draws from the
// process-wide generator (RtlRandom.h), so the caller seeds it for repeatable
// choices. False when AbortMathProc stopped it, true otherwise; null
// arguments and a NumEM below 1 or above the rows of InMat give false with
// nothing changed.
bool VertexCompAnalysis(const TMatrix* InMat, int NumEM, bool CenterData, TMatrix* EndMembers,
                        TIntVector* EMIndices, TMatrix* ProjData);

// Partial least squares regression of YMat (N objects x ny responses) on XMat
// (N x nx predictors) by de Jong's SIMPLS with A = NFact factors. X0 is XMat
// mean-centred (and divided by the column standard deviations with
// Standardize), Y0 YMat mean-centred. Outputs, sized here (columns x rows;
// column a belongs to factor a):
//   ScoreX A x N   X scores t (unit length, mutually orthogonal)
//   ScoreY A x N   Y scores u
//   LoadX  A x nx  X loadings p;  LoadY A x ny  Y loadings q
//   WgtX   A x nx  X weights r (t = X0 r);  OrthoLd A x nx  orthonormal basis v
//   VarX, VarY (A elements): the share of the total sum of squares of X0 / Y0
//     explained by each factor
//   RegCoeffs ny x (nx + 1): column j the coefficients of response j on the
//     unscaled predictors in rows 1..nx and its intercept in row nx + 1.
// Raises EDudMath2Error "number of factors too high (max=<min(N, nx)>)" (no
// function name), "near singular covariance matrix" when a decomposition
// fails, "SIMPLS: orthogonal loadings are all zero" for a degenerate factor,
// and "SimPLS: XMat and YMat must have the same number of rows". An abort
// ends the factor loop early without an exception: later factor columns stay
// 0 and the coefficients are computed from the factors stored. With more
// responses than predictors the weights come from the decomposition of the
// transposed cross-product. ProcStat advances about 1000 steps over the
// deflations (the decompositions' own steps are not counted). Null arguments
// do nothing.
void SimPLS(const TMatrix* XMat, const TMatrix* YMat, int NFact, bool Standardize, TMatrix* ScoreX,
            TMatrix* ScoreY, TMatrix* LoadX, TMatrix* LoadY, TMatrix* WgtX, TMatrix* OrthoLd,
            TVector* VarX, TVector* VarY, TMatrix* RegCoeffs);

// ===========================================================================
// Expression evaluator (Dud_math2_mathexp.cpp)

// Token codes of the expression evaluator, one byte each. The words from
// opSine to opXor are the keyword table, in this order.
// clang-format off
enum TOperator : std::uint8_t {
    opNone, opNumber, opListElem, opAdd, opSubtract, opMultiply, opDivide, opMod, opPower,
    opGT, opGE, opLT, opLE, opEQ, opNE, opOpenParanth, opClosedParanth, opMinusSign,
    opPlusSign, opSine, opCosine, opTangens, opArcSin, opArcCos, opArcTan, opAbs, opSign,
    opSqrt, opSqr, opRound, opNDInt, opNDQuant, opNDDens, opSum, opMean, opVar, opPi, opTrue,
    opFalse, opExp, opLn, opLg, opGauss, opRand, opFrac, opInt, opAnd, opNot, opOr, opXor
};
// clang-format on

// Asks the host for the value of a name: Value arrives as the integer 0; a
// handler that leaves it null declares the name undefined. TkPos is the
// 1-based position of the name in the (range-expanded) expression.
using TOnVarRequestEvent =
    std::function<void(TObject* Sender, const QString& VarName, Variant& Value, int TkPos)>;

// Evaluates a one-line arithmetic and logical expression such as
// 'sqrt(sqr(a)+sqr(b))', 'mean(x1:5)' or '(t > 20) and (t <= 30)' by a single
// operator-precedence pass over the text, without a stored compiled form.
//
// Operators from loose to tight: "+" "-"; "*" "/"; "#" (integer remainder)
// with the comparisons > >= < <= = <> and "and" "or" "xor"; signs and "not";
// "^" and the one-operand function words; the list functions "sum" "mean"
// "var" and the constants "pi" "true" "false" "gauss". Operators of one level
// group from the left (2^3^2 = 64, 1 + 7 # 3 = 2, -2^2 = -4). A "+" or "-"
// at the start, after "(", ",", a binary operator, "not", a sign or a
// one-operand function word is a sign; signs and function words take the
// operand that follows ('2^-1' = 0.5, 'sin x + 1' = sin(x) + 1). Each list
// function has its own list ('sum(mean(1,2),3)' = 4.5). 'x1:3' stands for
// 'x1,x2,x3' (and 'x3:1' too); Expression keeps the expanded text.
//
// Every name that is not a keyword is asked for through OnVarRequest at each
// occurrence, in reading order; without a handler a name is 0.
//
// Kinds of values. Numbers in the text, the functions, "/", "^" and the list
// functions give reals; "round" and "#" 64-bit integers; "sign" the integers
// -1 and 1; comparisons, "true" and "false" Booleans; a name what its handler
// answered. Operands are taken as follows:
//   - a text is read as a number (ScanFPNum: '.' or ',', exponent allowed;
//     0 when it holds none), an empty value is the integer 0, a Boolean
//     counts as 1 or 0 and a date as its serial;
//   - "+", "-", "*" and a minus sign give a 64-bit integer when both operands
//     are integers or Booleans (a real when the integer result would
//     overflow), otherwise a real;
//   - comparisons compare integers exactly and everything else as doubles;
//   - "and", "or", "xor" and "not" work bitwise on integers (both operands
//     integers) and logically otherwise, a number other than 0 being true;
//   - "round" of a value beyond the 64-bit range (or NaN) gives the rounded
//     real; overflow elsewhere gives the IEEE result (inf), never an error;
//   - "var" of one value is 0.
//
// Errors raise EDudMathExp with the component message and HelpContext():
// 101 "undefined variable \"name\"", 103 and 119 "variable stack overflow",
// 104/105 invalid argument of arcsin/arccos, 106 of the normal quantile,
// 107/108 of ln/lg, 109 of the square root, 110 "variable stack underflow",
// 111 "division by zero", 112 "modulo argument must not be zero or
// negative", 113 "non-integer power of negative number cannot be
// calculated", 114 "list stack overflow", 115 "unmatched parantheses", 116
// "empty expression", 117 "syntax error" (a malformed range, or a bound
// beyond 32 bits), 118 "operator stack overflow" (a ",", or a range of more
// than 2000 elements), 120 (a "("), 121 "operator stack underflow", 122 (any
// other operator), 123 "syntax error" (not exactly one value at the end).
class TMathExpression : public TComponent {
    Q_OBJECT
public:
    // Capacity of each of the three stacks (operators, values, list elements).
    static constexpr int MaxStackDepth = 2000;

    explicit TMathExpression(QObject* AOwner = nullptr);
    ~TMathExpression() override;

    // The setter stores the text without leading and trailing blanks.
    QString Expression() const { return FExpression; }
    void SetExpression(const QString& value);

    TOnVarRequestEvent OnVarRequest;

    // The value of Expression; see the class comment for kinds and errors.
    Variant Evaluate();

private:
    struct TStacks;
    [[noreturn]] void RaiseError(int code, const QString& text) const;
    void ExpandRanges();
    TOperator NextToken(int& pos, TOperator previous, Variant& value);
    void PushValue(const Variant& value, int overflowCode);
    void PushOperator(TOperator op, int overflowCode);
    void ReduceTop();
    void ReduceUnary(TOperator op);
    void ReduceBinary(TOperator op);
    void ReduceList(TOperator op);

    QString FExpression;
    std::unique_ptr<TStacks> FStacks; // allocated once, with the object
    int FOpStackPoi = 0;
    int FVarStackPoi = 0;
    int FListStackPoi = 0;
};

// ===========================================================================
// Boolean text search (Dud_math2_strsearch.cpp)

// Tells whether InString satisfies a search expression of terms joined by
// "+" (and), "," (or) and "~" (not), with parentheses: '(red,blue)+~green'.
// The expression is rewritten for the evaluator ('(V_red or V_blue) and  not
// V_green') whenever SearchExpression or IgnoreCase changes; each term is a
// variable that MexVarRequestHandler answers by a substring search. Terms
// may hold ASCII letters, digits, '_', umlauts and the degree sign. With
// IgnoreCase (the default) both texts are lower-cased by QString::toLower().
class TStringSearch : public TMathExpression {
    Q_OBJECT
public:
    explicit TStringSearch(QObject* AOwner = nullptr);
    ~TStringSearch() override;

    QString InString() const { return FInString; }
    void SetInString(const QString& value) { FInString = value; }
    bool IgnoreCase() const { return FIgnoreCase; }
    void SetIgnoreCase(bool value);
    QString SearchExpression() const { return FSearchExp; }
    void SetSearchExpression(const QString& value);

    // Found items of the last search, in the order of the terms in the
    // expression (every occurrence of a found term, "~" terms included):
    // 1-based position in InString and length; -1 outside 1..NumFoundItems.
    int NumFoundItems() const { return static_cast<int>(FPositions.size() / 2); }
    int FoundItemsPos(int ix) const;
    int FoundItemsLength(int ix) const;

    // True when InString satisfies the expression (true without one). Every
    // term is looked up (no short cut). A malformed expression raises
    // EDudMath2Error "invalid search expression".
    bool DoSearch();

    // Answers a term variable "V_term": true when term occurs in InString,
    // recording its first position and length. A name without the "V_"
    // prefix or without a term (a piece of a term that the evaluator split)
    // is undefined.
    void MexVarRequestHandler(TObject* Sender, const QString& VarName, Variant& Value, int TkPos);

private:
    void PrepareSearchExp();

    QString FInString;
    bool FIgnoreCase = true;
    TIntArray FPositions;
    QString FSearchExp;
    QString FInternSE;
};

// ===========================================================================
// Text extractor (Dud_math2_extractor.cpp)

class TAssocArray;

// Type hint passed with each emitted value (the value itself is not converted).
enum TEmitType {
    etDefault,
    etDouble,
    etInteger,
    etBoolean,
    etString,
    etDatetime,
    etUser1,
    etUser2
};

using TOnEmitEvent = std::function<void(TObject* Sender, const QString& VarName, Variant& Value,
                                        TEmitType TypeOfVar)>;

// Pulls values out of SourceString under a script of commands, one per line
// (or ended by ';'), run strictly in order: pos(n), inc(n), find(n,'text'),
// copy(n,name), copyuntil('delimiter',name), scandatetime('format',name),
// assign(name=value), calc(name=expression), emit(label=expression:type),
// strcomp(name=variable,'text'), makelc(variable), makeuc(variable),
// exiton(variable); "#" starts a comment. A reading position (1-based) moves
// through the source; variables (names without regard to case) live for one
// run; "calc" and "emit" evaluate with a TMathExpression whose names are the
// variables (a missing or empty variable is undefined there). A number
// variable compares with "strcomp" by its text form; "exiton" stops only on
// the Boolean true.
//
// Errors raise EDudMath2Error with the component message (E1..E9 of the
// script checks); the evaluator's EDudMathExp passes unchanged. An error
// ends Execute, leaving the variables and the position as they were then.
// When DebugFileName is set, every step appends a line to that trace file.
class TExtractor : public TComponent {
    Q_OBJECT
public:
    explicit TExtractor(QObject* AOwner = nullptr);
    ~TExtractor() override;

    QString SourceString() const { return FSource; }
    void SetSourceString(const QString& value) { FSource = value; }
    // Setting splits the script into its commands.
    QString ExtractionCommands() const { return FCmds; }
    void SetExtractionCommands(const QString& value);
    QString DebugFileName() const { return FDebugFName; }
    void SetDebugFileName(const QString& value) { FDebugFName = value; }

    TOnEmitEvent OnEmit;

    // Runs the script over SourceString from position 1 with no variables:
    // true when it ran to the end, false when "exiton" stopped it.
    bool Execute();

    // The evaluators' variable handler: the variable's value, null when it is
    // missing or an empty text.
    void VarRequestHandler(TObject* Sender, const QString& VarName, Variant& Value, int TkPos);

private:
    void RunCommand(const QString& command);
    void Trace(const QString& line) const;
    void TraceVariables(const QString& caption) const;
    [[noreturn]] void Raise(const QString& text) const;
    Variant EvaluateExpression(const QString& expression);

    QString FSource;
    int FInstPoi = 0;
    QStringList FCommandList;
    QString FCmds;
    int FSPos = 0;
    QString FDebugFName;
    std::unique_ptr<TAssocArray> FVars;
    // The evaluator of "calc" and "emit", made once: its stacks are large.
    std::unique_ptr<TMathExpression> FEvaluator;
    bool FStop = false;
};
