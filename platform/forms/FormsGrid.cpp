// The string grid.

#include "FormsGrid.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Blank pixels between a cell's text and its left and right edges.
constexpr int CellMargin = 2;
} // namespace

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
    FCaptionWidths.clear();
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
    FCaptionWidths.clear();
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
    FCaptionWidths.clear();
    FRow = std::max(FRow, count);
    FTopRow = std::clamp(FTopRow, count, MaxTopRow());
    UpdateScrollBars();
    viewport()->update();
}

void TStringGrid::SetCells(int column, int row, const QString& text) {
    SetCells(column, row, QStringView(text));
}

void TStringGrid::SetCells(int column, int row, QStringView text) {
    if (!FCells.Set(column, row, text))
        return;
    if (row < FFixedRows)
        CaptionsChanged(); // its column may widen or narrow
    else if (OnScreen(column, row))
        viewport()->update();
}

void TStringGrid::SetDefaultColWidth(int width) {
    FDefaultColWidth = std::max(0, width);
    std::fill(FColWidths.begin(), FColWidths.end(), FDefaultColWidth);
    UpdateScrollBars();
    viewport()->update();
}

int TStringGrid::ColWidths(int column) const {
    if (column < 0 || column >= FColCount)
        return FDefaultColWidth;
    if (FCaptionWidths.empty()) {
        FCaptionWidths.resize(static_cast<std::size_t>(FColCount));
        for (int c = 0; c < FColCount; ++c) {
            int widest = 0;
            for (int row = 0; row < FFixedRows; ++row)
                widest = std::max(widest, TextWidth(FCells.Get(c, row)));
            FCaptionWidths[static_cast<std::size_t>(c)] = widest;
        }
    }
    const auto at = static_cast<std::size_t>(column);
    return std::max(FColWidths[at], FCaptionWidths[at]);
}

void TStringGrid::SetColWidths(int column, int width) {
    if (column < 0 || column >= FColCount)
        return;
    FColWidths[static_cast<std::size_t>(column)] = std::max(0, width);
    FLeftCol = std::clamp(FLeftCol, FFixedCols, MaxLeftCol());
    UpdateScrollBars();
    viewport()->update();
}

int TStringGrid::TextWidth(const QString& text) const {
    if (text.isEmpty())
        return 0;
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const double advance = QFontMetricsF(viewport()->font()).horizontalAdvance(shown);
    return static_cast<int>(std::ceil(advance)) + 2 * CellMargin;
}

int TStringGrid::ColTextWidth(int column) const {
    int widest = 0;
    for (int row = 0; row < FRowCount; ++row)
        widest = std::max(widest, TextWidth(FCells.Get(column, row)));
    return widest;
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
    const QScopedValueRollback<bool> syncing(FSyncingBars, true);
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

void TStringGrid::changeEvent(QEvent* event) {
    TControl<QAbstractScrollArea>::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        CaptionsChanged(); // they take another width in the new font
}

void TStringGrid::CaptionsChanged() {
    FCaptionWidths.clear();
    UpdateScrollBars();
    viewport()->update();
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
                    painter.drawText(cell.adjusted(CellMargin, 0, -CellMargin, 0),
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
