// The main window's pulsar tables: tracking and visibility of the selected pulsar for the next
// 24 hours and for one month, in the list window.

#include "Unit1.h"

#include "BandView.h"
#include "PulsarTables.h"
#include "Unit13.h"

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
    list->Label1->SetCaption(QLatin1String(Table.Title) + BandPulsarName(PulsarNames, SelectedPulsarNumber));
    list->SetCaption(QLatin1String(Table.Caption));
    list->ListView1->ClearColumns();
    list->ListView1->ClearItems();
    list->Show();
    for (const TTableColumn& column : PulsarTableColumns)
        list->ListView1->AddColumn(QLatin1String(column.Caption), column.Width, column.Alignment);

    // The zone is read once: every row keeps the offset of the first instant.
    const TSkyClock start = ReadSkyClock();
    const bool month = Table.Instants > Tracking24h.Instants;
    const std::vector<TSkyRow> rows = PulsarTableRows(
        Table, start, ObserverLatitude, ObserverLongitude, PulsarRA, PulsarDec,
        month ? std::function<void()>([this] { Repaint(); }) : std::function<void()>());
    for (const TSkyRow& row : rows) {
        const QStringList cells = PulsarTableCells(row);
        list->ListView1->AddItem(cells.front(), cells.mid(1));
    }
    const QString note = TableDaylightNote(start.ZoneState);
    if (!rows.empty() && !note.isEmpty())
        list->Label2->SetCaption(note);
}
