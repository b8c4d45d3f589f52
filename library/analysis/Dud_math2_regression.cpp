// Linear regression on the singular value decomposition: the solution from a
// decomposition, multiple linear regression, the pseudo-inverse, the
// Mahalanobis distance and ridge regression.

#include "Dud_math2.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Singular values below this fraction of the largest are dropped by MultiLinReg.
constexpr double NearSingularRatio = 1e-14;
// Relative threshold of the automatic pseudo-inverse cut-off.
constexpr double PInvEpsilon = 1.2e-16;

// The cells of a matrix as one column-major block (column c, row r at
// (c - 1) * rows + r - 1).
std::vector<double> CellsOf(const TMatrix& M) {
    const int nc = M.NrOfColumns(), nr = M.NrOfRows();
    std::vector<double> cells(static_cast<std::size_t>(nc) * static_cast<std::size_t>(nr));
    std::size_t k = 0;
    for (int c = 1; c <= nc; ++c)
        for (int r = 1; r <= nr; ++r)
            cells[k++] = M.GetVal(c, r);
    return cells;
}

// Elements 1..n of a vector (0 beyond its end).
std::vector<double> ElemsOf(const TVector& v, int n) {
    std::vector<double> e(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 1; i <= n; ++i)
        e[static_cast<std::size_t>(i) - 1] = v.GetVal(i);
    return e;
}

// The work matrix of the ridge regressions: InData standardized by columns,
// extended by n rows of sqrt(Lambda) on the diagonal; and the work target,
// InVec's first m elements followed by n zeros.
void RidgeSystem(const TMatrix& InData, const TVector& InVec, double Lambda, TMatrix& Work,
                 TVector& Target, TVector* Means, TVector* StdDevs) {
    const int n = InData.NrOfColumns(), m = InData.NrOfRows();
    Work.Clone(&InData);
    Work.StandardizeColumns(Means, StdDevs);
    Work.Resize(n, m + n);
    const double root = std::sqrt(Lambda);
    for (int c = 1; c <= n; ++c)
        Work.SetVal(c, m + c, root);
    Target.Resize(m + n);
    Target.Fill(0);
    for (int i = 1; i <= m; ++i)
        Target.SetVal(i, InVec.GetVal(i));
}

void CheckLambda(double Lambda, const char* Name) {
    if (!(Lambda >= 0))
        throw EDudMath2Error(QString::fromLatin1(Name) + ": Lambda must not be negative");
}

} // namespace

bool SingValEquSolve(const TMatrix* MatU, const TMatrix* MatV, const TVector* VecW,
                     const TVector* VecB, TVector* VecX, TVector* VecDev) {
    if (!MatU || !MatV || !VecW || !VecB || !VecX)
        return false;
    const int m = MatU->NrOfRows(), n = MatU->NrOfColumns();
    const std::vector<double> u = CellsOf(*MatU);
    const std::vector<double> b = ElemsOf(*VecB, m);
    const std::vector<double> w = ElemsOf(*VecW, n);
    auto U = [&](int r, int c) {
        return u[static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(m) +
                 static_cast<std::size_t>(r - 1)];
    };
    std::vector<double> t(static_cast<std::size_t>(n));
    for (int j = 1; j <= n; ++j) {
        const double wj = w[static_cast<std::size_t>(j) - 1];
        if (wj == 0)
            continue;
        double s = 0;
        for (int i = 1; i <= m; ++i)
            s += U(i, j) * b[static_cast<std::size_t>(i) - 1];
        t[static_cast<std::size_t>(j) - 1] = s / wj;
    }
    for (int i = 1; i <= n; ++i) {
        double s = 0;
        for (int j = 1; j <= n; ++j)
            s += MatV->GetVal(j, i) * t[static_cast<std::size_t>(j) - 1];
        VecX->SetVal(i, s);
    }
    if (VecDev) {
        for (int j = 1; j <= n; ++j) {
            const double wj = w[static_cast<std::size_t>(j) - 1];
            t[static_cast<std::size_t>(j) - 1] = wj != 0 ? 1 / (wj * wj) : 0.0;
        }
        for (int i = 1; i <= n; ++i) {
            double s = 0;
            for (int j = 1; j <= n; ++j) {
                const double v = MatV->GetVal(j, i);
                s += v * v * t[static_cast<std::size_t>(j) - 1];
            }
            VecDev->SetVal(i, std::sqrt(s));
        }
    }
    return true;
}

bool MultiLinReg(TMatrix* InData, const TVector* InVec, TVector* Coeffs, TVector* DeltaCoeffs,
                 bool& NearSingular) {
    NearSingular = false;
    if (!InData || !InVec || !Coeffs || InData->NrOfColumns() < 1)
        return false;
    const int n = InData->NrOfColumns();
    TMatrix V;
    TVector W;
    V.Resize(n, n);
    W.Resize(n);
    if (!SingValDecomp(InData, &V, &W))
        return false;
    double wmax = 0;
    for (int j = 1; j <= n; ++j)
        wmax = MaxOfTwo(W.GetVal(j), wmax);
    for (int j = 1; j <= n; ++j)
        if (W.GetVal(j) < NearSingularRatio * wmax) {
            W.SetVal(j, 0);
            NearSingular = true;
        }
    return SingValEquSolve(InData, &V, &W, InVec, Coeffs, DeltaCoeffs);
}

bool PseudoInverse(const TMatrix* InMat, TMatrix* PInv, double Thresh) {
    if (!InMat || !PInv)
        return false;
    const int m = InMat->NrOfRows(), n = InMat->NrOfColumns();
    if (m < n) {
        // The decomposition needs at least as many rows as columns:
        // pinv(A) = transposed pinv(transposed A).
        TMatrix t;
        t.Clone(InMat);
        t.Transpose();
        const bool ok = PseudoInverse(&t, PInv, Thresh);
        PInv->Transpose();
        return ok;
    }
    TMatrix U, V;
    TVector W;
    U.Clone(InMat);
    V.Resize(n, n);
    W.Resize(n);
    PInv->Resize(m, n);
    const bool ok = SingValDecomp(&U, &V, &W);
    if (ok) {
        if (Thresh == 0) {
            double wmax = 0;
            for (int j = 1; j <= n; ++j)
                wmax = MaxOfTwo(W.GetVal(j), wmax);
            Thresh = std::max(n, m) * wmax * PInvEpsilon;
        }
        for (int j = 1; j <= n; ++j) {
            const double wj = W.GetVal(j);
            const bool keep = std::fabs(wj) > Thresh;
            for (int i = 1; i <= n; ++i)
                V.SetVal(j, i, keep ? V.GetVal(j, i) / wj : 0.0);
        }
    }
    // V x diag(1/w) x transposed U, n rows and m columns.
    V.MultiplyTransposed(&U, PInv);
    return ok;
}

double MahalanobisDistance(const TVector* Vec1, const TVector* Vec2, const TMatrix* InvCovMat) {
    if (!Vec1 || !Vec2 || !InvCovMat)
        return 0;
    const int n = Vec1->NrOfElem();
    if (Vec2->NrOfElem() != n)
        throw EDudVectorError("MahalanobisDistance: dimensions of vectors do not match");
    if (InvCovMat->NrOfColumns() != InvCovMat->NrOfRows())
        throw EDudVectorError("MahalanobisDistance: inverse covariance matrix is not quadratric");
    if (InvCovMat->NrOfColumns() != n)
        throw EDudVectorError(
            "MahalanobisDistance: dimension of vectors and inverse covariance matrix do not match");
    std::vector<double> d(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i)
        d[static_cast<std::size_t>(i) - 1] = Vec1->GetVal(i) - Vec2->GetVal(i);
    double q = 0;
    for (int i = 1; i <= n; ++i) {
        double row = 0;
        for (int j = 1; j <= n; ++j)
            row += InvCovMat->GetVal(j, i) * d[static_cast<std::size_t>(j) - 1];
        q += d[static_cast<std::size_t>(i) - 1] * row;
    }
    if (q < 0)
        throw EDudVectorError("MahalanobisDistance: the inverse covariance matrix must be "
                              "symmetric and positive definite");
    return std::sqrt(q);
}

bool RidgeRegStd(const TMatrix* InData, const TVector* InVec, double Lambda, TVector* Coeffs,
                 TVector* DeltaCoeffs, TVector* Means, TVector* StdDevs, bool& NearSingular) {
    CheckLambda(Lambda, "RidgeRegStd");
    if (!InData || !InVec || !Coeffs || !DeltaCoeffs || !Means || !StdDevs)
        return false;
    const int n = InData->NrOfColumns();
    Coeffs->Resize(n + 1);
    DeltaCoeffs->Resize(n);
    Means->Resize(n);
    StdDevs->Resize(n);
    TMatrix work;
    TVector target;
    RidgeSystem(*InData, *InVec, Lambda, work, target, Means, StdDevs);
    const double ybar = InVec->Sum(0, 0) / InVec->NrOfElem();
    const bool ok = MultiLinReg(&work, &target, Coeffs, DeltaCoeffs, NearSingular);
    Coeffs->SetVal(n + 1, ybar);
    return ok;
}

bool RidgeReg(const TMatrix* InData, const TVector* InVec, double Lambda, TVector* Coeffs,
              TVector* DeltaCoeffs, bool& NearSingular) {
    CheckLambda(Lambda, "RidgeReg");
    if (!InData || !InVec || !Coeffs || !DeltaCoeffs)
        return false;
    const int n = InData->NrOfColumns(), m = InData->NrOfRows();
    Coeffs->Resize(n + 1);
    DeltaCoeffs->Resize(n + 1);
    TMatrix work;
    TVector target, means, stdDevs;
    means.Resize(n);
    stdDevs.Resize(n);
    RidgeSystem(*InData, *InVec, Lambda, work, target, &means, &stdDevs);
    const bool ok = MultiLinReg(&work, &target, Coeffs, DeltaCoeffs, NearSingular);
    double ybar = 0;
    for (int i = 1; i <= m; ++i)
        ybar += target.GetVal(i);
    ybar = m > 0 ? ybar / m : 0.0;
    double intercept = ybar;
    for (int i = 1; i <= n; ++i) {
        // A constant column (deviation 0) was only centred: its coefficient
        // stays as the regression gave it.
        const double sd = stdDevs.GetVal(i);
        const double k = sd != 0 ? Coeffs->GetVal(i) / sd : Coeffs->GetVal(i);
        Coeffs->SetVal(i, k);
        intercept -= k * means.GetVal(i);
    }
    Coeffs->SetVal(n + 1, intercept);
    return ok;
}
