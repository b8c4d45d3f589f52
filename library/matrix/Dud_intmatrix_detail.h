#pragma once
// Internals shared by the .cpp files of TIntMatrix. Not part of the unit's
// interface.

#include "Dud_matrix.h"

// The stored cells of a sparse matrix inside a validated block, in list order.
template <class Visit>
void TIntMatrix::ForStoredIn(int LowCol, int LowRow, int HighCol, int HighRow,
                             Visit&& visit) const {
    if (HighCol < LowCol || HighRow < LowRow)
        return;
    for (int i = SparseLookup(LowCol, LowRow); i < FSparseNumElem; ++i) {
        const TSpMatElemInt& e = SpMat[static_cast<std::size_t>(i)];
        if (e.colidx > HighCol)
            break;
        if (e.colidx >= LowCol && e.rowidx >= LowRow && e.rowidx <= HighRow)
            visit(e);
    }
}
