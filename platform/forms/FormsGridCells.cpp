// The string grid's cell store.

#include "FormsGridCells.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {
std::size_t VarintSize(std::size_t value) {
    std::size_t size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

void PutVarint(char* out, std::size_t value) {
    while (value >= 0x80) {
        *out++ = static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    *out = static_cast<char>(value);
}

// Reads a length; returns the bytes it took.
std::size_t GetVarint(const char* in, std::size_t* value) {
    std::size_t result = 0;
    std::size_t used = 0;
    int shift = 0;
    unsigned char byte = 0;
    do {
        byte = static_cast<unsigned char>(in[used++]);
        result |= static_cast<std::size_t>(byte & 0x7F) << shift;
        shift += 7;
    } while (byte & 0x80);
    *value = result;
    return used;
}

bool IsAscii(QStringView text) {
    const char16_t* chars = text.utf16();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        if (chars[i] >= 0x80)
            return false;
    }
    return true;
}

// A column is compacted when its dead bytes pass this and half of its buffer.
constexpr std::size_t CompactThreshold = 4096;
} // namespace

void TGridCellStore::TBytes::Reserve(std::size_t capacity) {
    if (capacity <= Capacity && Data)
        return;
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (Size > 0)
        std::memcpy(grown.get(), Data.get(), Size);
    Data = std::move(grown);
    Capacity = capacity;
}

char* TGridCellStore::TBytes::Append(std::size_t n) {
    if (Size + n > Capacity)
        Reserve(std::max(Size + n, Capacity + Capacity / 2));
    char* at = Data.get() + Size;
    Size += n;
    return at;
}

std::size_t TGridCellStore::CellSize(const TColumn& column, std::uint32_t at, std::size_t* length) {
    std::size_t n = 0;
    const std::size_t prefix = GetVarint(column.Bytes.Data.get() + at, &n);
    if (length)
        *length = n;
    return prefix + n;
}

bool TGridCellStore::Holds(const TColumn& column, std::uint32_t at, QStringView text) {
    std::size_t length = 0;
    const std::size_t prefix = GetVarint(column.Bytes.Data.get() + at, &length);
    if (length != static_cast<std::size_t>(text.size()))
        return false;
    const char* stored = column.Bytes.Data.get() + at + prefix;
    const char16_t* chars = text.utf16();
    for (std::size_t i = 0; i < length; ++i) {
        if (chars[i] >= 0x80 ||
            static_cast<char16_t>(static_cast<unsigned char>(stored[i])) != chars[i])
            return false;
    }
    return true;
}

QString TGridCellStore::Get(int column, int row) const {
    if (column < 0 || row < 0 || static_cast<std::size_t>(column) >= FColumns.size())
        return QString();
    const TColumn& c = FColumns[static_cast<std::size_t>(column)];
    const auto r = static_cast<std::size_t>(row);
    if (r >= c.At.size() || c.At[r] == Empty)
        return QString();
    std::size_t length = 0;
    const char* cell = c.Bytes.Data.get() + c.At[r];
    const std::size_t prefix = GetVarint(cell, &length);
    return QString::fromUtf8(cell + prefix, static_cast<qsizetype>(length));
}

bool TGridCellStore::Set(int column, int row, QStringView text) {
    if (column < 0 || row < 0)
        return false;
    const auto col = static_cast<std::size_t>(column);
    const auto r = static_cast<std::size_t>(row);
    if (text.isEmpty()) {
        if (col >= FColumns.size())
            return false;
        TColumn& c = FColumns[col];
        if (r >= c.At.size() || c.At[r] == Empty)
            return false;
        c.Dead += CellSize(c, c.At[r], nullptr);
        c.At[r] = Empty;
        CompactIfMostlyDead(c);
        return true;
    }

    if (col >= FColumns.size())
        FColumns.resize(col + 1);
    TColumn& c = FColumns[col];
    if (r >= c.At.size()) {
        if (r >= c.At.capacity())
            c.At.reserve(std::max({r + 1, FRowHint, c.At.capacity() * 3 / 2}));
        c.At.resize(r + 1, Empty);
    }
    if (c.At[r] != Empty && Holds(c, c.At[r], text))
        return false;

    // ASCII is written straight from the text; anything else through its UTF-8.
    const bool ascii = IsAscii(text);
    if (!ascii)
        FScratch = text.toUtf8();
    const std::size_t length =
        ascii ? static_cast<std::size_t>(text.size()) : static_cast<std::size_t>(FScratch.size());
    const std::size_t need = VarintSize(length) + length;

    char* cell = nullptr;
    if (const std::uint32_t at = c.At[r]; at != Empty) {
        std::size_t oldLength = 0;
        const std::size_t oldSize = CellSize(c, at, &oldLength);
        const char* old = c.Bytes.Data.get() + at + (oldSize - oldLength);
        if (!ascii && oldLength == length && std::memcmp(old, FScratch.constData(), length) == 0)
            return false;
        if (need <= oldSize) {
            cell = c.Bytes.Data.get() + at;
            c.Dead += oldSize - need;
        } else {
            c.Dead += oldSize;
            c.At[r] = Empty;
            CompactIfMostlyDead(c);
        }
    }
    if (!cell) {
        if (c.Bytes.Size + need >= Empty)
            throw std::length_error("TStringGrid: a column holds more than 4 GB of text");
        c.At[r] = static_cast<std::uint32_t>(c.Bytes.Size);
        cell = c.Bytes.Append(need);
    }
    PutVarint(cell, length);
    cell += need - length;
    if (ascii) {
        const char16_t* chars = text.utf16();
        for (std::size_t i = 0; i < length; ++i)
            cell[i] = static_cast<char>(chars[i]);
    } else {
        std::memcpy(cell, FScratch.constData(), length);
    }
    return true;
}

void TGridCellStore::CompactIfMostlyDead(TColumn& column) {
    if (column.Dead > CompactThreshold && column.Dead * 2 > column.Bytes.Size)
        Compact(column);
}

void TGridCellStore::Compact(TColumn& column) {
    TBytes packed;
    packed.Reserve(std::max<std::size_t>(column.Bytes.Size - column.Dead, 1));
    for (std::uint32_t& at : column.At) {
        if (at == Empty)
            continue;
        const std::size_t size = CellSize(column, at, nullptr);
        const auto moved = static_cast<std::uint32_t>(packed.Size);
        std::memcpy(packed.Append(size), column.Bytes.Data.get() + at, size);
        at = moved;
    }
    column.Bytes = std::move(packed);
    column.Dead = 0;
}

void TGridCellStore::Truncate(int columns, int rows) {
    const auto keepColumns = static_cast<std::size_t>(std::max(0, columns));
    const auto keepRows = static_cast<std::size_t>(std::max(0, rows));
    if (FColumns.size() > keepColumns) {
        FColumns.resize(keepColumns);
        FColumns.shrink_to_fit();
    }
    for (TColumn& c : FColumns) {
        if (c.At.size() <= keepRows)
            continue;
        for (std::size_t r = keepRows; r < c.At.size(); ++r) {
            if (c.At[r] != Empty)
                c.Dead += CellSize(c, c.At[r], nullptr);
        }
        c.At.resize(keepRows);
        if (c.At.capacity() > 2 * keepRows + 64)
            c.At.shrink_to_fit();
        CompactIfMostlyDead(c);
    }
}

void TGridCellStore::SetRowHint(int rows) {
    FRowHint = static_cast<std::size_t>(std::max(0, rows));
}

void TGridCellStore::Clear() {
    std::vector<TColumn>().swap(FColumns);
}

std::size_t TGridCellStore::MemoryUsage() const {
    std::size_t bytes = FColumns.capacity() * sizeof(TColumn);
    for (const TColumn& c : FColumns)
        bytes += c.At.capacity() * sizeof(std::uint32_t) + c.Bytes.Capacity;
    return bytes;
}
