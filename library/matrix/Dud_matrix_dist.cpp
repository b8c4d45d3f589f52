// TMatrix distances: rows are objects, columns their features.

#include "Dud_matrix.h"

#include <cmath>

const QString DistModeId[dmUserDef + 1] = {
    QStringLiteral("Jaccard coefficient"), QStringLiteral("Manhattan"),
    QStringLiteral("Euclidean"),           QStringLiteral("squared Euclidean"),
    QStringLiteral("Dice coefficient"),    QStringLiteral("user defined")};

namespace {
// A row of the matrix seen through its stride; a row outside the matrix is all zeros.
struct RowView {
    const double* first; // null for a row of zeros
    std::ptrdiff_t stride;
    double operator[](int c) const { return first ? first[c * stride] : 0.0; }
};

// Sxy / (Sxx + Syy - Sxy) and 2 Sxy / (Sxx + Syy); both denominators vanish
// only for two all-zero rows, which give 0.
double Ratio(double num, double den) {
    return den != 0.0 ? num / den : 0.0;
}
} // namespace

double TMatrix::DistanceOfObjects(TDistMode Mode, int obj1, int obj2) {
    if (Mode == dmUserDef) {
        double distance = 0.0;
        if (OnCalcDistance)
            OnCalcDistance(this, obj1, obj2, distance);
        return distance;
    }
    const RowView x{IsCell(1, obj1) ? &Cell(1, obj1) : nullptr, FStride};
    const RowView y{IsCell(1, obj2) ? &Cell(1, obj2) : nullptr, FStride};
    const int n = FNCol;
    switch (Mode) {
    case dmManhattan: {
        double sum = 0.0;
        for (int c = 0; c < n; ++c)
            sum += std::fabs(x[c] - y[c]);
        return sum;
    }
    case dmEuclid:
    case dmEuclidSqr: {
        double sum = 0.0;
        for (int c = 0; c < n; ++c) {
            const double d = x[c] - y[c];
            sum += d * d;
        }
        return Mode == dmEuclid ? std::sqrt(sum) : sum;
    }
    case dmJaccard:
    case dmDice: {
        double sxy = 0.0, sxx = 0.0, syy = 0.0;
        for (int c = 0; c < n; ++c) {
            sxy += x[c] * y[c];
            sxx += x[c] * x[c];
            syy += y[c] * y[c];
        }
        return Mode == dmJaccard ? Ratio(sxy, sxx + syy - sxy) : Ratio(2.0 * sxy, sxx + syy);
    }
    default:
        return 0.0;
    }
}

int TMatrix::CalcDistMat(TDistMode Mode, TMatrix* DMat) {
    if (DMat == nullptr || DMat->NrOfColumns() != FNRow)
        return -2;
    if (DMat->NrOfColumns() != DMat->NrOfRows())
        return -1;
    for (int i = 1; i < FNRow; ++i) {
        DMat->SetVal(i, i, 0.0);
        for (int j = i + 1; j <= FNRow; ++j) {
            const double d = DistanceOfObjects(Mode, i, j);
            DMat->SetVal(i, j, d);
            DMat->SetVal(j, i, d);
        }
    }
    DMat->SetVal(FNRow, FNRow, 0.0);
    return 0;
}
