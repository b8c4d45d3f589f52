// The observation plan: "Re-calculate", the plan grid, its object rows and pulsar rows.

#include "ObservationPlanWindow.h"

#include "FormsGrid.h"
#include "MainWindow.h"
#include "PlanNotes.h"
#include "SkyClock.h"
#include "WorkingFiles.h"

#include <algorithm>

void TForm38::Button1Click(QObject*) {
    ReadHorizonEdits();
    PreparePlanGrid();
    for (int code = 1; code <= PlanObjectCount; ++code) {
        const TPlanObject& object = PlanObjects[static_cast<std::size_t>(code - 1)];
        FillPlanRow(code, object.PlanTarget, QString::fromLatin1(object.Name));
    }
    FillPulsarRows();
    ShowDetectionNotes();
    FitPlanColumns();
}

void TForm38::PreparePlanGrid() {
    TStringGrid& grid = *StringGrid1;
    grid.SetColCount(PlanColumnCount);
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int column = 0; column < PlanColumnCount; ++column)
            grid.SetCells(column, row, QString());
    for (int column = 0; column < PlanColumnCount; ++column) {
        grid.SetCells(column, 0, PlanHeaderText(column));
        grid.SetColWidths(column, PlanColumnWidth(column));
    }
}

void TForm38::FillPlanRow(int Row, const TSkyTarget& Target, const QString& Name, double Snr) {
    const TSkyClock clock = ReadSkyClock();
    Label1->SetCaption(PlanFrequencyText(::Form1->Frequency));
    const QDate date = PlanDate(clock.Utc, PlanDayOffset);
    Edit1->SetText(PlanDateText(date));

    const TObserver observer{::Form1->ObserverLatitude, ::Form1->ObserverLongitude};
    const auto cells =
        PlanRowCells(Target, observer, PlanHorizon, LocalStartOfDate(date), clock.Offset());
    TStringGrid& grid = *StringGrid1;
    for (int hour = 0; hour < 24; ++hour)
        grid.SetCells(PlanFirstHourColumn + hour, Row, cells[static_cast<std::size_t>(hour)]);
    grid.SetCells(0, Row, Name);
    if (Row >= PlanFixedRowCount)
        grid.SetCells(2, Row, PlanSnrText(Snr));
}

void TForm38::FillPulsarRows() {
    TForm1& main = *::Form1;
    const TBandView band = main.BandView(main.PulsarTableBand);
    const int count = PlanPulsarCount(main.Frequency, band.Band, band.RowsInUse());
    StringGrid1->SetRowCount(count + PlanFixedRowCount);

    const TSnrFigures figures = main.SnrFigures();
    for (int i = 0; i < count; ++i) {
        const double* row = &main.PulsarTable[static_cast<std::size_t>(i) * BandRowValues];
        const TPlanPulsar pulsar = PlanPulsarOf(row, band.FluxColumn, main.PulsarNames, figures);
        FillPlanRow(PlanFixedRowCount + i, pulsar.Target, pulsar.Name, pulsar.Snr);
    }
}

void TForm38::FitPlanColumns() {
    TStringGrid& grid = *StringGrid1;
    int hourWidth = grid.TextWidth(QString::fromLatin1(PlanHourCellSample));
    for (int column = 0; column < PlanColumnCount; ++column) {
        const int width = std::max(PlanColumnWidth(column), grid.ColTextWidth(column));
        if (column < PlanFirstHourColumn)
            grid.SetColWidths(column, width);
        else
            hourWidth = std::max(hourWidth, width);
    }
    for (int column = PlanFirstHourColumn; column < PlanColumnCount; ++column)
        grid.SetColWidths(column, hourWidth);
}

void TForm38::ShowDetectionNotes() {
    QHash<QString, QString> notes;
    if (!ReadDetectionNotes(QString::fromLatin1(DetectionNotesFile), notes))
        return;
    TStringGrid& grid = *StringGrid1;
    for (int row = 1; row < grid.RowCount(); ++row) {
        const auto note = notes.constFind(grid.Cells(0, row));
        if (note != notes.constEnd())
            grid.SetCells(1, row, *note);
    }
}
