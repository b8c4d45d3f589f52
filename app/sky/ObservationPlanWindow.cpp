// The observation-plan window: construction, the day buttons, Exit and the unit's globals.

#include "ObservationPlanWindow.h"

#include "MainWindow.h"

#include <functional>

TForm38* Form38 = nullptr;

TRadioHorizon PlanHorizon;
int PlanDayOffset = 0;
QString NoteObjectName;

QDate TrackingStartDate;
QDate TrackingStopDate;
int TrackingDays = 0;
int TrackingInterval = 0;
int TrackingRowCount = 0;

TForm38::TForm38(QWidget* parent) : TForm(parent) {
    setupUi(this);
    // The window is built once, at start-up: the unit's state starts afresh with it.
    PlanDayOffset = 0;
    NoteObjectName.clear();
    TrackingStartDate = TrackingStopDate = QDate();
    TrackingDays = TrackingInterval = TrackingRowCount = 0;
    BindHandlers();
    LoadHorizon();
    DisableNotePanel();
}

void TForm38::BindHandlers() {
    Button1->OnClick = std::bind_front(&TForm38::Button1Click, this);
    Button2->OnClick = std::bind_front(&TForm38::Button2Click, this);
    Button3->OnClick = std::bind_front(&TForm38::Button3Click, this);
    Button4->OnClick = std::bind_front(&TForm38::Button4Click, this);
    Button5->OnClick = std::bind_front(&TForm38::Button5Click, this);
    Button6->OnClick = std::bind_front(&TForm38::Button6Click, this);
    Button7->OnClick = std::bind_front(&TForm38::Button7Click, this);
    Button8->OnClick = std::bind_front(&TForm38::Button8Click, this);
    Button9->OnClick = std::bind_front(&TForm38::Button9Click, this);
    StringGrid1->OnMouseUp = std::bind_front(&TForm38::StringGrid1MouseUp, this);
}

void TForm38::Button4Click(QObject*) {
    ++PlanDayOffset;
    Button1->Click();
}

void TForm38::Button6Click(QObject*) {
    --PlanDayOffset;
    Button1->Click();
}

void TForm38::Button3Click(QObject*) {
    Hide();
    PlanDayOffset = 0;
    if (::Form1)
        ::Form1->ReturnFromPlan();
}
