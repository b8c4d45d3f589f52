#pragma once
// The string grid: a table of text cells with fixed (header) rows and columns at the top and
// left that stay in place while the rest scrolls, the original framework's indexing
// (Cells(column, row), both from 0, fixed ones included), a current cell, column widths and
// one row height.
//
// The cells live in a compact store (TGridCellStore) and the view paints only the cells on
// screen, so a grid of hundreds of thousands of rows fills quickly and holds about the size of
// its texts plus four bytes a cell.

#include "FormsControls.h"
#include "FormsGridCells.h"

#include <QAbstractScrollArea>

#include <cstdint>
#include <memory>
#include <vector>

class TStringGrid : public TControl<QAbstractScrollArea> {
    Q_OBJECT
    Q_PROPERTY(int ColCount READ ColCount WRITE SetColCount)
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(int FixedCols READ FixedCols WRITE SetFixedCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE SetFixedRows)
    Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    // Size. At least one row and column; the fixed ones stay fewer than the rows and columns.
    // Shrinking drops the cells outside.
    int ColCount() const { return FColCount; }
    void SetColCount(int count);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int count);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int count);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int count);

    // Cells; a read outside the grid gives an empty text, a write outside is kept for when the
    // grid grows to it (negative indices are ignored).
    QString Cells(int column, int row) const { return FCells.Get(column, row); }
    void SetCells(int column, int row, const QString& text);
    void SetCells(int column, int row, QStringView text);

    int DefaultColWidth() const { return FDefaultColWidth; }
    // Sets every column to the width.
    void SetDefaultColWidth(int width);
    // A column's width: the one given, or the width that shows the widest text of its fixed
    // rows (its caption) whole in the grid's font where that is more.
    int ColWidths(int column) const;
    void SetColWidths(int column, int width);
    // The width a column needs to show a text whole in the grid's font: its advance (line ends
    // drawn as blanks) and the cell's margins. ColTextWidth: the widest cell of a column.
    int TextWidth(const QString& text) const;
    int ColTextWidth(int column) const;
    int DefaultRowHeight() const { return FRowHeight; }
    void SetDefaultRowHeight(int height);

    // The current (selected) cell, never a fixed one; a value outside the scrolling cells is
    // ignored. Setting it scrolls it into view.
    int Row() const { return FRow; }
    void SetRow(int row);
    int Col() const { return FCol; }
    void SetCol(int column);
    // The first scrolling row on screen (scroll to a row by setting it).
    int TopRow() const { return FTopRow; }
    void SetTopRow(int row);
    int LeftCol() const { return FLeftCol; }
    void SetLeftCol(int column);
    // Scrolling rows that fit wholly on screen.
    int VisibleRowCount() const;

    // The cell under a point of the client area, or -1 and -1 outside every cell.
    void MouseToCell(int x, int y, int& column, int& row) const;
    // The client rectangle of a cell on screen (empty when it is scrolled away).
    QRect CellRect(int column, int row) const;

    std::size_t MemoryUsage() const { return FCells.MemoryUsage(); }

    // A mouse button released over the grid, with the client position.
    TMouseEvent OnMouseUp;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSize ClientSize() const;
    int ColumnLeft(int column) const; // client x of a column on screen, or -1
    int RowTop(int row) const;        // client y of a row on screen, or -1
    int FixedWidth() const;
    int FixedHeight() const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    void MoveCurrent(int column, int row);
    void ScrollIntoView(int column, int row);
    void UpdateScrollBars();
    // A caption or the font changed: the column widths are found again.
    void CaptionsChanged();
    bool OnScreen(int column, int row) const;

    TGridCellStore FCells;
    std::vector<int> FColWidths;
    // TextWidth of each column's widest fixed-row text; empty until asked for again after a
    // caption, the fixed rows, the size or the font changed.
    mutable std::vector<int> FCaptionWidths;
    int FColCount = 5;
    int FRowCount = 5;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FRowHeight = 24;
    int FRow = 1;
    int FCol = 1;
    int FTopRow = 1;
    int FLeftCol = 1;
    bool FSyncingBars = false;
};
