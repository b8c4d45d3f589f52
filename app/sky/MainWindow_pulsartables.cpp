// The main window's pulsar tables: tracking and visibility of the selected pulsar for the next
// 24 hours and for one month, in the list window; the month tables fill from the message loop.

#include "MainWindow.h"

#include "BandView.h"
#include "PulsarTables.h"
#include "TrackingTableWindow.h"

#include <QPointer>

#include <memory>

void TForm1::Button24Click(QObject*) {
    ShowPulsarTable(Tracking24h);
}

void TForm1::Button23Click(QObject*) {
    ShowPulsarTable(TrackingMonth);
}

void TForm1::Button18Click(QObject*) {
    ShowPulsarTable(Visibility24h);
}

void TForm1::Button19Click(QObject*) {
    ShowPulsarTable(VisibilityMonth);
}

void TForm1::ShowPulsarTable(const TPulsarTableSpec& Table) {
    TForm13* list = ::Form13;
    if (!list)
        return;
    // The zone is read once: every row keeps the offset of the first instant, and the note
    // under the table names the time in force then, from the table's start on.
    const TSkyClock start = ReadSkyClock();
    list->StartTable(QLatin1String(Table.Title) + BandPulsarName(PulsarNames, SelectedPulsarNumber),
                     QLatin1String(Table.Caption), PulsarTableColumns,
                     TableDaylightNote(start.ZoneState));

    const auto instants = std::make_shared<TPulsarTableInstants>(
        Table, start, ObserverLatitude, ObserverLongitude, PulsarRA, PulsarDec);
    // A one-month table repaints the main window after every instant.
    const bool monthTable = Table.Instants > Tracking24h.Instants;
    const QPointer<TForm1> main(this);
    auto nextInstant = [list, instants, monthTable, main] {
        if (const std::optional<TSkyRow> row = instants->Next())
            list->AddRow(PulsarTableCells(*row));
        if (monthTable && main)
            main->RepaintChanged();
        return !instants->Done();
    };
    // The month tables take seconds: they fill from the message loop, so that the user can
    // scroll, leave or close the list meanwhile. A day's table is there at once.
    if (monthTable)
        list->FillInSlices(std::move(nextInstant));
    else
        while (nextInstant()) {
        }
}
