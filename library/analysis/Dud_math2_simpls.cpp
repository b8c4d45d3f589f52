// SimPLS: partial least squares regression of several responses on several
// predictors by de Jong's SIMPLS algorithm.
//
// Reference: S. de Jong, "SIMPLS: an alternative approach to partial least
// squares regression", Chemometrics and Intelligent Laboratory Systems 18
// (1993) 251-263.

#include "Dud_math2.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Deflation progress: about this many steps over all factors.
constexpr long long DeflationSteps = 1000;

// A dense column-major block of doubles, indices from 0.
struct TBlock {
    int Rows = 0;
    int Cols = 0;
    std::vector<double> Cells;

    TBlock(int rows, int cols)
        : Rows(rows), Cols(cols),
          Cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0.0) {}
    double& operator()(int r, int c) {
        return Cells[static_cast<std::size_t>(c) * static_cast<std::size_t>(Rows) +
                     static_cast<std::size_t>(r)];
    }
    double operator()(int r, int c) const {
        return Cells[static_cast<std::size_t>(c) * static_cast<std::size_t>(Rows) +
                     static_cast<std::size_t>(r)];
    }
    double* Column(int c) {
        return Cells.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(Rows);
    }
    const double* Column(int c) const {
        return Cells.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(Rows);
    }
};

TBlock BlockOf(const TMatrix& M) {
    TBlock b(M.NrOfRows(), M.NrOfColumns());
    for (int c = 0; c < b.Cols; ++c)
        for (int r = 0; r < b.Rows; ++r)
            b(r, c) = M.GetVal(c + 1, r + 1);
    return b;
}

double Dot(const double* a, const double* b, int n) {
    double s = 0;
    for (int i = 0; i < n; ++i)
        s += a[i] * b[i];
    return s;
}

// The 1-based index of the largest of W's first n values (the first of equal
// largest ones); 1 when none is above 0.
int LargestValueIndex(const TVector& W, int n) {
    int best = 1;
    double largest = 0;
    for (int k = 1; k <= n; ++k)
        if (W.GetVal(k) > largest) {
            largest = W.GetVal(k);
            best = k;
        }
    return best;
}

// r := the left singular vector of S (nx x ny) belonging to its largest
// singular value. The decomposition needs at least as many rows as columns,
// so with more responses than predictors S transposed is decomposed and r is
// the column of its V. The decomposition's progress steps are not counted.
// False when the decomposition fails.
bool LeadingWeight(const TBlock& S, std::vector<double>& r) {
    const int nx = S.Rows, ny = S.Cols;
    std::fill(r.begin(), r.end(), 0.0);
    if (nx == 0 || ny == 0)
        return true;
    const bool transposed = ny > nx;
    const int rows = transposed ? ny : nx, cols = transposed ? nx : ny;
    TMatrix A, V;
    TVector W;
    A.Resize(cols, rows);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            if (transposed)
                A.SetVal(i + 1, j + 1, S(i, j));
            else
                A.SetVal(j + 1, i + 1, S(i, j));
        }
    V.Resize(cols, cols);
    W.Resize(cols);
    const double saved = ProcStat.load();
    const bool ok = SingValDecomp(&A, &V, &W);
    ProcStat.store(saved);
    if (!ok)
        return false;
    const int k = LargestValueIndex(W, cols);
    const TMatrix& source = transposed ? V : A;
    for (int i = 0; i < nx; ++i)
        r[static_cast<std::size_t>(i)] = source.GetVal(k, i + 1);
    return true;
}

// Writes the first Cols columns of a block into M (resized to Cols x Rows).
void StoreBlock(const TBlock& b, TMatrix* M) {
    M->ResizeAndClear(b.Cols, b.Rows);
    for (int c = 0; c < b.Cols; ++c)
        for (int r = 0; r < b.Rows; ++r)
            M->SetVal(c + 1, r + 1, b(r, c));
}

void StoreVector(const std::vector<double>& v, TVector* V) {
    if (!v.empty())
        V->Resize(static_cast<int>(v.size()));
    V->Fill(0.0);
    for (std::size_t i = 0; i < v.size(); ++i)
        V->SetVal(static_cast<int>(i) + 1, v[i]);
}

double SumOfSquares(const TBlock& b) {
    return Dot(b.Cells.data(), b.Cells.data(), static_cast<int>(b.Cells.size()));
}

} // namespace

void SimPLS(const TMatrix* XMat, const TMatrix* YMat, int NFact, bool Standardize, TMatrix* ScoreX,
            TMatrix* ScoreY, TMatrix* LoadX, TMatrix* LoadY, TMatrix* WgtX, TMatrix* OrthoLd,
            TVector* VarX, TVector* VarY, TMatrix* RegCoeffs) {
    if (!XMat || !YMat || !ScoreX || !ScoreY || !LoadX || !LoadY || !WgtX || !OrthoLd || !VarX ||
        !VarY || !RegCoeffs)
        return;
    AbortMathProc = false;
    const int N = XMat->NrOfRows(), nx = XMat->NrOfColumns(), ny = YMat->NrOfColumns();
    const int M = std::min(N, nx);
    if (NFact > M)
        throw EDudMath2Error(QStringLiteral("number of factors too high (max=%1)").arg(M));
    if (YMat->NrOfRows() != N)
        throw EDudMath2Error(
            QStringLiteral("SimPLS: XMat and YMat must have the same number of rows"));
    const int A = std::max(NFact, 0);

    // Scaled data. Centring comes first so that a constant predictor, which
    // standardizing leaves alone, is centred as well.
    TMatrix XScaled, YScaled;
    TVector xMeans, xStdDevs, yMeans;
    XScaled.Clone(XMat);
    XScaled.MeanCenterColumns(&xMeans);
    if (Standardize) {
        xStdDevs.Resize(std::max(nx, 1));
        XScaled.StandardizeColumns(nullptr, &xStdDevs);
    }
    YScaled.Clone(YMat);
    YScaled.MeanCenterColumns(&yMeans);
    const TBlock X0 = BlockOf(XScaled), Y0 = BlockOf(YScaled);

    // S := X0' Y0.
    TBlock S(nx, ny);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            S(i, j) = Dot(X0.Column(i), Y0.Column(j), N);

    TBlock T(N, A), U(N, A), P(nx, A), Q(ny, A), R(nx, A), V(nx, A);
    std::vector<double> varX(static_cast<std::size_t>(A)), varY(static_cast<std::size_t>(A));
    std::vector<double> r(static_cast<std::size_t>(nx)), q(static_cast<std::size_t>(ny)),
        t(static_cast<std::size_t>(N)), u(static_cast<std::size_t>(N)),
        p(static_cast<std::size_t>(nx)), v(static_cast<std::size_t>(nx)),
        vS(static_cast<std::size_t>(ny));
    const long long deflationRows = static_cast<long long>(A) * nx;
    const long long rowsPerStep = std::max(1LL, deflationRows / DeflationSteps);
    long long rowsDone = 0;

    for (int a = 0; a < A; ++a) {
        if (AbortMathProc.load())
            break;
        if (!LeadingWeight(S, r)) {
            // A decomposition stopped by an abort ends the loop like any abort.
            if (AbortMathProc.load())
                break;
            throw EDudMath2Error(QStringLiteral("near singular covariance matrix"));
        }
        for (int j = 0; j < ny; ++j)
            q[std::size_t(j)] = Dot(S.Column(j), r.data(), nx);
        for (int o = 0; o < N; ++o) {
            double s = 0;
            for (int i = 0; i < nx; ++i)
                s += X0(o, i) * r[std::size_t(i)];
            t[std::size_t(o)] = s;
        }
        // A zero score (all-constant predictors) leaves t, r and q unscaled;
        // its zero loading then raises below instead of spreading NaN.
        const double normt = std::sqrt(Dot(t.data(), t.data(), N));
        if (normt > 0) {
            for (double& x : t)
                x /= normt;
            for (double& x : r)
                x /= normt;
            for (double& x : q)
                x /= normt;
        }
        for (int i = 0; i < nx; ++i)
            p[std::size_t(i)] = Dot(X0.Column(i), t.data(), N);
        for (int o = 0; o < N; ++o) {
            double s = 0;
            for (int j = 0; j < ny; ++j)
                s += Y0(o, j) * q[std::size_t(j)];
            u[std::size_t(o)] = s;
        }
        v = p;
        for (int j = 0; j < a; ++j) {
            const double* Vj = V.Column(j);
            const double* Tj = T.Column(j);
            const double cv = Dot(Vj, v.data(), nx);
            for (int i = 0; i < nx; ++i)
                v[std::size_t(i)] -= Vj[i] * cv;
            const double cu = Dot(Tj, u.data(), N);
            for (int o = 0; o < N; ++o)
                u[std::size_t(o)] -= Tj[o] * cu;
        }
        const double normv = std::sqrt(Dot(v.data(), v.data(), nx));
        if (normv == 0)
            throw EDudMath2Error(QStringLiteral("SIMPLS: orthogonal loadings are all zero"));
        for (double& x : v)
            x /= normv;

        // S := S - v (v' S), a row at a time.
        for (int j = 0; j < ny; ++j)
            vS[std::size_t(j)] = Dot(v.data(), S.Column(j), nx);
        for (int i = 0; i < nx; ++i) {
            if (AbortMathProc.load())
                break;
            for (int j = 0; j < ny; ++j)
                S(i, j) -= v[std::size_t(i)] * vS[std::size_t(j)];
            if (++rowsDone % rowsPerStep == 0)
                AdvanceProcStat();
        }

        std::copy(r.begin(), r.end(), R.Column(a));
        std::copy(u.begin(), u.end(), U.Column(a));
        std::copy(q.begin(), q.end(), Q.Column(a));
        std::copy(t.begin(), t.end(), T.Column(a));
        std::copy(p.begin(), p.end(), P.Column(a));
        std::copy(v.begin(), v.end(), V.Column(a));
        varX[std::size_t(a)] = Dot(p.data(), p.data(), nx);
        varY[std::size_t(a)] = Dot(q.data(), q.data(), ny);
    }

    const double ssx = SumOfSquares(X0), ssy = SumOfSquares(Y0);
    for (double& x : varX)
        if (ssx != 0)
            x /= ssx;
    for (double& x : varY)
        if (ssy != 0)
            x /= ssy;

    StoreBlock(T, ScoreX);
    StoreBlock(U, ScoreY);
    StoreBlock(P, LoadX);
    StoreBlock(Q, LoadY);
    StoreBlock(R, WgtX);
    StoreBlock(V, OrthoLd);
    StoreVector(varX, VarX);
    StoreVector(varY, VarY);

    // B = R Q' on the scaled predictors, then back to the data's scale.
    TBlock B(nx + 1, ny);
    for (int j = 0; j < ny; ++j) {
        double intercept = yMeans.GetVal(j + 1);
        for (int i = 0; i < nx; ++i) {
            double b = 0;
            for (int a = 0; a < A; ++a)
                b += R(i, a) * Q(j, a);
            if (Standardize && xStdDevs.GetVal(i + 1) != 0)
                b /= xStdDevs.GetVal(i + 1);
            B(i, j) = b;
            intercept -= b * xMeans.GetVal(i + 1);
        }
        B(nx, j) = intercept;
    }
    StoreBlock(B, RegCoeffs);
}
