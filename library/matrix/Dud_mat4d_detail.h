#pragma once
// Internals shared by the .cpp files of TMat4D. Not part of the unit's
// interface.

#include "Dud_matrix.h"

namespace dud_detail {

// ProcStat advances once per Every of Counted steps, the advances spread
// evenly over Units pieces of work.
class TSpreadProcStat {
public:
    TSpreadProcStat(long long Counted, long long Every, long long Units)
        : FDue(Counted / Every), FUnits(Units) {}
    void UnitDone() {
        ++FDone;
        for (const long long due = FDue * FDone / FUnits; FReported < due; ++FReported)
            AdvanceProcStat();
    }
    // The advances still due, for work that ended with fewer units.
    void Finish() {
        for (; FReported < FDue; ++FReported)
            AdvanceProcStat();
    }

private:
    long long FDue, FUnits, FDone = 0, FReported = 0;
};

} // namespace dud_detail

// The block is walked in storage order (time slots, layers, rows, then the
// run of columns LowCol..HighCol of each row, which Visit gets as a pointer
// to its first cell). The library's progress convention counts the block's
// (column, row) pairs and advances ProcStat every Trunc(c r / 100) + 1 of
// them; here those steps are spread evenly over the row runs, so a walk
// advances ProcStat the same number of times without leaving storage order.
template <class TVisit>
void TMat4D::ForBlockRows(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                          int HighLayer, int LowTimeSlot, int HighTimeSlot, TVisit&& Visit) const {
    const long long pairs = static_cast<long long>(HighCol - LowCol + 1) * (HighRow - LowRow + 1);
    dud_detail::TSpreadProcStat progress(pairs, pairs / 100 + 1,
                                         static_cast<long long>(HighRow - LowRow + 1) *
                                             (HighLayer - LowLayer + 1) *
                                             (HighTimeSlot - LowTimeSlot + 1));
    for (int t = LowTimeSlot; t <= HighTimeSlot; ++t)
        for (int z = LowLayer; z <= HighLayer; ++z)
            for (int y = LowRow; y <= HighRow; ++y) {
                Visit(Row(y, z, t) + (LowCol - 1), y, z, t);
                progress.UnitDone();
            }
}
