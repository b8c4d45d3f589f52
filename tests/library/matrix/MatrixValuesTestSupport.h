#pragma once
// Helpers of the matrix format and statistics tests: matrices made from lists
// of values, and the cells of a matrix as a std::vector.

#include "Dud_matrix.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace matrix_values {

// A matrix named "M" of the given rows (all of one length), each cell stored
// through SetVal.
inline std::unique_ptr<TMatrix>
MatrixOfRows(std::initializer_list<std::initializer_list<double>> rows) {
    auto m = std::make_unique<TMatrix>();
    m->SetName(QStringLiteral("M"));
    const int nr = static_cast<int>(rows.size());
    const int nc = nr > 0 ? static_cast<int>(rows.begin()->size()) : 0;
    m->Resize(nc, nr);
    int r = 1;
    for (const auto& row : rows) {
        int c = 1;
        for (const double x : row)
            m->SetVal(c++, r, x);
        ++r;
    }
    return m;
}

// A matrix named "M" of one column holding the values.
inline std::unique_ptr<TMatrix> ColumnOf(std::initializer_list<double> values) {
    auto m = std::make_unique<TMatrix>();
    m->SetName(QStringLiteral("M"));
    m->Resize(1, static_cast<int>(values.size()));
    int r = 1;
    for (const double x : values)
        m->SetVal(1, r++, x);
    return m;
}

// The cells column by column.
inline std::vector<double> Cells(const TMatrix& m) {
    std::vector<double> out;
    for (int c = 1; c <= m.NrOfColumns(); ++c)
        for (int r = 1; r <= m.NrOfRows(); ++r)
            out.push_back(m.Elem(c, r));
    return out;
}

} // namespace matrix_values
