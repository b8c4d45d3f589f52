// Vertex component analysis: the purest objects (end members) of a data set
// whose objects are mixtures of a few pure ones.
//
// Reference: J. M. P. Nascimento and J. M. Bioucas Dias, "Vertex component
// analysis: a fast algorithm to unmix hyperspectral data", IEEE Transactions
// on Geoscience and Remote Sensing 43 (2005) 898-910.

#include "Dud_math2.h"

#include "RtlRandom.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

namespace {

// The k leading principal directions of the symmetric K (n x n): the columns
// of its decomposition's U in the order of decreasing singular value (equal
// values keep their order), as k columns of n values; directions beyond n are
// zero. False when an abort stopped the decomposition.
bool LeadingDirections(const TMatrix& K, int k, std::vector<std::vector<double>>& Dirs) {
    const int n = K.NrOfColumns();
    Dirs.assign(static_cast<std::size_t>(k), std::vector<double>(static_cast<std::size_t>(n), 0.0));
    if (n == 0)
        return true;
    TMatrix U, V;
    TVector W;
    U.Clone(&K);
    V.Resize(n, n);
    W.Resize(n);
    // A decomposition that did not converge still yields its directions; only
    // an abort ends the analysis.
    if (!SingValDecomp(&U, &V, &W) && AbortMathProc.load())
        return false;
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(),
                     [&W](int a, int b) { return W.GetVal(a) > W.GetVal(b); });
    for (int j = 0; j < std::min(k, n); ++j)
        for (int i = 0; i < n; ++i)
            Dirs[std::size_t(j)][std::size_t(i)] = U.GetVal(order[std::size_t(j)], i + 1);
    return true;
}

} // namespace

bool VertexCompAnalysis(const TMatrix* InMat, int NumEM, bool CenterData, TMatrix* EndMembers,
                        TIntVector* EMIndices, TMatrix* ProjData) {
    if (!InMat || !EndMembers || !EMIndices || !ProjData)
        return false;
    // Each end member is a distinct object (row): from 1 up to all of them.
    if (NumEM < 1 || NumEM > InMat->NrOfRows())
        return false;
    AbortMathProc = false;
    AdvanceProcStat();
    const int m = InMat->NrOfRows(), n = InMat->NrOfColumns();
    const int p = std::max(NumEM, 0);
    ProjData->ResizeAndClear(m, n);

    TMatrix R;
    R.Clone(InMat);
    std::vector<double> rbar(static_cast<std::size_t>(n), 0.0);
    if (CenterData) {
        TVector means;
        R.MeanCenterColumns(&means);
        for (int c = 0; c < n; ++c)
            rbar[std::size_t(c)] = means.GetVal(c + 1);
    }
    TMatrix K;
    if (!R.Square(&K, m))
        return false;
    AdvanceProcStat();
    if (AbortMathProc.load())
        return false;

    // y: p rows (index k) x m objects (index i), the coordinates the end
    // members are chosen in: the data's coordinates along the leading
    // directions (p - 1 of them for centred data, p otherwise), mapped back
    // into variable space as ProjData.
    const int dims = CenterData ? std::max(p - 1, 0) : p;
    std::vector<std::vector<double>> dirs;
    if (!LeadingDirections(K, dims, dirs))
        return false;
    AdvanceProcStat();
    if (AbortMathProc.load())
        return false;
    std::vector<std::vector<double>> y(static_cast<std::size_t>(p),
                                       std::vector<double>(static_cast<std::size_t>(m), 0.0));
    for (int k = 0; k < dims; ++k)
        for (int i = 0; i < m; ++i) {
            double s = 0;
            for (int c = 0; c < n; ++c)
                s += dirs[std::size_t(k)][std::size_t(c)] * R.GetVal(c + 1, i + 1);
            y[std::size_t(k)][std::size_t(i)] = s;
        }
    AdvanceProcStat(p);
    if (AbortMathProc.load())
        return false;
    for (int i = 0; i < m; ++i)
        for (int c = 0; c < n; ++c) {
            double s = rbar[std::size_t(c)];
            for (int k = 0; k < dims; ++k)
                s += dirs[std::size_t(k)][std::size_t(c)] * y[std::size_t(k)][std::size_t(i)];
            ProjData->SetVal(i + 1, c + 1, s);
        }
    AdvanceProcStat(p);
    if (AbortMathProc.load())
        return false;

    if (CenterData) {
        // The last row: the largest length of the projected objects.
        double longest = 0;
        for (int i = 0; i < m; ++i) {
            double s = 0;
            for (int k = 0; k < dims; ++k)
                s += y[std::size_t(k)][std::size_t(i)] * y[std::size_t(k)][std::size_t(i)];
            longest = std::max(longest, std::sqrt(s));
        }
        if (p > 0)
            std::fill(y[std::size_t(p - 1)].begin(), y[std::size_t(p - 1)].end(), longest);
    } else {
        // Projective scaling: each object divided by its product with the mean.
        std::vector<double> mean(static_cast<std::size_t>(p), 0.0);
        for (int k = 0; k < p; ++k) {
            for (int i = 0; i < m; ++i)
                mean[std::size_t(k)] += y[std::size_t(k)][std::size_t(i)];
            if (m > 0)
                mean[std::size_t(k)] /= m;
        }
        for (int i = 0; i < m; ++i) {
            double s = 0;
            for (int k = 0; k < p; ++k)
                s += y[std::size_t(k)][std::size_t(i)] * mean[std::size_t(k)];
            if (s != 0)
                for (int k = 0; k < p; ++k)
                    y[std::size_t(k)][std::size_t(i)] /= s;
        }
    }

    // Selection: A holds the end members found (column k: end member k of y),
    // starting from the unit vector of the last coordinate.
    TMatrix A, APinv, Proj;
    A.ResizeAndClear(p, p);
    A.SetVal(1, p, 1.0);
    std::vector<int> chosen(static_cast<std::size_t>(p), 0);
    std::vector<double> w(static_cast<std::size_t>(p)), f(static_cast<std::size_t>(p));
    for (int k = 0; k < p; ++k) {
        for (double& x : w)
            x = Random();
        // f := (I - A A+) w, of unit length.
        PseudoInverse(&A, &APinv, 0);
        A.Multiply(&APinv, &Proj);
        double norm = 0;
        for (int j = 0; j < p; ++j) {
            double s = w[std::size_t(j)];
            for (int l = 0; l < p; ++l)
                s -= Proj.GetVal(l + 1, j + 1) * w[std::size_t(l)];
            f[std::size_t(j)] = s;
            norm += s * s;
        }
        norm = std::sqrt(norm);
        for (double& x : f)
            x /= norm;
        int best = 0;
        double largest = -1;
        for (int i = 0; i < m; ++i) {
            double s = 0;
            for (int j = 0; j < p; ++j)
                s += y[std::size_t(j)][std::size_t(i)] * f[std::size_t(j)];
            if (std::fabs(s) > largest) {
                largest = std::fabs(s);
                best = i;
            }
        }
        chosen[std::size_t(k)] = m > 0 ? best + 1 : 0;
        for (int j = 0; j < p; ++j)
            A.SetVal(k + 1, j + 1, m > 0 ? y[std::size_t(j)][std::size_t(best)] : 0.0);
        AdvanceProcStat();
    }

    EndMembers->ResizeAndClear(p, n);
    if (p > 0)
        EMIndices->Resize(p);
    for (int k = 0; k < p; ++k) {
        EMIndices->SetVal(k + 1, chosen[std::size_t(k)]);
        for (int c = 1; c <= n; ++c)
            EndMembers->SetVal(k + 1, c, ProjData->GetVal(chosen[std::size_t(k)], c));
    }
    return true;
}
