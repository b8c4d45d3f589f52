#pragma once
// Class: TForm41 (Form41)
// The tracking planner: where the Moon, the Sun and nine fixed radio sources stand at
// every step of a chosen interval over a chosen range of days, while above the radio horizon.
// The user goes step by step: start date, stop date, interval, "Calculate"; the state lives in
// the plan unit's globals (ObservationPlanWindow) and its engines fill the grid.

#include "FormsForm.h"
#include "ui_TrackingPlannerWindow.h"

class TForm41 : public TForm, public Ui::Form41 {
public:
    explicit TForm41(QWidget* parent = nullptr);

    void CalendarPicker1Change(QObject* Sender); // start date chosen
    void CalendarPicker2Change(QObject* Sender); // stop date chosen
    void ComboBox1Change(QObject* Sender);       // interval chosen
    void Button1Click(QObject* Sender);          // "Calculate"
    void Button2Click(QObject* Sender);          // "Exit"

    // The first step: only the start picker is enabled.
    void ShowFirstStep();
    // The plan window's "Tracking planner": an empty, hidden grid, the first step, the window
    // shown.
    void Open();
};

extern TForm41* Form41;
