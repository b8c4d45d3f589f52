// The tracking planner window: its steps from the start date to "Calculate".

#include "TrackingPlannerWindow.h"

#include "FormsGrid.h"
#include "MainWindow.h"
#include "ObservationPlanWindow.h"
#include "OsDialogs.h"
#include "TrackingTables.h"

#include <functional>

TForm41* Form41 = nullptr;

TForm41::TForm41(QWidget* parent) : TForm(parent) {
    setupUi(this);
    for (const char* entry : TrackingIntervalEntries)
        ComboBox1->AddItem(QString::fromLatin1(entry));
    CalendarPicker1->SetEnabled(true);
    SetControlsEnabled({CalendarPicker2, Button1}, false);
    StringGrid1->Hide();

    CalendarPicker1->OnChange = std::bind_front(&TForm41::CalendarPicker1Change, this);
    CalendarPicker2->OnChange = std::bind_front(&TForm41::CalendarPicker2Change, this);
    ComboBox1->OnChange = std::bind_front(&TForm41::ComboBox1Change, this);
    Button1->OnClick = std::bind_front(&TForm41::Button1Click, this);
    Button2->OnClick = std::bind_front(&TForm41::Button2Click, this);
}

void TForm41::Open() {
    Repaint();
    PrepareTrackingGrid(*StringGrid1, 100);
    StringGrid1->Hide();
    ShowFirstStep();
    Show();
}

void TForm41::ShowFirstStep() {
    CalendarPicker1->SetEnabled(true);
    SetControlsEnabled({CalendarPicker2, ComboBox1, Button1}, false);
}

void TForm41::CalendarPicker1Change(QObject*) {
    TrackingStartDate = CalendarPicker1->Date();
    CalendarPicker1->SetEnabled(false);
    CalendarPicker2->SetEnabled(true);
}

void TForm41::CalendarPicker2Change(QObject*) {
    TrackingStopDate = CalendarPicker2->Date();
    TrackingDays = TrackingDayCount(TrackingStartDate, TrackingStopDate);
    ComboBox1->SetItemIndex(0);
    const QString error = TrackingSpanError(TrackingDays);
    if (!error.isEmpty()) {
        ShowMessage(error);
        ShowFirstStep();
        return;
    }
    SetControlsEnabled({CalendarPicker1, CalendarPicker2}, false);
    ComboBox1->SetEnabled(true);
}

void TForm41::ComboBox1Change(QObject*) {
    const int entry = ComboBox1->ItemIndex();
    if (entry >= 1 && entry <= static_cast<int>(TrackingIntervalMinutes.size()))
        TrackingInterval = TrackingIntervalMinutes[static_cast<std::size_t>(entry - 1)];
    else if (TrackingInterval == 0) {
        ShowMessage(QString::fromLatin1(NoIntervalMessage));
        return;
    }
    TrackingRowCount = TrackingRowsOf(TrackingDays, TrackingInterval);
    StringGrid1->SetRowCount(TrackingRowCount + 1);
    SetControlsEnabled({CalendarPicker1, CalendarPicker2, ComboBox1}, false);
    Button1->SetEnabled(true);
}

void TForm41::Button1Click(QObject*) {
    TStringGrid& grid = *StringGrid1;
    grid.Show();
    PrepareTrackingGrid(grid, TrackingRowCount);
    const TObserver observer{::Form1->ObserverLatitude, ::Form1->ObserverLongitude};
    FillTrackingGrid(grid, observer, TrackingStartDate, TrackingStopDate, TrackingInterval);
    ShowFirstStep();
    grid.SetRow(1);
}

void TForm41::Button2Click(QObject*) {
    Hide();
    Close();
    if (::Form1)
        ::Form1->SetVisible(true);
}
