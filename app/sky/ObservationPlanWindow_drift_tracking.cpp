// The planners opened from the observation plan: their buttons here, and the engines that fill
// the drift-scan grid (DriftScanPlannerWindow) and the tracking grid (TrackingPlannerWindow)
// against the horizon in force.

#include "ObservationPlanWindow.h"

#include "DriftScanPlannerWindow.h"
#include "FormsGrid.h"
#include "MainWindow.h"
#include "SkyClock.h"
#include "TrackingPlannerWindow.h"
#include "TrackingTables.h"

#include <algorithm>

namespace {
// The observer of the main window's state.
TObserver Observer() {
    return {::Form1->ObserverLatitude, ::Form1->ObserverLongitude};
}

// The width of the widest local time the tracking grid's column 0 can show: every weekday and
// month name with a two-digit day.
int WidestLocalTimeWidth(const TStringGrid& Grid) {
    int widest = 0;
    for (int month = 1; month <= 12; ++month)
        for (int day = 22; day <= 28; ++day) // seven days, every weekday
            widest = std::max(widest,
                              Grid.TextWidth(ClockText(LocalStartOfDate(QDate(2025, month, day)))));
    return widest;
}
} // namespace

void TForm38::Button2Click(QObject*) {
    ::Form40->ShowDriftScan(Observer());
}

void TForm38::Button7Click(QObject*) {
    ::Form41->Open();
}

void PrepareDriftScanGrid(TStringGrid& Grid) {
    for (int row = 0; row < Grid.RowCount(); ++row)
        for (int column = 0; column < Grid.ColCount(); ++column)
            Grid.SetCells(column, row, QString());
    Grid.SetCells(0, 0, QStringLiteral("Object"));
}

void FillDriftScanCell(TStringGrid& Grid, const TObserver& Observer, int Code,
                       const TSkyTarget& Target, const QString& Name, int Minutes, int Column) {
    const TDriftScanCell cell =
        ComputeDriftScanCell(Target, Observer, PlanHorizon, ReadSkyClock(), Minutes);
    Grid.SetCells(0, Code, Name);
    Grid.SetCells(Column, Code, cell.Text);
    Grid.SetCells(Column, 0, DriftScanHeaderText(Minutes, cell.LocalTime));
}

void PrepareTrackingGrid(TStringGrid& Grid, int RowCount) {
    Grid.SetColCount(PlanObjectCount + 1);
    const int lastRow = std::min(RowCount + 1, Grid.RowCount() - 1);
    for (int row = 0; row <= lastRow; ++row)
        for (int column = 0; column <= PlanObjectCount; ++column)
            Grid.SetCells(column, row, QString());
    // The layout's widths, widened where the grid's font needs more room for the header, the
    // widest local time or the widest position.
    Grid.SetCells(0, 0, QStringLiteral("Local time"));
    Grid.SetColWidths(
        0, std::max({190, Grid.TextWidth(Grid.Cells(0, 0)), WidestLocalTimeWidth(Grid)}));
    const int cellWidth = Grid.TextWidth(QString::fromLatin1(TrackingCellSample));
    for (int code = 1; code <= PlanObjectCount; ++code) {
        const TPlanObject& object = PlanObjects[static_cast<std::size_t>(code - 1)];
        const QString header = QString::fromLatin1(object.Header);
        Grid.SetCells(code, 0, header);
        Grid.SetColWidths(code, std::max({object.ColumnWidth, Grid.TextWidth(header), cellWidth}));
    }
}

void FillTrackingColumn(TStringGrid& Grid, const TObserver& Observer, const TSkyTarget& Target,
                        int Column, const QDate& Start, const QDate& Stop, int Interval) {
    const int rows = TrackingRowsOf(TrackingDayCount(Start, Stop), Interval);
    ComputeTrackingColumn(Target, Observer, PlanHorizon, Start, rows, Interval,
                          ReadSkyClock().Offset(),
                          [&Grid, Column](int row, const QString& time, const QString& cell) {
                              Grid.SetCells(0, row, time);
                              Grid.SetCells(Column, row, cell);
                          });
}

void FillTrackingGrid(TStringGrid& Grid, const TObserver& Observer, const QDate& Start,
                      const QDate& Stop, int Interval, int Threads) {
    const int rows = TrackingRowsOf(TrackingDayCount(Start, Stop), Interval);
    const std::chrono::seconds offset = ReadSkyClock().Offset();
    TTrackingTimeTexts times(Start, Interval);
    for (int row = 1; row <= rows; ++row)
        Grid.SetCells(0, row, times.Text(row));

    std::array<TSkyTarget, PlanObjectCount> targets;
    for (std::size_t i = 0; i < targets.size(); ++i)
        targets[i] = PlanObjects[i].Target;
    TTrackingCellBuffer buffer;
    ComputeTrackingColumns(
        targets, Observer, PlanHorizon, Start, rows, Interval, offset, Threads,
        [&](int index, std::vector<TTrackingCell>& cells) {
            const int column = index + 1;
            for (int row = 1; row <= rows; ++row)
                Grid.SetCells(column, row,
                              TrackingCellText(cells[static_cast<std::size_t>(row - 1)], buffer));
        });
}
