// The main window's pulsar tables: tracking and visibility of the selected pulsar for the next
// 24 hours and for one month, in the list window.

#include "MainWindow.h"

#include "BandView.h"
#include "GraphicsScreen.h"
#include "PulsarTables.h"
#include "TrackingTableWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <optional>

namespace {
// While a long table fills, the windows paint this often, ms.
constexpr qint64 TablePaintInterval = 50;

// The wait cursor over the whole program while it lives.
class TWaitCursor {
public:
    TWaitCursor() : FPrevious(Screen()->Cursor()) { Screen()->SetCursor(crHourGlass); }
    ~TWaitCursor() { Screen()->SetCursor(FPrevious); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    TCursor FPrevious;
};

// Lets the windows show, paint and keep their clocks; the user's input waits.
void PaintPendingWindows() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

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
    list->StartTable(QLatin1String(Table.Title) + BandPulsarName(PulsarNames, SelectedPulsarNumber),
                     QLatin1String(Table.Caption), PulsarTableColumns);

    // The zone is read once: every row keeps the offset of the first instant.
    const TSkyClock start = ReadSkyClock();
    std::size_t listed = 0;
    const auto listNewRows = [list, &listed](const std::vector<TSkyRow>& rows) {
        for (; listed < rows.size(); ++listed)
            list->AddRow(PulsarTableCells(rows[listed]));
    };

    // A one-month table takes seconds: the main window is repainted after every instant, and
    // the list window, under a wait cursor, shows its rows as they come.
    TAfterInstant afterInstant;
    std::optional<TWaitCursor> waiting;
    QElapsedTimer sincePaint;
    if (Table.Instants > Tracking24h.Instants) {
        waiting.emplace();
        PaintPendingWindows();
        sincePaint.start();
        afterInstant = [&](const std::vector<TSkyRow>& rowsSoFar) {
            Repaint();
            listNewRows(rowsSoFar);
            if (sincePaint.hasExpired(TablePaintInterval)) {
                PaintPendingWindows();
                sincePaint.restart();
            }
        };
    }
    const std::vector<TSkyRow> rows = PulsarTableRows(
        Table, start, ObserverLatitude, ObserverLongitude, PulsarRA, PulsarDec, afterInstant);
    listNewRows(rows);
    const QString note = TableDaylightNote(start.ZoneState);
    if (!rows.empty() && !note.isEmpty())
        list->ShowDaylightNote(note);
}
