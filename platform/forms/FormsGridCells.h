#pragma once
// The cell store of the string grid (TStringGrid): the grid's texts packed by column.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Cell texts by column: each column packs its cells' UTF-8 bytes, length first, into one
// buffer and reaches them through a 32-bit offset per row. A cell rewritten with a text no
// longer than before stays in place; a longer one moves to the end; a column is compacted when
// more than half of its buffer is dead. Cells may be written at any row or column; rows and
// columns grow as needed.
class TGridCellStore {
public:
    QString Get(int column, int row) const;
    // Writes a cell; false when it already held the text.
    bool Set(int column, int row, QStringView text);
    // Drops every cell at or beyond `columns` or `rows`.
    void Truncate(int columns, int rows);
    void Clear();
    // The rows a column is expected to reach: its offsets are reserved for them when it grows.
    void SetRowHint(int rows);
    // Bytes held (buffers and offsets, capacity included).
    std::size_t MemoryUsage() const;

private:
    static constexpr std::uint32_t Empty = UINT32_MAX;
    // A growable byte buffer whose new bytes are not cleared first.
    struct TBytes {
        std::unique_ptr<char[]> Data;
        std::size_t Size = 0;
        std::size_t Capacity = 0;
        // Room for n more bytes at the end; grows by half at a time, for less slack than
        // doubling. Returns where they go.
        char* Append(std::size_t n);
        void Reserve(std::size_t capacity);
    };
    struct TColumn {
        std::vector<std::uint32_t> At; // row -> offset of the cell in Bytes, or Empty
        TBytes Bytes;                  // varint length + UTF-8 text, cell after cell
        std::size_t Dead = 0;          // bytes no longer reached
    };
    static std::size_t CellSize(const TColumn& column, std::uint32_t at, std::size_t* length);
    // Whether the cell holds this ASCII text (false also for any other text).
    static bool Holds(const TColumn& column, std::uint32_t at, QStringView text);
    static void Compact(TColumn& column);
    static void CompactIfMostlyDead(TColumn& column);

    std::vector<TColumn> FColumns;
    std::size_t FRowHint = 0;
    QByteArray FScratch; // UTF-8 of a text that is not ASCII
};
