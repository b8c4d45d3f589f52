// The observation-plan window: construction, the day buttons, Exit and the unit's globals.

#include "ObservationPlanWindow.h"

#include "MainWindow.h"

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
    const auto bind = [this](TButton* button, void (TForm38::*handler)(QObject*)) {
        button->OnClick = [this, handler](QObject* sender) { (this->*handler)(sender); };
    };
    bind(Button1, &TForm38::Button1Click);
    bind(Button2, &TForm38::Button2Click);
    bind(Button3, &TForm38::Button3Click);
    bind(Button4, &TForm38::Button4Click);
    bind(Button5, &TForm38::Button5Click);
    bind(Button6, &TForm38::Button6Click);
    bind(Button7, &TForm38::Button7Click);
    bind(Button8, &TForm38::Button8Click);
    bind(Button9, &TForm38::Button9Click);
    StringGrid1->OnMouseUp = [this](QObject* sender, Qt::MouseButton button,
                                    Qt::KeyboardModifiers shift, int x,
                                    int y) { StringGrid1MouseUp(sender, button, shift, x, y); };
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
    if (::Form1) {
        ::Form1->SetVisible(true);
        SetControlsEnabled({::Form1->Button33, ::Form1->Button28}, false);
    }
}
