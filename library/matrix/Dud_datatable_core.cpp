// TDataTable core: construction, size, cells and their states, names,
// attributes, levels, comment, events, range validation and checksums.

#include "Dud_datatable.h"

#include "Dud_dstruct.h"
#include "Dud_math1.h"
#include "Dud_range_detail.h"
#include "RtlHandlerHold.h"

#include <charconv>
#include <cmath>

const QString MScaleTypeNames[stRatio + 1] = {"Unknown", "Nominal", "Ordinal", "Interval", "Ratio"};

namespace {

// The default name of column or row k: prefix followed by k in decimal.
TDTNameStr DefaultName(char prefix, int k) {
    char text[16] = {prefix, '-'};
    const auto end = std::to_chars(text + 2, text + sizeof text, k).ptr;
    TDTNameStr name;
    name.Assign(text, end - text);
    return name;
}

// names[k - 1] := the default name of k, for k = from..to. The number is
// counted up in its text, which a table of many rows feels.
void FillDefaultNames(std::vector<TDTNameStr>& names, char prefix, int from, int to) {
    if (from > to)
        return;
    char text[16] = {prefix, '-'};
    char* const first = text + 2;
    char* end = std::to_chars(first, text + sizeof text, from).ptr;
    for (int k = from;; ++k) {
        names[static_cast<size_t>(k - 1)].Assign(text, end - text);
        if (k == to)
            break;
        char* p = end - 1;
        while (p >= first && *p == '9')
            *p-- = '0';
        if (p >= first) {
            ++*p;
        } else { // 9...9 + 1: a digit more
            *first = '1';
            *end++ = '0';
        }
    }
}

// Inside a catch block: raises EDudDataTableError with the table's message
// when the exception being handled is a failed allocation; rethrows any other.
[[noreturn]] void RaiseIfOutOfMemory(const TDataTable& table, const char* text) {
    try {
        throw;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    } catch (const EDudMatrixError&) {
    }
    throw EDudDataTableError(table.ComponentMessage(QString::fromLatin1(text)));
}

// Eight CRC-32 accumulators fed round-robin by position, as the table's
// checksums use them.
class TCRCBank {
public:
    void Feed(std::uint8_t b, qsizetype position) {
        std::uint32_t& acc = FAcc[static_cast<size_t>(position & 7)];
        acc = CalcNextCRC32(b, acc);
    }
    template <int N> void Feed(const TShortString<N>& text) {
        for (int k = 1; k <= text.Length(); ++k)
            Feed(text.Byte(k - 1), k);
    }
    QString Result() const {
        QString hex;
        hex.reserve(64);
        for (const std::uint32_t acc : FAcc)
            hex += Hex(static_cast<int>(~acc), 8);
        return hex;
    }

private:
    std::array<std::uint32_t, 8> FAcc = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                         0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
};

} // namespace

// ---------------------------------------------------------------------------
// Construction

TDataTable::TDataTable(QObject* AOwner) : TComponent(AOwner) {
    try {
        auto matrix = std::make_unique<TMatrix>();
        matrix->Resize(1, 1);
        matrix->Fill(0.0);
        FCState.assign(1, std::vector<std::uint8_t>(1, 0));
        FColName.assign(1, DefaultName('C', 1));
        FRowName.assign(1, DefaultName('R', 1));
        FColAtt.assign(1, 0);
        FRowAtt.assign(1, 0);
        FVType.assign(1, TVTypeSpec());
        NumericData = matrix.release();
    } catch (...) {
        RaiseIfOutOfMemory(*this, "failed to initialize (out of memory)");
    }
    HookMatrix();
}

TDataTable::~TDataTable() {
    QObject::disconnect(FExtMatWatch);
    if (!FExtMatAssigned)
        delete NumericData;
    else if (FExtMat)
        UnhookMatrix();
    NumericData = nullptr;
}

// ---------------------------------------------------------------------------
// Events

void TDataTable::ChangedData() {
    if (OnChange)
        OnChange(this);
}

void TDataTable::ChangedSetup() {
    if (OnChangeSetup)
        OnChangeSetup(this);
}

void TDataTable::ChangedNames() {
    if (OnChangeNames)
        OnChangeNames(this);
}

void TDataTable::ChangedAttrib() {
    if (OnChangeAttrib)
        OnChangeAttrib(this);
}

void TDataTable::ChangedCellStates() {
    if (OnChangeCellState)
        OnChangeCellState(this);
}

void TDataTable::DataHasChanged(TObject*) {
    ChangedData();
}

void TDataTable::PercDone(TObject*, int PercentDone) {
    if (OnPercentDone)
        OnPercentDone(this, PercentDone);
}

// ---------------------------------------------------------------------------
// Size

void TDataTable::SetNrCols(int Nc) {
    Resize(Nc, FNrOfRows);
}

void TDataTable::SetNrRows(int Nr) {
    Resize(FNrOfCols, Nr);
}

void TDataTable::Resize(int NrCols, int NrRows) {
    NrCols = std::max(NrCols, 1);
    NrRows = std::max(NrRows, 1);
    if (NrCols == FNrOfCols && NrRows == FNrOfRows)
        return;
    const int oldCols = FNrOfCols;
    const int oldRows = FNrOfRows;
    {
        // The matrix's change hook is silent while it is resized.
        const THandlerHold quiet(NumericData->OnChange);
        try {
            NumericData->Resize(NrCols, NrRows);
            // Only a change of the row count touches every column; a new column
            // costs its own rows alone.
            FCState.resize(static_cast<size_t>(NrCols));
            if (NrRows != oldRows)
                for (int k = 0; k < std::min(oldCols, NrCols); ++k)
                    FCState[static_cast<size_t>(k)].resize(static_cast<size_t>(NrRows), 0);
            for (int k = oldCols; k < NrCols; ++k)
                FCState[static_cast<size_t>(k)].assign(static_cast<size_t>(NrRows), 0);
            FColName.resize(static_cast<size_t>(NrCols));
            FillDefaultNames(FColName, 'C', oldCols + 1, NrCols);
            FRowName.resize(static_cast<size_t>(NrRows));
            FillDefaultNames(FRowName, 'R', oldRows + 1, NrRows);
            FColAtt.resize(static_cast<size_t>(NrCols), 0);
            FRowAtt.resize(static_cast<size_t>(NrRows), 0);
            FVType.resize(static_cast<size_t>(NrCols));
        } catch (...) {
            // Back to the old size: shrinking the arrays needs no memory.
            const auto cols = static_cast<size_t>(oldCols), rows = static_cast<size_t>(oldRows);
            FCState.resize(std::min(FCState.size(), cols));
            for (auto& column : FCState)
                column.resize(std::min(column.size(), rows));
            FColName.resize(std::min(FColName.size(), cols));
            FRowName.resize(std::min(FRowName.size(), rows));
            FColAtt.resize(std::min(FColAtt.size(), cols));
            FRowAtt.resize(std::min(FRowAtt.size(), rows));
            FVType.resize(std::min(FVType.size(), cols));
            try {
                NumericData->Resize(oldCols, oldRows);
            } catch (const EDudMatrixError&) {
                // The matrix keeps the new size only when it cannot even shrink back.
            }
            RaiseIfOutOfMemory(*this, "not enough memory on heap");
        }
        FNrOfCols = NrCols;
        FNrOfRows = NrRows;
    }
    if (OnResize)
        OnResize(this, oldCols, oldRows, NrCols, NrRows);
}

void TDataTable::ReserveColumns(int Columns) {
    NumericData->ReserveColumns(Columns);
    FCState.reserve(static_cast<size_t>(Columns));
    FColName.reserve(static_cast<size_t>(Columns));
    FColAtt.reserve(static_cast<size_t>(Columns));
    FVType.reserve(static_cast<size_t>(Columns));
}

void TDataTable::ReserveRows(int Rows) {
    NumericData->ReserveRows(Rows);
    for (auto& column : FCState)
        column.reserve(static_cast<size_t>(Rows));
    FRowName.reserve(static_cast<size_t>(Rows));
    FRowAtt.reserve(static_cast<size_t>(Rows));
}

void TDataTable::Clear() {
    FillDefaultNames(FColName, 'C', 1, FNrOfCols);
    FillDefaultNames(FRowName, 'R', 1, FNrOfRows);
    ForEachState([](std::uint8_t& s) { s = 0; });
    std::fill(FColAtt.begin(), FColAtt.end(), 0);
    std::fill(FRowAtt.begin(), FRowAtt.end(), 0);
    std::fill(FVType.begin(), FVType.end(), TVTypeSpec());
    FComment.clear();
    NumericData->Fill(0.0);
    ChangedNames();
    ChangedAttrib();
    ChangedCellStates();
    ChangedSetup();
}

void TDataTable::ResetFirstCell() {
    NumericData->Fill(0.0);
    FCState[0][0] = 0;
    FColName[0] = DefaultName('C', 1);
    FRowName[0] = DefaultName('R', 1);
    FColAtt[0] = 0;
    FRowAtt[0] = 0;
    FVType[0] = TVTypeSpec();
}

void TDataTable::MakeValidColRange(int& LowCol, int& HighCol) const {
    dud_detail::ValidateRange(LowCol, HighCol, FNrOfCols);
}

void TDataTable::MakeValidRowRange(int& LowRow, int& HighRow) const {
    dud_detail::ValidateRange(LowRow, HighRow, FNrOfRows);
}

// ---------------------------------------------------------------------------
// Cells

double TDataTable::Elem(int ACol, int ARow) const {
    if (!IsCell(ACol, ARow))
        return 0;
    const double v = NumericData->GetVal(ACol, ARow);
    return IsCategorial(ACol) ? std::nearbyint(v) : v;
}

void TDataTable::SetElem(int ACol, int ARow, double Value) {
    if (!IsCell(ACol, ARow))
        return;
    NumericData->SetVal(ACol, ARow, Value);
    ChangedData();
}

std::uint8_t TDataTable::CellState(int ACol, int ARow) const {
    return IsCell(ACol, ARow) ? State(ACol, ARow) : 0;
}

void TDataTable::SetCellState(int ACol, int ARow, std::uint8_t Value) {
    if (!IsCell(ACol, ARow) || State(ACol, ARow) == Value)
        return;
    State(ACol, ARow) = Value;
    ChangedCellStates();
}

void TDataTable::SetIsEmpty(int ACol, int ARow, bool Value) {
    if (!IsCell(ACol, ARow))
        return;
    const std::uint8_t s = State(ACol, ARow);
    SetCellState(ACol, ARow, Value ? (s | csEmpty) : (s & ~csEmpty));
    ChangedData();
}

void TDataTable::SetIsImputed(int ACol, int ARow, bool Value) {
    if (!IsCell(ACol, ARow))
        return;
    const std::uint8_t s = State(ACol, ARow);
    SetCellState(ACol, ARow, Value ? (s | csImputed) : (s & ~csImputed));
    ChangedData();
}

// ---------------------------------------------------------------------------
// Whole-table cell states

void TDataTable::SetAllCellStates(std::uint8_t CellState) {
    ForEachState([CellState](std::uint8_t& s) { s = CellState; });
    ChangedCellStates();
}

void TDataTable::UnmarkAllCells() {
    ForEachState([](std::uint8_t& s) { s &= 63; });
    ChangedCellStates();
}

void TDataTable::InvertCellStates(std::uint8_t StateMask) {
    ForEachState([StateMask](std::uint8_t& s) { s ^= StateMask; });
    ChangedCellStates();
}

void TDataTable::ExchangeMarkings() {
    ForEachState([](std::uint8_t& s) {
        s = static_cast<std::uint8_t>((s & 63) | ((s & csMark1) ? csMark2 : 0) |
                                      ((s & csMark2) ? csMark1 : 0));
    });
    ChangedCellStates();
}

bool TDataTable::IfRowHasCellState(int Row, std::uint8_t CellState) const {
    if (!IsRow(Row))
        return false;
    std::uint8_t all = 0;
    for (const auto& column : FCState)
        all |= column[static_cast<size_t>(Row - 1)];
    return (all & CellState) != 0;
}

bool TDataTable::IfColHasCellState(int Col, std::uint8_t CellState) const {
    if (!IsCol(Col))
        return false;
    std::uint8_t all = 0;
    for (const std::uint8_t s : FCState[static_cast<size_t>(Col - 1)])
        all |= s;
    return (all & CellState) != 0;
}

int TDataTable::CountMarkedCellsInRow(int Row, std::uint8_t StateMask) const {
    if (!IsRow(Row))
        return 0;
    int count = 0;
    for (const auto& column : FCState)
        count += (column[static_cast<size_t>(Row - 1)] & StateMask) != 0;
    return count;
}

int TDataTable::CountMarkedCellsInColumn(int Col, std::uint8_t StateMask) const {
    if (!IsCol(Col))
        return 0;
    const auto& column = FCState[static_cast<size_t>(Col - 1)];
    return static_cast<int>(std::count_if(column.begin(), column.end(),
                                          [StateMask](std::uint8_t s) { return s & StateMask; }));
}

int TDataTable::FillMarkedCells(double Value, std::uint8_t StateMask) {
    int written = 0;
    for (int c = 1; c <= FNrOfCols; ++c)
        for (int r = 1; r <= FNrOfRows; ++r)
            if (IsCell(c, r) && (State(c, r) & StateMask)) {
                NumericData->SetVal(c, r, Value);
                ++written;
            }
    if (written > 0)
        ChangedData();
    return written;
}

bool TDataTable::CopyCellStatesFrom(const TDataTable* ExtTab) {
    if (ExtTab == nullptr || ExtTab->FNrOfCols != FNrOfCols || ExtTab->FNrOfRows != FNrOfRows)
        return false;
    if (ExtTab != this)
        FCState = ExtTab->FCState;
    ChangedCellStates();
    return true;
}

// ---------------------------------------------------------------------------
// Names, attributes, levels, comment

QString TDataTable::ColName(int ColNr) const {
    return IsCol(ColNr) ? FColName[static_cast<size_t>(ColNr - 1)].ToString() : QString();
}

QString TDataTable::RowName(int RowNr) const {
    return IsRow(RowNr) ? FRowName[static_cast<size_t>(RowNr - 1)].ToString() : QString();
}

void TDataTable::SetColName(int ColNr, const QString& HLine) {
    if (!IsCol(ColNr))
        return;
    FColName[static_cast<size_t>(ColNr - 1)].Assign(HLine);
    ChangedNames();
}

void TDataTable::SetRowName(int RowNr, const QString& HLine) {
    if (!IsRow(RowNr))
        return;
    FRowName[static_cast<size_t>(RowNr - 1)].Assign(HLine);
    ChangedNames();
}

int TDataTable::MaxColNameLength() const {
    int longest = 0;
    for (const TDTNameStr& name : FColName)
        longest = std::max(longest, name.Length());
    return longest;
}

int TDataTable::MaxRowNameLength() const {
    int longest = 0;
    for (const TDTNameStr& name : FRowName)
        longest = std::max(longest, name.Length());
    return longest;
}

int TDataTable::ColAttrib(int ColNr) const {
    return IsCol(ColNr) ? FColAtt[static_cast<size_t>(ColNr - 1)] : 0;
}

int TDataTable::RowAttrib(int RowNr) const {
    return IsRow(RowNr) ? FRowAtt[static_cast<size_t>(RowNr - 1)] : 0;
}

void TDataTable::SetColAttrib(int ColNr, int Attrib) {
    if (!IsCol(ColNr))
        return;
    FColAtt[static_cast<size_t>(ColNr - 1)] = Attrib;
    ChangedAttrib();
}

void TDataTable::SetRowAttrib(int RowNr, int Attrib) {
    if (!IsRow(RowNr))
        return;
    FRowAtt[static_cast<size_t>(RowNr - 1)] = Attrib;
    ChangedAttrib();
}

void TDataTable::SetRowAttributes(int Attrib) {
    std::fill(FRowAtt.begin(), FRowAtt.end(), Attrib);
    ChangedAttrib();
}

void TDataTable::SetRowAttributes(int Attrib, std::uint32_t Mask) {
    for (int& a : FRowAtt)
        a = static_cast<int>((static_cast<std::uint32_t>(a) & ~Mask) |
                             (static_cast<std::uint32_t>(Attrib) & Mask));
    ChangedAttrib();
}

void TDataTable::SetColAttributes(int Attrib) {
    std::fill(FColAtt.begin(), FColAtt.end(), Attrib);
    ChangedAttrib();
}

void TDataTable::SetColAttributes(int Attrib, std::uint32_t Mask) {
    for (int& a : FColAtt)
        a = static_cast<int>((static_cast<std::uint32_t>(a) & ~Mask) |
                             (static_cast<std::uint32_t>(Attrib) & Mask));
    ChangedAttrib();
}

TMScaleType TDataTable::MScaleType(int ColNr) const {
    return IsCol(ColNr) ? FVType[static_cast<size_t>(ColNr - 1)].MScaleType : stUnknown;
}

void TDataTable::SetMScaleType(int ColNr, TMScaleType Level) {
    if (!IsCol(ColNr))
        return;
    FVType[static_cast<size_t>(ColNr - 1)].MScaleType = Level;
    ChangedSetup();
}

TMScaleType TDataTable::FindHighestMLevel(int FirstCol, int LastCol) const {
    MakeValidColRange(FirstCol, LastCol);
    TMScaleType highest = stNominal;
    for (int c = FirstCol; c <= LastCol; ++c)
        highest = std::max(highest, FVType[static_cast<size_t>(c - 1)].MScaleType);
    return highest;
}

TMScaleType TDataTable::FindLowestMLevel(int FirstCol, int LastCol) const {
    MakeValidColRange(FirstCol, LastCol);
    TMScaleType lowest = stRatio;
    for (int c = FirstCol; c <= LastCol; ++c)
        lowest = std::min(lowest, FVType[static_cast<size_t>(c - 1)].MScaleType);
    return lowest;
}

void TDataTable::SetFComment(const QString& text) {
    FComment = RemoveControlChars(text);
    ChangedSetup();
}

// ---------------------------------------------------------------------------
// Checksums

QString TDataTable::CRCofNamesAndAttributes() const {
    TCRCBank bank;
    for (qsizetype k = 1; k <= FComment.size(); ++k)
        bank.Feed(static_cast<std::uint8_t>(FComment[k - 1].unicode()), k);
    for (const TDTNameStr& name : FColName)
        bank.Feed(name);
    for (int c = 1; c <= FNrOfCols; ++c)
        bank.Feed(static_cast<std::uint8_t>(FColAtt[static_cast<size_t>(c - 1)]), c);
    for (const TDTNameStr& name : FRowName)
        bank.Feed(name);
    for (int r = 1; r <= FNrOfRows; ++r)
        bank.Feed(static_cast<std::uint8_t>(FRowAtt[static_cast<size_t>(r - 1)]), r);
    for (int c = 1; c <= FNrOfCols; ++c)
        bank.Feed(FVType[static_cast<size_t>(c - 1)].MScaleType, c);
    for (const TVTypeSpec& type : FVType)
        for (int slot = 1; slot <= MaxNominalIDs; ++slot)
            bank.Feed(type.ID(slot));
    return bank.Result();
}

QString TDataTable::CRCofCellStates() const {
    TCRCBank bank;
    for (const auto& column : FCState)
        for (size_t r = 0; r < column.size(); ++r)
            bank.Feed(column[r], static_cast<qsizetype>(r + 1));
    return bank.Result();
}
