// Agglomerative clustering: the distance matrix of the rows, n - 1 merges of
// the closest pair with the Lance-Williams update of the chosen method, and
// the drawing positions of the dendrogram.

#include "Dud_math2.h"
#include "Dud_math2_detail.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cstddef>
#include <vector>

const QString ClusterMethodID[cmUpgma + 1] = {
    QStringLiteral("single linkage"),    QStringLiteral("complete linkage"),
    QStringLiteral("Ward's method"),     QStringLiteral("average linkage"),
    QStringLiteral("flexible strategy"), QStringLiteral("unweighted pair group")};

namespace {

using dud_math2_detail::Sz;

// The distance of the merged cluster (t with u) to cluster i.
double LanceWilliams(TClusterMethod Method, double Alpha, double dti, double dui, double dtu,
                     double nt, double nu, double ni) {
    switch (Method) {
    case cmSingleLink:
        return std::min(dti, dui);
    case cmCompleteLink:
        return std::max(dti, dui);
    case cmWard:
        return ((nt + ni) * dti + (nu + ni) * dui - ni * dtu) / (nt + nu + ni);
    case cmAvgLink:
        return (dti + dui) / 2;
    case cmFlexLink:
        return Alpha * (dti + dui) + (1 - 2 * Alpha) * dtu;
    case cmUpgma:
        return (nt * dti + nu * dui) / (nt + nu);
    }
    return 0;
}

// The merge list as the algorithm builds it: row h (from 1) holds the two
// merged clusters and the new one.
struct TMerge {
    int First, Second, New;
};

// The leaves in drawing order (n entries): the root's children in the order
// (first, second), every deeper node's in the order (second, first).
std::vector<int> LeafOrder(int n, const std::vector<TMerge>& merges) {
    std::vector<int> L(Sz(n) + 1, 0); // 1-based
    L[1] = merges[Sz(n) - 1].First;
    L[2] = merges[Sz(n) - 1].Second;
    for (bool expanded = true; expanded;) {
        expanded = false;
        for (int e = 1; e <= n - 1; ++e) {
            const int node = L[Sz(e)];
            if (node <= n)
                continue;
            std::copy_backward(L.begin() + e + 1, L.end() - 1, L.end());
            L[Sz(e)] = merges[Sz(node - n)].Second;
            L[Sz(e) + 1] = merges[Sz(node - n)].First;
            expanded = true;
        }
    }
    return L;
}

} // namespace

int AgglomClustering(TObject* Sender, TMatrix* InMat, TDistMode DistMode,
                     TClusterMethod ClustMethod, double Alpha, TIntMatrix* Dendrogram,
                     TVector* Heights, TVector* Positions, const TFeedbackProc& FeedBack,
                     const TOnCalcDistanceEvent& OnCalcDist) {
    if (FeedBack)
        FeedBack(Sender, ProcStat, 0);
    if (!InMat || !Dendrogram || !Heights || !Positions)
        return 0;
    if (!(Alpha >= 0.5))
        Alpha = 0.5;
    else if (Alpha > 1)
        Alpha = 1;
    const int n = InMat->NrOfRows();
    const std::size_t stride = Sz(std::max(n, 0));

    // D, symmetric with a zero diagonal, row-major.
    std::vector<double> D(stride * stride, 0.0);
    {
        // InMat's own distance handler is back when the block ends, also on an exception.
        const QScopedValueRollback<TOnCalcDistanceEvent> handler(InMat->OnCalcDistance, OnCalcDist);
        for (int i = 1; i < n; ++i)
            for (int j = i + 1; j <= n; ++j) {
                const double d = InMat->DistanceOfObjects(DistMode, i, j);
                D[Sz(i - 1) * stride + Sz(j - 1)] = d;
                D[Sz(j - 1) * stride + Sz(i - 1)] = d;
            }
    }

    Heights->Resize(std::max(n - 1, 1));
    Positions->Resize(std::max(2 * n - 1, 1));
    Dendrogram->Resize(3, std::max(n - 1, 0));
    if (n < 2) {
        // Nothing to merge: a single object stands at position 1.
        Heights->Fill(0);
        Positions->Fill(0);
        if (n == 1)
            Positions->SetVal(1, 1);
        return 0;
    }

    // Slot i (0-based) holds cluster num[i] (0 once merged away) of size[i] objects.
    std::vector<int> num(stride), size(stride, 1);
    for (int i = 0; i < n; ++i)
        num[Sz(i)] = i + 1;
    std::vector<TMerge> merges(stride); // 1-based, n - 1 used
    std::vector<double> heights(stride), update(stride);

    AbortMathProc = false;
    bool aborted = false;
    for (int h = 1; h <= n - 1; ++h) {
        if (AbortMathProc) {
            aborted = true;
            break;
        }
        ProcStat.fetch_add(1.0);
        if (FeedBack)
            FeedBack(Sender, ProcStat, 100.0 * h / n);

        // The closest active pair t < u, the first in scan order on a tie. A
        // pair is taken only below the bound; when no distance lies below it
        // (infinite or undefined distances) the first active pair merges, so
        // that the tree is still completed.
        double best = static_cast<double>(uc_MaxReal);
        int t = -1, u = -1, firstT = -1, firstU = -1;
        for (int a = 0; a < n - 1; ++a) {
            if (num[Sz(a)] <= 0)
                continue;
            const double* row = D.data() + Sz(a) * stride;
            for (int b = a + 1; b < n; ++b) {
                if (num[Sz(b)] <= 0)
                    continue;
                if (firstT < 0)
                    firstT = a, firstU = b;
                if (row[b] < best) {
                    best = row[b];
                    t = a;
                    u = b;
                }
            }
        }
        if (t < 0) {
            t = firstT;
            u = firstU;
            best = D[Sz(t) * stride + Sz(u)];
        }

        const double dtu = D[Sz(t) * stride + Sz(u)];
        const double nt = size[Sz(t)], nu = size[Sz(u)];
        for (int i = 0; i < n; ++i)
            update[Sz(i)] = LanceWilliams(ClustMethod, Alpha, D[Sz(t) * stride + Sz(i)],
                                          D[Sz(u) * stride + Sz(i)], dtu, nt, nu, size[Sz(i)]);
        for (int i = 0; i < n; ++i) {
            D[Sz(u) * stride + Sz(i)] = update[Sz(i)];
            D[Sz(i) * stride + Sz(u)] = update[Sz(i)];
        }

        merges[Sz(h)] = {num[Sz(t)], num[Sz(u)], n + h};
        heights[Sz(h)] = best;
        num[Sz(u)] = n + h;
        size[Sz(u)] += size[Sz(t)];
        num[Sz(t)] = 0;
        size[Sz(t)] = 0;
    }

    if (aborted) {
        Heights->Fill(0);
        Positions->Fill(0);
        Dendrogram->Fill(0);
        return -1;
    }

    for (int h = 1; h <= n - 1; ++h) {
        Dendrogram->SetVal(1, h, merges[Sz(h)].First);
        Dendrogram->SetVal(2, h, merges[Sz(h)].Second);
        Dendrogram->SetVal(3, h, merges[Sz(h)].New);
        Heights->SetVal(h, heights[Sz(h)]);
    }
    std::vector<double> pos(Sz(2 * n)); // 1-based
    const std::vector<int> L = LeafOrder(n, merges);
    for (int e = 1; e <= n; ++e)
        pos[Sz(L[Sz(e)])] = e;
    for (int h = 1; h <= n - 1; ++h)
        pos[Sz(n + h)] = (pos[Sz(merges[Sz(h)].First)] + pos[Sz(merges[Sz(h)].Second)]) / 2;
    for (int c = 1; c <= 2 * n - 1; ++c)
        Positions->SetVal(c, pos[Sz(c)]);
    return 0;
}
