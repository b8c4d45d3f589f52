#pragma once
// The Eigen reference of the matrix benchmarks: a TMatrix copied into an
// Eigen matrix (row r, column c of Eigen = cell (c + 1, r + 1)).

#include "Dud_matrix.h"

#include <Eigen/Dense>

inline Eigen::MatrixXd ToEigen(const TMatrix& m) {
    Eigen::MatrixXd e(m.NrOfRows(), m.NrOfColumns());
    for (int c = 1; c <= m.NrOfColumns(); ++c)
        for (int r = 1; r <= m.NrOfRows(); ++r)
            e(r - 1, c - 1) = m.GetVal(c, r);
    return e;
}
