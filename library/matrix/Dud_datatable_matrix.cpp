// TDataTable and its NumericData: the hooks the table installs on the matrix,
// the exchange handler that keeps cell states (and, on request, names,
// attributes and column types) with the cells a matrix sort moves, and the
// replacement of the matrix by one the caller owns.

#include "Dud_datatable.h"
#include "RtlHandlerHold.h"

#include <cstring>
#include <utility>

void TDataTable::HookMatrix() {
    NumericData->OnChange = [this](TObject* Sender) { DataHasChanged(Sender); };
    NumericData->OnSortExchange = [this](TObject* Sender, std::uint8_t ExchgWhat, int index1,
                                         int index2, int first, int last) {
        ExchangeDuringSort(Sender, ExchgWhat, index1, index2, first, last);
    };
    if (FExtMatAssigned) {
        FExtMat = NumericData;
        FExtMatWatch = QObject::connect(NumericData, &QObject::destroyed, this,
                                        [this] { ExternalMatrixDestroyed(); });
    }
}

void TDataTable::UnhookMatrix() {
    NumericData->OnChange = nullptr;
    NumericData->OnSortExchange = nullptr;
}

void TDataTable::ExternalMatrixDestroyed() {
    // The caller freed its matrix while the table still used it: the table
    // goes on with zeroed numbers of its own rather than with freed memory.
    // Nothing may be raised here (this runs inside the matrix's destructor).
    QObject::disconnect(FExtMatWatch);
    FExtMatAssigned = false;
    FExtMat = nullptr;
    auto own = std::make_unique<TMatrix>();
    try {
        own->Resize(FNrOfCols, FNrOfRows);
    } catch (const EDudMatrixError&) {
        // Not even the numbers fit any more: the table shrinks to 1 x 1.
        FNrOfCols = FNrOfRows = 1;
        FCState.assign(1, std::vector<std::uint8_t>(1, 0));
        FColName.resize(1);
        FRowName.resize(1);
        FColAtt.resize(1);
        FRowAtt.resize(1);
        FVType.resize(1);
    }
    NumericData = own.release();
    HookMatrix();
}

void TDataTable::ExchangeDuringSort(TObject*, std::uint8_t ExchgWhat, int index1, int index2,
                                    int first, int last) {
    if (ExchgWhat == exchgColumns) {
        if (IsCol(index1) && IsCol(index2)) {
            const auto a = static_cast<size_t>(index1 - 1), b = static_cast<size_t>(index2 - 1);
            if (FSortIncludeHd) {
                std::swap(FColAtt[a], FColAtt[b]);
                std::swap(FVType[a], FVType[b]);
                std::swap(FColName[a], FColName[b]);
            }
            for (int r = std::max(first, 1); r <= std::min(last, FNrOfRows); ++r)
                std::swap(FCState[a][static_cast<size_t>(r - 1)],
                          FCState[b][static_cast<size_t>(r - 1)]);
        }
    } else if (IsRow(index1) && IsRow(index2)) {
        const auto a = static_cast<size_t>(index1 - 1), b = static_cast<size_t>(index2 - 1);
        if (FSortIncludeHd) {
            std::swap(FRowAtt[a], FRowAtt[b]);
            std::swap(FRowName[a], FRowName[b]);
        }
        if (!FSortStates.empty() && first == FSortFirstCol && last == FSortLastCol &&
            std::min(index1, index2) >= FSortFirstRow) {
            // The states of the block in rows, each padded to whole 8-byte words.
            const size_t pitch = SortStatesPitch();
            std::uint8_t* const p = FSortStates.data();
            std::uint8_t* row1 = p + static_cast<size_t>(index1 - FSortFirstRow) * pitch;
            std::uint8_t* row2 = p + static_cast<size_t>(index2 - FSortFirstRow) * pitch;
            for (size_t k = 0; k < pitch; k += 8, row1 += 8, row2 += 8) {
                std::uint64_t w1, w2;
                std::memcpy(&w1, row1, 8);
                std::memcpy(&w2, row2, 8);
                std::memcpy(row1, &w2, 8);
                std::memcpy(row2, &w1, 8);
            }
        } else {
            // The column list is read once: the byte stores below may alias it.
            std::vector<std::uint8_t>* const columns = FCState.data();
            const int hi = std::min(last, FNrOfCols);
            for (int c = std::max(first, 1); c <= hi; ++c) {
                std::uint8_t* const states = columns[c - 1].data();
                std::swap(states[a], states[b]);
            }
        }
    }
    if (OnSortExchange)
        OnSortExchange(this, ExchgWhat, index1, index2, first, last);
}

void TDataTable::AssignAnotherDataMatrix(TMatrix* NewDMat) {
    if (NewDMat == nullptr || NewDMat == NumericData)
        return;
    {
        const THandlerHold quietChange(OnChange);
        const THandlerHold quietSetup(OnChangeSetup);
        const int oldCols = FNrOfCols, oldRows = FNrOfRows;
        // The table has at least one column and one row, and so has its matrix.
        if (NewDMat->NrOfColumns() < 1 || NewDMat->NrOfRows() < 1)
            NewDMat->Resize(std::max(NewDMat->NrOfColumns(), 1), std::max(NewDMat->NrOfRows(), 1));
        Resize(NewDMat->NrOfColumns(), NewDMat->NrOfRows());

        QObject::disconnect(FExtMatWatch);
        if (FExtMatAssigned) {
            // A matrix handed in earlier goes back to its owner without the
            // table's hooks, so its events and sorts no longer reach the table.
            if (FExtMat)
                UnhookMatrix();
        } else {
            delete NumericData;
        }
        NumericData = NewDMat;
        FExtMatAssigned = true;
        HookMatrix();
        for (TVTypeSpec& type : FVType)
            type.MScaleType = stInterval;
        if (OnResize)
            OnResize(this, oldCols, oldRows, FNrOfCols, FNrOfRows);
    }
    ChangedData();
    ChangedSetup();
    ChangedNames();
    ChangedAttrib();
    ChangedCellStates();
}
