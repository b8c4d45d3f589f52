// TDataTable editing: rows and columns inserted, removed, exchanged and
// mirrored with everything that belongs to them; copies from another table;
// lookup of a column or row by name; the reshaping into one data column.

#include "Dud_datatable.h"
#include "RtlHandlerHold.h"

#include <climits>
#include <utility>

namespace {

// A name as FindColIndex and FindRowIndex compare it: without leading and
// trailing blanks, A-Z folded to upper case.
QString NameKey(const QString& name) {
    QString key = StripLTBlanks(name);
    for (QChar& ch : key)
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - 32);
    return key;
}

} // namespace

// ---------------------------------------------------------------------------
// Moving rows and columns item by item

void TDataTable::MoveRow(int from, int to) {
    SetRowAttrib(to, RowAttrib(from));
    SetRowName(to, RowName(from));
    for (int c = 1; c <= FNrOfCols; ++c) {
        NumericData->SetVal(c, to, NumericData->GetVal(c, from));
        SetCellState(c, to, State(c, from));
    }
}

void TDataTable::EmptyRow(int r) {
    SetRowAttrib(r, 0);
    SetRowName(r, QString());
    for (int c = 1; c <= FNrOfCols; ++c) {
        NumericData->SetVal(c, r, 0);
        SetCellState(c, r, 0);
    }
}

void TDataTable::MoveColumn(int from, int to) {
    SetColAttrib(to, ColAttrib(from));
    SetColName(to, ColName(from));
    // The level first: the IDs of a column that is neither nominal nor ordinal
    // read and arrive empty.
    SetMScaleType(to, MScaleType(from));
    for (int slot = 1; slot <= MaxNominalIDs; ++slot)
        SetNominalID(to, slot, NominalID(from, slot));
    for (int r = 1; r <= FNrOfRows; ++r) {
        NumericData->SetVal(to, r, NumericData->GetVal(from, r));
        SetCellState(to, r, State(from, r));
    }
}

void TDataTable::EmptyColumn(int c) {
    SetColAttrib(c, 0);
    SetColName(c, QString());
    SetMScaleType(c, stInterval);
    ClearNominalIDs(c);
    for (int r = 1; r <= FNrOfRows; ++r) {
        NumericData->SetVal(c, r, 0);
        SetCellState(c, r, 0);
    }
}

// ---------------------------------------------------------------------------
// Insertion and removal

void TDataTable::InsertRow(int ix) {
    if (ix < 1 || ix > FNrOfRows + 1)
        return;
    {
        const THandlerHold quiet(NumericData->OnChange);
        SetNrRows(FNrOfRows + 1);
        for (int r = FNrOfRows; r > ix; --r)
            MoveRow(r - 1, r);
        EmptyRow(ix);
    }
    ChangedSetup();
}

void TDataTable::RemoveRow(int ix) {
    if (!IsRow(ix) || FNrOfRows < 2)
        return;
    {
        const THandlerHold quiet(NumericData->OnChange);
        for (int r = ix; r < FNrOfRows; ++r)
            MoveRow(r + 1, r);
        SetNrRows(FNrOfRows - 1);
    }
    ChangedSetup();
}

void TDataTable::InsertColumn(int ColNr) {
    if (ColNr < 1 || ColNr > FNrOfCols + 1)
        return;
    SetNrCols(FNrOfCols + 1);
    for (int c = FNrOfCols; c > ColNr; --c)
        MoveColumn(c - 1, c);
    EmptyColumn(ColNr);
    ChangedSetup();
}

void TDataTable::RemoveColumn(int ix) {
    if (!IsCol(ix) || FNrOfCols < 2)
        return;
    for (int c = ix; c < FNrOfCols; ++c)
        MoveColumn(c + 1, c);
    SetNrCols(FNrOfCols - 1);
    ChangedSetup();
}

// ---------------------------------------------------------------------------
// Exchange and mirror

void TDataTable::SwapColumns(int c1, int c2) {
    const auto a = static_cast<size_t>(c1 - 1), b = static_cast<size_t>(c2 - 1);
    NumericData->ExchangeColumns(c1, c2);
    std::swap(FColAtt[a], FColAtt[b]);
    std::swap(FColName[a], FColName[b]);
    std::swap(FVType[a], FVType[b]);
    std::swap(FCState[a], FCState[b]);
}

void TDataTable::SwapRows(int r1, int r2) {
    const auto a = static_cast<size_t>(r1 - 1), b = static_cast<size_t>(r2 - 1);
    NumericData->ExchangeRows(r1, r2);
    std::swap(FRowAtt[a], FRowAtt[b]);
    std::swap(FRowName[a], FRowName[b]);
    for (auto& column : FCState)
        std::swap(column[a], column[b]);
}

void TDataTable::FireExchangeEvents() {
    ChangedData();
    ChangedCellStates();
    ChangedAttrib();
    ChangedNames();
    ChangedSetup();
}

void TDataTable::ExchangeColumns(int c1, int c2) {
    if (!IsCol(c1) || !IsCol(c2))
        return;
    {
        const THandlerHold quiet(NumericData->OnChange);
        SwapColumns(c1, c2);
    }
    FireExchangeEvents();
}

void TDataTable::ExchangeRows(int r1, int r2) {
    if (!IsRow(r1) || !IsRow(r2))
        return;
    {
        const THandlerHold quiet(NumericData->OnChange);
        SwapRows(r1, r2);
    }
    FireExchangeEvents();
}

void TDataTable::MirrorColumns() {
    {
        const THandlerHold quiet(NumericData->OnChange);
        for (int lo = 1, hi = FNrOfCols; lo < hi; ++lo, --hi)
            SwapColumns(lo, hi);
    }
    FireExchangeEvents();
}

void TDataTable::MirrorRows() {
    {
        const THandlerHold quiet(NumericData->OnChange);
        for (int lo = 1, hi = FNrOfRows; lo < hi; ++lo, --hi)
            SwapRows(lo, hi);
    }
    FireExchangeEvents();
}

// ---------------------------------------------------------------------------
// Copies

void TDataTable::CopyContentsFrom(const TDataTable* ExtTab) {
    if (ExtTab == nullptr)
        return;
    const int oldCols = FNrOfCols, oldRows = FNrOfRows;
    {
        const THandlerHold quietChange(OnChange);
        const THandlerHold quietSetup(OnChangeSetup);
        const THandlerHold quietNames(OnChangeNames);
        const THandlerHold quietCellState(OnChangeCellState);
        const THandlerHold quietAttrib(OnChangeAttrib);
        Resize(ExtTab->FNrOfCols, ExtTab->FNrOfRows);
        FComment = ExtTab->FComment;
        for (int c = 1; c <= FNrOfCols; ++c) {
            SetColName(c, ExtTab->ColName(c));
            SetColAttrib(c, ExtTab->ColAttrib(c));
            SetMScaleType(c, ExtTab->MScaleType(c));
            for (int slot = 1; slot <= MaxNominalIDs; ++slot)
                SetNominalID(c, slot, ExtTab->NominalID(c, slot));
            for (int r = 1; r <= FNrOfRows; ++r)
                NumericData->SetVal(c, r, ExtTab->Elem(c, r));
        }
        for (int r = 1; r <= FNrOfRows; ++r) {
            SetRowName(r, ExtTab->RowName(r));
            SetRowAttrib(r, ExtTab->RowAttrib(r));
        }
        if (ExtTab != this)
            FCState = ExtTab->FCState;
    }
    ChangedData();
    ChangedCellStates();
    ChangedSetup();
    ChangedNames();
    ChangedAttrib();
    if (OnResize)
        OnResize(this, oldCols, oldRows, FNrOfCols, FNrOfRows);
}

void TDataTable::CopyFrom(const TDataTable* ExtTab, int SourceColLo, int SourceRowLo,
                          int SourceColHi, int SourceRowHi, int DestCol, int DestRow) {
    if (ExtTab == nullptr)
        return;
    {
        const THandlerHold quietChange(OnChange);
        const THandlerHold quietSetup(OnChangeSetup);
        const THandlerHold quietNames(OnChangeNames);
        const THandlerHold quietCellState(OnChangeCellState);
        const THandlerHold quietAttrib(OnChangeAttrib);
        SourceColLo = std::clamp(SourceColLo, 1, ExtTab->FNrOfCols);
        SourceColHi = std::clamp(SourceColHi, 1, ExtTab->FNrOfCols);
        SourceRowLo = std::clamp(SourceRowLo, 1, ExtTab->FNrOfRows);
        SourceRowHi = std::clamp(SourceRowHi, 1, ExtTab->FNrOfRows);
        if (SourceColHi < SourceColLo)
            std::swap(SourceColLo, SourceColHi);
        if (SourceRowHi < SourceRowLo)
            std::swap(SourceRowLo, SourceRowHi);
        // The block is read whole before it is written, so that a copy within
        // the table itself reads no cell it has already overwritten.
        struct TCell {
            int Col, Row;
            double Value;
            std::uint8_t State;
        };
        std::vector<TCell> block;
        for (int c = SourceColLo; c <= SourceColHi; ++c) {
            const int dc = c - SourceColLo + DestCol;
            if (!IsCol(dc))
                continue;
            for (int r = SourceRowLo; r <= SourceRowHi; ++r) {
                const int dr = r - SourceRowLo + DestRow;
                if (IsRow(dr))
                    block.push_back({dc, dr, ExtTab->Elem(c, r), ExtTab->State(c, r)});
            }
        }
        for (const TCell& cell : block) {
            NumericData->SetVal(cell.Col, cell.Row, cell.Value);
            State(cell.Col, cell.Row) = cell.State;
        }
    }
    ChangedData();
    ChangedCellStates();
}

// ---------------------------------------------------------------------------
// Lookup

int TDataTable::FindColIndex(const QString& ColID) const {
    const QString key = NameKey(ColID.left(DTNameLength));
    for (int c = 1; c <= FNrOfCols; ++c)
        if (NameKey(ColName(c)) == key)
            return c;
    return 0;
}

int TDataTable::FindRowIndex(const QString& RowID) const {
    const QString key = NameKey(RowID.left(DTNameLength));
    for (int r = 1; r <= FNrOfRows; ++r)
        if (NameKey(RowName(r)) == key)
            return r;
    return 0;
}

// ---------------------------------------------------------------------------
// Reshaping

void TDataTable::Serialize(bool ColHeadsAsVar, bool IncludeColRowNumbers) {
    {
        TNotifyEvent change = std::exchange(OnChange, nullptr);
        struct TRestore {
            TDataTable& t;
            TNotifyEvent& e;
            ~TRestore() { t.OnChange = std::move(e); }
        } restore{*this, change};

        const TMScaleType level = FindHighestMLevel(0, 0);
        if (static_cast<long long>(FNrOfCols) * FNrOfRows > INT_MAX)
            throw EDudDataTableError(ComponentMessage("not enough memory on heap"));
        TDataTable copy;
        copy.CopyContentsFrom(this);
        const int m = copy.FNrOfCols, n = copy.FNrOfRows;
        const int q = 1 + (ColHeadsAsVar ? 1 : 0) + (IncludeColRowNumbers ? 2 : 0);
        Resize(q, m * n);
        // The index columns hold plain numbers, whatever the columns that
        // survived in their place held before.
        for (int c = 1; c < q; ++c) {
            SetMScaleType(c, stInterval);
            ClearNominalIDs(c);
            for (int r = 1; r <= FNrOfRows; ++r)
                SetCellState(c, r, 0);
        }
        if (ColHeadsAsVar) {
            for (int j = 1; j <= m; ++j)
                AddNominalID(1, (QString::number(j) + ':' + copy.ColName(j)).left(NominalIDLength));
            SetColName(1, QStringLiteral("(column)"));
        }
        if (IncludeColRowNumbers) {
            SetColName(q - 2, QStringLiteral("(col. index)"));
            SetColName(q - 1, QStringLiteral("(row index)"));
        }
        SetColName(q, QStringLiteral("(data)"));
        SetMScaleType(q, level);
        int k = 0;
        for (int j = 1; j <= m; ++j)
            for (int i = 1; i <= n; ++i) {
                ++k;
                if (ColHeadsAsVar)
                    NumericData->SetVal(1, k, j);
                if (IncludeColRowNumbers) {
                    NumericData->SetVal(q - 1, k, i);
                    NumericData->SetVal(q - 2, k, j);
                }
                NumericData->SetVal(q, k, copy.Elem(j, i));
                SetRowName(k, copy.RowName(i));
                SetRowAttrib(k, copy.RowAttrib(i));
                SetCellState(q, k, copy.State(j, i));
            }
    }
    ChangedData();
}
