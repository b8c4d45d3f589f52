// The string grid and its cell store.

#include "FormsGrid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>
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

// ---- TGridCellStore --------------------------------------------------------------------------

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

std::size_t TGridCellStore::CellSize(const TColumn& column, std::uint32_t at,
                                     std::size_t* length) {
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

// ---- TStringGrid -----------------------------------------------------------------------------

TStringGrid::TStringGrid(QWidget* parent) : TControl<QAbstractScrollArea>(parent) {
    setFocusPolicy(Qt::StrongFocus);
    FColWidths.assign(static_cast<std::size_t>(FColCount), FDefaultColWidth);
    FCells.SetRowHint(FRowCount);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    UpdateScrollBars();
}

void TStringGrid::SetColCount(int count) {
    count = std::max(1, count);
    if (count == FColCount)
        return;
    if (count < FColCount)
        FCells.Truncate(count, INT_MAX);
    FColCount = count;
    FColWidths.resize(static_cast<std::size_t>(count), FDefaultColWidth);
    if (FFixedCols >= count)
        FFixedCols = count - 1;
    FCol = std::clamp(FCol, FFixedCols, count - 1);
    FLeftCol = std::clamp(FLeftCol, FFixedCols, MaxLeftCol());
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetRowCount(int count) {
    count = std::max(1, count);
    if (count == FRowCount)
        return;
    if (count < FRowCount)
        FCells.Truncate(INT_MAX, count);
    FCells.SetRowHint(count);
    FRowCount = count;
    if (FFixedRows >= count)
        FFixedRows = count - 1;
    FRow = std::clamp(FRow, FFixedRows, count - 1);
    FTopRow = std::clamp(FTopRow, FFixedRows, MaxTopRow());
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetFixedCols(int count) {
    count = std::clamp(count, 0, FColCount - 1);
    FFixedCols = count;
    FCol = std::max(FCol, count);
    FLeftCol = std::clamp(FLeftCol, count, MaxLeftCol());
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetFixedRows(int count) {
    count = std::clamp(count, 0, FRowCount - 1);
    FFixedRows = count;
    FRow = std::max(FRow, count);
    FTopRow = std::clamp(FTopRow, count, MaxTopRow());
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetCells(int column, int row, const QString& text) {
    if (FCells.Set(column, row, text) && OnScreen(column, row))
        viewport()->update();
}

void TStringGrid::SetDefaultColWidth(int width) {
    FDefaultColWidth = std::max(0, width);
    std::fill(FColWidths.begin(), FColWidths.end(), FDefaultColWidth);
    UpdateScrollBars();
    viewport()->update();
}

int TStringGrid::ColWidths(int column) const {
    return column >= 0 && column < FColCount ? FColWidths[static_cast<std::size_t>(column)]
                                             : FDefaultColWidth;
}

void TStringGrid::SetColWidths(int column, int width) {
    if (column < 0 || column >= FColCount)
        return;
    FColWidths[static_cast<std::size_t>(column)] = std::max(0, width);
    FLeftCol = std::clamp(FLeftCol, FFixedCols, MaxLeftCol());
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetDefaultRowHeight(int height) {
    FRowHeight = std::max(1, height);
    FTopRow = std::clamp(FTopRow, FFixedRows, MaxTopRow());
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetRow(int row) {
    if (row < FFixedRows || row >= FRowCount)
        return;
    MoveCurrent(FCol, row);
}

void TStringGrid::SetCol(int column) {
    if (column < FFixedCols || column >= FColCount)
        return;
    MoveCurrent(column, FRow);
}

void TStringGrid::SetTopRow(int row) {
    FTopRow = std::clamp(row, FFixedRows, MaxTopRow());
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetLeftCol(int column) {
    FLeftCol = std::clamp(column, FFixedCols, MaxLeftCol());
    UpdateScrollBars();
    viewport()->update();
}

QSize TStringGrid::ClientSize() const {
    // Before its first showing the scroll area has not laid out its viewport yet.
    if (testAttribute(Qt::WA_PendingResizeEvent))
        return contentsRect().size();
    return viewport()->size();
}

int TStringGrid::FixedWidth() const {
    int width = 0;
    for (int c = 0; c < FFixedCols; ++c)
        width += ColWidths(c) + 1;
    return width;
}

int TStringGrid::FixedHeight() const {
    return FFixedRows * (FRowHeight + 1);
}

int TStringGrid::VisibleRowCount() const {
    return std::max(0, (ClientSize().height() - FixedHeight()) / (FRowHeight + 1));
}

int TStringGrid::MaxTopRow() const {
    return std::max(FFixedRows, FRowCount - std::max(1, VisibleRowCount()));
}

int TStringGrid::MaxLeftCol() const {
    // The leftmost column from which the remaining columns fit beside the fixed ones.
    const int room = ClientSize().width() - FixedWidth();
    int column = FColCount - 1;
    int used = ColWidths(column) + 1;
    while (column > FFixedCols && used + ColWidths(column - 1) + 1 <= room) {
        --column;
        used += ColWidths(column) + 1;
    }
    return std::max(FFixedCols, column);
}

int TStringGrid::ColumnLeft(int column) const {
    if (column < 0 || column >= FColCount || (column >= FFixedCols && column < FLeftCol))
        return -1;
    int x = 0;
    if (column < FFixedCols) {
        for (int c = 0; c < column; ++c)
            x += ColWidths(c) + 1;
        return x;
    }
    x = FixedWidth();
    for (int c = FLeftCol; c < column; ++c)
        x += ColWidths(c) + 1;
    return x;
}

int TStringGrid::RowTop(int row) const {
    if (row < 0 || row >= FRowCount || (row >= FFixedRows && row < FTopRow))
        return -1;
    if (row < FFixedRows)
        return row * (FRowHeight + 1);
    return FixedHeight() + (row - FTopRow) * (FRowHeight + 1);
}

QRect TStringGrid::CellRect(int column, int row) const {
    const int x = ColumnLeft(column);
    const int y = RowTop(row);
    if (x < 0 || y < 0)
        return QRect();
    return QRect(x, y, ColWidths(column), FRowHeight);
}

bool TStringGrid::OnScreen(int column, int row) const {
    if (!isVisible() || column >= FColCount || row >= FRowCount)
        return false;
    return row < FFixedRows || (row >= FTopRow && row <= FTopRow + VisibleRowCount());
}

void TStringGrid::MouseToCell(int x, int y, int& column, int& row) const {
    column = -1;
    row = -1;
    if (x < 0 || y < 0 || x >= ClientSize().width() || y >= ClientSize().height())
        return;
    // Column: the fixed ones, then the scrolled ones from LeftCol; a cell owns its right line.
    int left = 0;
    for (int c = 0; c < FColCount; ++c) {
        if (c == FFixedCols)
            c = FLeftCol;
        if (c >= FColCount)
            break;
        const int right = left + ColWidths(c);
        if (x <= right) {
            column = c;
            break;
        }
        left = right + 1;
    }
    const int pitch = FRowHeight + 1;
    if (y < FixedHeight())
        row = y / pitch;
    else if (const int r = FTopRow + (y - FixedHeight()) / pitch; r < FRowCount)
        row = r;
    if (column < 0 || row < 0)
        column = row = -1;
}

void TStringGrid::MoveCurrent(int column, int row) {
    FCol = column;
    FRow = row;
    ScrollIntoView(column, row);
    viewport()->update();
}

void TStringGrid::ScrollIntoView(int column, int row) {
    const int visibleRows = std::max(1, VisibleRowCount());
    if (row >= FFixedRows) {
        if (row < FTopRow)
            FTopRow = row;
        else if (row >= FTopRow + visibleRows)
            FTopRow = row - visibleRows + 1;
        FTopRow = std::clamp(FTopRow, FFixedRows, MaxTopRow());
    }
    if (column >= FFixedCols) {
        if (column < FLeftCol)
            FLeftCol = column;
        while (FLeftCol < column && ColumnLeft(column) + ColWidths(column) > ClientSize().width())
            ++FLeftCol;
        FLeftCol = std::clamp(FLeftCol, FFixedCols, MaxLeftCol());
    }
    UpdateScrollBars();
}

void TStringGrid::UpdateScrollBars() {
    const bool was = FSyncingBars;
    FSyncingBars = true;
    FTopRow = std::clamp(FTopRow, FFixedRows, MaxTopRow());
    FLeftCol = std::clamp(FLeftCol, FFixedCols, MaxLeftCol());
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, MaxTopRow() - FFixedRows);
    vertical->setPageStep(std::max(1, VisibleRowCount()));
    vertical->setSingleStep(1);
    vertical->setValue(FTopRow - FFixedRows);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, MaxLeftCol() - FFixedCols);
    horizontal->setPageStep(1);
    horizontal->setSingleStep(1);
    horizontal->setValue(FLeftCol - FFixedCols);
    FSyncingBars = was;
}

void TStringGrid::scrollContentsBy(int, int) {
    if (FSyncingBars)
        return;
    FTopRow = FFixedRows + verticalScrollBar()->value();
    FLeftCol = FFixedCols + horizontalScrollBar()->value();
    viewport()->update();
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TStringGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QPalette& colors = palette();
    const QRect area = event->rect();
    const QColor lines = colors.color(QPalette::Mid);
    const int width = viewport()->width();
    const int height = viewport()->height();

    auto paintRow = [&](int row, int y) {
        int x = 0;
        for (int c = 0; c < FColCount && x < width; ++c) {
            if (c == FFixedCols)
                c = FLeftCol;
            if (c >= FColCount)
                break;
            const int w = ColWidths(c);
            const QRect cell(x, y, w, FRowHeight);
            if (cell.intersects(area)) {
                const bool fixed = c < FFixedCols || row < FFixedRows;
                const bool current = !fixed && c == FCol && row == FRow;
                QPalette::ColorRole back = fixed ? QPalette::Button : QPalette::Base;
                QPalette::ColorRole fore = fixed ? QPalette::ButtonText : QPalette::Text;
                if (current) {
                    back = QPalette::Highlight;
                    fore = QPalette::HighlightedText;
                }
                painter.fillRect(cell, colors.brush(back));
                const QString text = FCells.Get(c, row);
                if (!text.isEmpty()) {
                    painter.setPen(colors.color(fore));
                    painter.drawText(cell.adjusted(2, 0, -2, 0),
                                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
                }
                if (current && hasFocus()) {
                    QPen focus(colors.color(QPalette::HighlightedText), 1, Qt::DotLine);
                    painter.setPen(focus);
                    painter.drawRect(cell.adjusted(0, 0, -1, -1));
                }
                painter.setPen(lines);
                painter.drawLine(x + w, y, x + w, y + FRowHeight);
                painter.drawLine(x, y + FRowHeight, x + w, y + FRowHeight);
            }
            x += w + 1;
        }
    };

    int y = 0;
    for (int r = 0; r < FFixedRows && y < height; ++r, y += FRowHeight + 1)
        paintRow(r, y);
    for (int r = FTopRow; r < FRowCount && y < height; ++r, y += FRowHeight + 1)
        paintRow(r, y);
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    int column = -1;
    int row = -1;
    const QPoint at = event->position().toPoint();
    MouseToCell(at.x(), at.y(), column, row);
    if (column >= FFixedCols && row >= FFixedRows)
        MoveCurrent(column, row);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (!OnMouseUp)
        return;
    const QPoint at = event->position().toPoint();
    RunGuarded([&] { OnMouseUp(this, event->button(), event->modifiers(), at.x(), at.y()); });
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
    int column = FCol;
    int row = FRow;
    const int page = std::max(1, VisibleRowCount());
    switch (event->key()) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_PageUp:
        row -= page;
        break;
    case Qt::Key_PageDown:
        row += page;
        break;
    case Qt::Key_Left:
        --column;
        break;
    case Qt::Key_Right:
        ++column;
        break;
    case Qt::Key_Home:
        row = FFixedRows;
        break;
    case Qt::Key_End:
        row = FRowCount - 1;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    MoveCurrent(std::clamp(column, FFixedCols, FColCount - 1),
                std::clamp(row, FFixedRows, FRowCount - 1));
}
