// TDataTable nominal IDs: the ID list of each column and the nominal view of
// its cells.

#include "Dud_datatable.h"

#include <charconv>
#include <cmath>

// ---------------------------------------------------------------------------
// TVTypeSpec

TVTypeSpec::TKey TVTypeSpec::FoldedKey(const TNominalIDStr& id) {
    std::uint8_t folded[NominalIDLength] = {};
    for (int i = 0; i < id.Length(); ++i) {
        const std::uint8_t b = id.Byte(i);
        folded[i] = (b >= 'A' && b <= 'Z') ? static_cast<std::uint8_t>(b + 32) : b;
    }
    TKey key;
    for (int i = 0; i < 8; ++i)
        key.Low |= static_cast<std::uint64_t>(folded[i]) << (8 * i);
    key.High = folded[8] | (static_cast<std::uint32_t>(folded[9]) << 8) |
               (static_cast<std::uint32_t>(id.Length()) << 16);
    return key;
}

const TNominalIDStr& TVTypeSpec::ID(int slot) const {
    static const TNominalIDStr empty;
    return FSlots.P ? FSlots.P->IDs[static_cast<size_t>(slot - 1)] : empty;
}

void TVTypeSpec::SetID(int slot, const TNominalIDStr& id) {
    if (!FSlots.P) {
        if (id.IsEmpty())
            return; // an empty slot of a column without IDs
        FSlots.P = std::make_unique<TSlots>();
    }
    TNominalIDStr& stored = FSlots.P->IDs[static_cast<size_t>(slot - 1)];
    FUsed += static_cast<int>(!id.IsEmpty()) - static_cast<int>(!stored.IsEmpty());
    stored = id;
    const TKey key = FoldedKey(id);
    FSlots.P->Keys[static_cast<size_t>(slot - 1)] = key;
    const unsigned bit = SeenBit(key);
    FSlots.P->Seen[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

void TVTypeSpec::ClearIDs() {
    FSlots.P.reset();
    FUsed = 0;
}

int TVTypeSpec::Find(const TNominalIDStr& id, bool ignoreCase) const {
    if (id.IsEmpty() || FUsed == 0)
        return 0;
    const TKey key = FoldedKey(id);
    const TSlots& ids = *FSlots.P;
    const unsigned bit = SeenBit(key);
    if (!((ids.Seen[bit / 64] >> (bit % 64)) & 1))
        return 0;
    for (int k = 0; k < MaxNominalIDs; ++k)
        if (ids.Keys[static_cast<size_t>(k)] == key &&
            (ignoreCase || ids.IDs[static_cast<size_t>(k)] == id))
            return k + 1;
    return 0;
}

int TVTypeSpec::FirstFreeSlot() const {
    if (FUsed == MaxNominalIDs)
        return 0;
    if (!FSlots.P)
        return 1;
    for (int k = 0; k < MaxNominalIDs; ++k)
        if (FSlots.P->IDs[static_cast<size_t>(k)].IsEmpty())
            return k + 1;
    return 0;
}

// ---------------------------------------------------------------------------
// TDataTable

QString TDataTable::OrdinalText(double v) {
    char text[400];
    std::to_chars_result end{};
    if (std::fabs(v) < 9.2e18)
        end = std::to_chars(text, text + sizeof text, static_cast<long long>(v));
    else
        end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 0);
    return QString::fromLatin1(text, end.ptr - text);
}

int TDataTable::OrdinalOfNominalID(int Col, const QString& ID, bool IgnoreCase) const {
    if (!IsCol(Col) || !IsCategorial(Col))
        return 0;
    return FVType[static_cast<size_t>(Col - 1)].Find(TNominalIDStr(ID), IgnoreCase);
}

int TDataTable::AddNominalID(int Col, const QString& MScaleID) {
    return AddNominalID(Col, TNominalIDStr(MScaleID));
}

int TDataTable::AddNominalID(int Col, const TNominalIDStr& id) {
    if (!IsCol(Col) || id.IsEmpty())
        return 0;
    TVTypeSpec& type = FVType[static_cast<size_t>(Col - 1)];
    if (IsCategorial(Col))
        if (const int found = type.Find(id, true))
            return found;
    const int slot = type.FirstFreeSlot();
    if (slot == 0)
        return 0;
    type.MScaleType = stNominal;
    type.SetID(slot, id);
    ChangedSetup();
    return slot;
}

void TDataTable::ClearNominalIDs(int Col) {
    if (!IsCol(Col))
        return;
    FVType[static_cast<size_t>(Col - 1)].ClearIDs();
    ChangedSetup();
}

QString TDataTable::NominalID(int ColIx, int OrdVal) const {
    if (!IsCol(ColIx) || OrdVal < 1 || OrdVal > MaxNominalIDs || !IsCategorial(ColIx))
        return {};
    return FVType[static_cast<size_t>(ColIx - 1)].ID(OrdVal).ToString();
}

void TDataTable::SetNominalID(int ColIx, int OrdVal, const QString& MScaleID) {
    if (!IsCol(ColIx) || OrdVal < 1 || OrdVal > MaxNominalIDs)
        return;
    if (MScaleID.isEmpty() || IsCategorial(ColIx))
        FVType[static_cast<size_t>(ColIx - 1)].SetID(OrdVal, TNominalIDStr(MScaleID));
    ChangedSetup();
}

TIntArray TDataTable::ListOfCategorialVars() const {
    TIntArray columns;
    for (int c = 1; c <= FNrOfCols; ++c)
        if (IsCategorial(c))
            columns.push_back(c);
    return columns;
}

QString TDataTable::ElemNominal(int ACol, int ARow) const {
    if (!IsCell(ACol, ARow) || !IsCategorial(ACol))
        return {};
    const double v = std::nearbyint(NumericData->GetVal(ACol, ARow));
    if (v >= 1 && v <= MaxNominalIDs)
        return FVType[static_cast<size_t>(ACol - 1)].ID(static_cast<int>(v)).ToString();
    return OrdinalText(v).left(NominalIDLength);
}

void TDataTable::SetElemNominal(int ACol, int ARow, const QString& Value) {
    // An empty ID would leave the cell pointing at a free slot, which a later
    // ID would take over.
    if (!IsCell(ACol, ARow) || Value.isEmpty())
        return;
    const TNominalIDStr id(Value);
    TVTypeSpec& type = FVType[static_cast<size_t>(ACol - 1)];
    int ordinal = IsCategorial(ACol) ? type.Find(id, true) : 0;
    if (ordinal == 0) {
        ordinal = type.FirstFreeSlot();
        if (ordinal == 0)
            throw EDudDataTableError(
                ComponentMessage(QStringLiteral("number of available nominal values exceeded")));
        type.SetID(ordinal, id);
    }
    NumericData->SetVal(ACol, ARow, ordinal);
    ChangedData();
}
