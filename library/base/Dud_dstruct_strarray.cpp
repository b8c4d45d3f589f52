// Dud_dstruct: the string array TStringArray: its pools, resizing, cells,
// attributes and row editing.

#include "Dud_dstruct.h"

#include "Dud_stringl.h"

#include "RtlNumText.h"
#include "RtlTextFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace {

constexpr int PoolBytes = int(std::tuple_size_v<TStringPool>);
constexpr int MaxTextLength = 255;
// A reference holds the pool number in its upper 16 bits.
constexpr int MaxPools = 65535;
// Tables larger than this are refused without asking the allocator.
constexpr std::uint64_t MaxTableBytes = std::uint64_t{1} << 40;

std::uint32_t Reference(int pool, int position) {
    return (std::uint32_t(pool) << 16) | std::uint32_t(position);
}
int PoolOf(std::uint32_t ref) {
    return int(ref >> 16);
}
int PositionOf(std::uint32_t ref) {
    return int(ref & 0xFFFF);
}

QString ErrorText(const QString& text) {
    return QStringLiteral("Class TStringArray: ") + text;
}

} // namespace

TStringArray::TStringArray(QObject* AOwner) : TComponent(AOwner) {
    try {
        if (!Reallocate(1, 1))
            throw std::bad_alloc();
        ResetPools();
    } catch (const std::bad_alloc&) {
        throw EDudDStructError(ErrorText(QStringLiteral("failed to initialize (out of memory)")));
    }
}

TStringArray::~TStringArray() = default;

void TStringArray::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TStringArray*>(Source);
    if (src == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    if (src == this)
        return;
    std::vector<std::unique_ptr<TStringPool>> pools;
    pools.reserve(src->FStgPool.size());
    for (const auto& pool : src->FStgPool)
        pools.push_back(std::make_unique<TStringPool>(*pool));
    auto refs = src->FPoiArray;
    auto sortIx = src->FSortIx;
    auto rowAttrib = src->FRowAttrib;
    auto colAttrib = src->FColAttrib;
    auto firstFree = src->FFirstFree;
    auto roomTree = src->FRoomTree;
    // Everything is copied before anything changes, so a failure leaves this array whole.
    FStgPool = std::move(pools);
    FPoiArray = std::move(refs);
    FSortIx = std::move(sortIx);
    FRowAttrib = std::move(rowAttrib);
    FColAttrib = std::move(colAttrib);
    FFirstFree = std::move(firstFree);
    FRoomTree = std::move(roomTree);
    FNCol = src->FNCol;
    FNRow = src->FNRow;
    FAllocRowsBy = src->FAllocRowsBy;
    FRAllocated = src->FRAllocated;
    FNumPoolAddr = src->FNumPoolAddr;
    OnChange = src->OnChange;
    OnBeforeSortExchange = src->OnBeforeSortExchange;
    OnPercentDone = src->OnPercentDone;
}

void TStringArray::AssignTo(TPersistent* Dest) const {
    if (auto* dest = dynamic_cast<TStringArray*>(Dest)) {
        dest->Assign(this);
        return;
    }
    TPersistent::AssignTo(Dest);
}

void TStringArray::Changed() {
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------------------
// Pools

void TStringArray::ResetPools() {
    std::vector<std::unique_ptr<TStringPool>> pools;
    pools.push_back(std::make_unique<TStringPool>());
    FStgPool = std::move(pools);
    FFirstFree.assign(1, 1);
    FNumPoolAddr = 1;
    RebuildRoomTree();
}

QByteArrayView TStringArray::TextOf(std::uint32_t ref) const {
    if (ref == 0)
        return {};
    const std::uint8_t* at = FStgPool[std::size_t(PoolOf(ref) - 1)]->data() + PositionOf(ref);
    return QByteArrayView(at + 1, *at);
}

void TStringArray::RebuildRoomTree() {
    std::size_t leaves = 1;
    while (leaves < FStgPool.size())
        leaves *= 2;
    FRoomTree.assign(2 * leaves, 0);
    for (std::size_t p = 0; p < FStgPool.size(); ++p)
        FRoomTree[leaves + p] = PoolBytes - FFirstFree[p];
    for (std::size_t node = leaves - 1; node >= 1; --node)
        FRoomTree[node] = std::max(FRoomTree[2 * node], FRoomTree[2 * node + 1]);
}

void TStringArray::UpdateRoom(std::size_t p) {
    std::size_t node = FRoomTree.size() / 2 + p;
    FRoomTree[node] = PoolBytes - FFirstFree[p];
    for (node /= 2; node >= 1; node /= 2)
        FRoomTree[node] = std::max(FRoomTree[2 * node], FRoomTree[2 * node + 1]);
}

std::uint32_t TStringArray::NewPlace(int len) {
    // The first pool with room, found through the tree of the largest rooms
    // (FirstFree + len + 1 <= 32768 is room >= len + 1).
    const int need = len + 1;
    if (FRoomTree[1] >= need) {
        const std::size_t leaves = FRoomTree.size() / 2;
        std::size_t node = 1;
        while (node < leaves)
            node = FRoomTree[2 * node] >= need ? 2 * node : 2 * node + 1;
        const std::size_t p = node - leaves;
        const int at = FFirstFree[p];
        FFirstFree[p] = at + need;
        UpdateRoom(p);
        return Reference(int(p) + 1, at);
    }
    if (FNumPoolAddr >= MaxPools)
        throw EDudDStructError(ErrorText(QStringLiteral("string pools exhausted")));
    FStgPool.push_back(std::make_unique<TStringPool>());
    FFirstFree.push_back(need + 1);
    ++FNumPoolAddr;
    if (FStgPool.size() > FRoomTree.size() / 2)
        RebuildRoomTree();
    else
        UpdateRoom(FStgPool.size() - 1);
    return Reference(FNumPoolAddr, 1);
}

void TStringArray::StoreText(std::uint32_t& ref, QByteArrayView text) {
    const int len = int(std::min<qsizetype>(text.size(), MaxTextLength));
    if (ref == 0 || TextOf(ref).size() < len)
        ref = NewPlace(len);
    std::uint8_t* at = FStgPool[std::size_t(PoolOf(ref) - 1)]->data() + PositionOf(ref);
    at[0] = std::uint8_t(len);
    std::copy_n(text.data(), len, at + 1);
}

void TStringArray::GarbageCollection() {
    // The cells of each pool, in the order column 0..NrOfColumns, stored row
    // 1..NrOfRows (a counting sort by pool keeps that order).
    std::vector<std::size_t> start(std::size_t(FNumPoolAddr) + 1, 0);
    for (int c = 0; c <= FNCol; ++c)
        for (int r = 0; r < FNRow; ++r)
            if (const std::uint32_t ref = FPoiArray[std::size_t(c)][std::size_t(r)]; ref != 0)
                ++start[std::size_t(PoolOf(ref))];
    for (std::size_t p = 1; p < start.size(); ++p)
        start[p] += start[p - 1];
    std::vector<std::uint32_t*> cells(start.back());
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (int c = 0; c <= FNCol; ++c)
        for (int r = 0; r < FNRow; ++r)
            if (std::uint32_t& ref = FPoiArray[std::size_t(c)][std::size_t(r)]; ref != 0)
                cells[next[std::size_t(PoolOf(ref) - 1)]++] = &ref;

    TStringPool image{};
    for (int p = 0; p < FNumPoolAddr; ++p) {
        TStringPool& pool = *FStgPool[std::size_t(p)];
        int at = 1;
        for (std::size_t i = start[std::size_t(p)]; i < start[std::size_t(p) + 1]; ++i) {
            std::uint32_t& ref = *cells[i];
            const int from = PositionOf(ref);
            const int bytes = pool[std::size_t(from)] + 1;
            std::copy_n(pool.data() + from, bytes, image.data() + at);
            ref = Reference(p + 1, at);
            at += bytes;
        }
        std::copy_n(image.data() + 1, at - 1, pool.data() + 1);
        FFirstFree[std::size_t(p)] = at;
    }
    RebuildRoomTree();
}

// ---------------------------------------------------------------------------
// Size

void TStringArray::ResetSortIndex() {
    FSortIx.Reset();
}

bool TStringArray::Reallocate(int Nc, int Nr) {
    const long long by = std::max(FAllocRowsBy, 1);
    const long long alloc = by * ((Nr - 1) / by + 1);
    if (alloc > INT_MAX)
        return false;
    const unsigned __int128 bytes = static_cast<unsigned __int128>(alloc) * (Nc + 1ULL) * 4 +
                                    static_cast<unsigned __int128>(alloc) * 5 + std::uint64_t(Nc);
    if (bytes > MaxTableBytes)
        return false;
    const std::size_t rows = std::size_t(alloc);
    const std::size_t oldRows = std::size_t(FRAllocated);
    const std::size_t columns = std::size_t(Nc) + 1;
    const std::size_t common = std::min(FPoiArray.size(), columns);
    const std::size_t oldAttribs = FColAttrib.size();
    // The tables grow in place (geometrically, so adding rows one block at a
    // time stays cheap); everything that may fail comes first and is undone on
    // failure, so the array stays as it was.
    std::vector<std::vector<std::uint32_t>> added;
    try {
        FPoiArray.reserve(columns);
        for (std::size_t c = common; c < columns; ++c)
            added.emplace_back(rows, 0);
        if (std::size_t(Nc) > oldAttribs)
            FColAttrib.resize(std::size_t(Nc), 0);
        if (rows > oldRows) {
            for (std::size_t c = 0; c < common; ++c)
                FPoiArray[c].resize(rows, 0);
            FRowAttrib.resize(rows, 0);
            FSortIx.resize(rows);
        }
    } catch (const std::exception&) { // bad_alloc or length_error
        for (std::size_t c = 0; c < common; ++c)
            FPoiArray[c].resize(std::min(FPoiArray[c].size(), oldRows));
        FRowAttrib.resize(std::min(FRowAttrib.size(), oldRows));
        FSortIx.resize(std::min(FSortIx.size(), oldRows));
        FColAttrib.resize(oldAttribs);
        return false;
    }
    FColAttrib.resize(std::size_t(Nc));
    FPoiArray.resize(common);
    for (auto& column : added)
        FPoiArray.push_back(std::move(column));
    const std::size_t keep = std::min(std::size_t(std::min(FNRow, Nr)), rows);
    for (auto& column : FPoiArray) {
        column.resize(rows);
        std::fill(column.begin() + keep, column.end(), 0);
    }
    FRowAttrib.resize(rows);
    std::fill(FRowAttrib.begin() + keep, FRowAttrib.end(), 0);
    FSortIx.resize(rows);
    FRAllocated = int(alloc);
    FNCol = Nc;
    FNRow = Nr;
    ResetSortIndex();
    return true;
}

bool TStringArray::Resize(int Nc, int Nr) {
    if (Nc == FNCol && Nr == FNRow)
        return true;
    if (Nc < 1 || Nr < 1)
        return false;
    bool done = true;
    if (Nc != FNCol || Nr > FRAllocated) {
        done = Reallocate(Nc, Nr);
    } else {
        // Same columns, within the allocation: the rows dropped or added are emptied.
        const std::size_t from = std::size_t(std::min(FNRow, Nr));
        const std::size_t to = std::size_t(std::max(FNRow, Nr));
        for (auto& column : FPoiArray)
            std::fill(column.begin() + from, column.begin() + to, 0);
        std::fill(FRowAttrib.begin() + from, FRowAttrib.begin() + to, 0);
        FNRow = Nr;
        ResetSortIndex();
    }
    Changed();
    return done;
}

int TStringArray::AddRow() {
    Resize(FNCol, FNRow + 1);
    return FNRow;
}

void TStringArray::Clear() {
    for (auto& column : FPoiArray)
        std::fill(column.begin(), column.end(), 0);
    std::fill(FRowAttrib.begin(), FRowAttrib.end(), 0);
    std::fill(FColAttrib.begin(), FColAttrib.end(), 0);
    ResetSortIndex();
    ResetPools();
}

void TStringArray::Fill(const QString& s) {
    if (s.isEmpty()) {
        Clear();
        return;
    }
    for (int c = 0; c <= FNCol; ++c)
        for (int r = 1; r <= FNRow; ++r)
            SetString(c, r, s);
}

// ---------------------------------------------------------------------------
// Cells and attributes

QString TStringArray::GetString(int c, int r) const {
    if (!InsideCell(c, r))
        return {};
    const QByteArrayView text = TextOf(FPoiArray[std::size_t(c)][Stored(r)]);
    return QString::fromLatin1(text.data(), text.size());
}

void TStringArray::SetString(int c, int r, const QString& s) {
    if (!InsideCell(c, r))
        return;
    StoreText(FPoiArray[std::size_t(c)][Stored(r)], EncodeCodePage(s));
    Changed();
}

double TStringArray::GetAsNumber(int c, int r) const {
    const QString text = GetString(c, r);
    QString number = StripLTBlanks(text);
    if (number.isEmpty())
        return 0;
    number.replace(u',', u'.');
    double value = 0;
    if (!TryStrToFloat(number, value))
        throw EDudDStructError(ErrorText(
            QStringLiteral("invalid numeric string: [%1,%2]: %3").arg(c).arg(r).arg(text)));
    return value;
}

int TStringArray::GetAsInteger(int c, int r) const {
    const double value = GetAsNumber(c, r);
    if (value < -2147483647.0)
        return -2147483647;
    if (value > 2147483647.0)
        return 2147483647;
    return int(std::nearbyint(value));
}

std::uint8_t TStringArray::GetRowAttrib(int r) const {
    return r >= 1 && r <= FNRow ? FRowAttrib[Stored(r)] : 0;
}

void TStringArray::SetRowAttrib(int r, std::uint8_t b) {
    if (r < 1 || r > FNRow)
        return;
    FRowAttrib[Stored(r)] = b;
    Changed();
}

std::uint8_t TStringArray::GetColAttrib(int c) const {
    return c >= 1 && c <= FNCol ? FColAttrib[std::size_t(c - 1)] : 0;
}

void TStringArray::SetColAttrib(int c, std::uint8_t b) {
    if (c < 1 || c > FNCol)
        return;
    FColAttrib[std::size_t(c - 1)] = b;
    Changed();
}

int TStringArray::GetSortOrder(int ix) const {
    return ix >= 1 && ix <= FNRow ? FSortIx[std::size_t(ix - 1)] : -1;
}

void TStringArray::SetSortOrder(int ix, int position) {
    if (ix >= 1 && ix <= FNRow && position >= 1 && position <= FNRow)
        FSortIx[std::size_t(ix - 1)] = position;
}

bool TStringArray::ColumnEmpty(int ACol) const {
    for (int r = 1; r <= FNRow; ++r)
        if (!StripLTBlanks(GetString(ACol, r)).isEmpty())
            return false;
    return true;
}

bool TStringArray::RowEmpty(int ARow) const {
    for (int c = 1; c <= FNCol; ++c)
        if (!StripLTBlanks(GetString(c, ARow)).isEmpty())
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Rows

void TStringArray::UnSort() {
    ResetSortIndex();
    Changed();
}

void TStringArray::CommitSorting() {
    const std::size_t rows = std::size_t(FNRow);
    std::vector<std::uint8_t> shown(rows, 0);
    std::vector<std::uint8_t> rowAttrib(FRowAttrib.size(), 0);
    for (std::size_t d = 0; d < rows; ++d)
        rowAttrib[d] = FRowAttrib[Stored(int(d) + 1)];
    for (auto& column : FPoiArray) {
        std::vector<std::uint32_t> moved(column.size(), 0);
        std::fill(shown.begin(), shown.end(), 0);
        for (std::size_t d = 0; d < rows; ++d) {
            const std::size_t p = Stored(int(d) + 1);
            if (!shown[p]) {
                moved[d] = column[p];
                shown[p] = 1;
            } else if (column[p] != 0) {
                // A stored row shown twice: the later cell gets its own copy,
                // so that no two cells share a place that an overwrite changes.
                const QByteArray text = TextOf(column[p]).toByteArray();
                StoreText(moved[d], text);
            }
        }
        column = std::move(moved);
    }
    FRowAttrib = std::move(rowAttrib);
    ResetSortIndex();
}

void TStringArray::InsertRow(int r) {
    if (r < 1 || r > FNRow)
        return;
    const int p = FSortIx[std::size_t(r - 1)];
    const int oldRows = FNRow;
    std::vector<std::int32_t> sortIx(FSortIx.begin(), FSortIx.begin() + oldRows);
    if (oldRows + 1 > FRAllocated) {
        if (!Reallocate(FNCol, oldRows + 1))
            return;
    } else {
        FNRow = oldRows + 1;
    }
    // Stored rows p..old last move one down; stored row p becomes empty.
    const std::size_t at = std::size_t(p - 1);
    for (auto& column : FPoiArray) {
        std::copy_backward(column.begin() + at, column.begin() + oldRows,
                           column.begin() + oldRows + 1);
        column[at] = 0;
    }
    std::copy_backward(FRowAttrib.begin() + at, FRowAttrib.begin() + oldRows,
                       FRowAttrib.begin() + oldRows + 1);
    FRowAttrib[at] = 0;
    for (std::int32_t& s : sortIx)
        if (s >= p)
            ++s;
    sortIx.insert(sortIx.begin() + (r - 1), p);
    std::copy(sortIx.begin(), sortIx.end(), FSortIx.begin());
    Changed();
}

void TStringArray::RemoveRow(int r) {
    if (r < 1 || r > FNRow)
        return;
    if (FNRow == 1) {
        for (auto& column : FPoiArray)
            column[0] = 0;
        FRowAttrib[0] = 0;
        Changed();
        return;
    }
    const int p = FSortIx[std::size_t(r - 1)];
    const std::size_t at = std::size_t(p - 1);
    const std::size_t last = std::size_t(FNRow - 1);
    for (auto& column : FPoiArray) {
        std::copy(column.begin() + at + 1, column.begin() + last + 1, column.begin() + at);
        column[last] = 0;
    }
    std::copy(FRowAttrib.begin() + at + 1, FRowAttrib.begin() + last + 1, FRowAttrib.begin() + at);
    FRowAttrib[last] = 0;
    // Entry r leaves the index; the stored rows after p are one lower now.
    const auto shown = FSortIx.begin() + FNRow;
    std::copy(FSortIx.begin() + r, shown, FSortIx.begin() + (r - 1));
    --FNRow;
    FSortIx[std::size_t(FNRow)] = FNRow + 1;
    std::for_each(FSortIx.begin(), shown - 1, [p](std::int32_t& s) {
        if (s > p)
            --s;
    });
    Changed();
}

void TStringArray::CopyRow(int Source, int Target) {
    if (Source < 1 || Source > FNRow || Target < 1 || Target > FNRow)
        return;
    const std::size_t from = Stored(Source);
    const std::size_t to = Stored(Target);
    if (from == to)
        return;
    for (auto& column : FPoiArray) {
        if (column[from] == 0) {
            column[to] = 0;
        } else {
            const QByteArray text = TextOf(column[from]).toByteArray();
            StoreText(column[to], text);
        }
    }
    FRowAttrib[to] = FRowAttrib[from];
}
