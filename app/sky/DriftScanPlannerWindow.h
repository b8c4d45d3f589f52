#pragma once
// Class: TForm40 (Form40)
// The drift-scan planner: where the Moon, the Sun and nine fixed radio sources stand
// 10, 20, 30, 40, 60 and 120 minutes from now while above the radio horizon. The plan window's
// "Drift scan planner" calls ShowDriftScan, which fills the grid with the plan unit's engines.

#include "FormsForm.h"
#include "MainScreenToggle.h"
#include "TrackingTables.h"
#include "ui_DriftScanPlannerWindow.h"

class TForm40 : public TForm, public Ui::Form40 {
public:
    explicit TForm40(QWidget* parent = nullptr);

    void Button1Click(QObject* Sender); // "Exit"
    void Button2Click(QObject* Sender); // "Hide main screen" / "Show main screen"
    // Closing from the window's frame gives the main window back when this window hid it.
    void FormClose(QObject* Sender, TCloseAction& Action);

    // The plan window's "Drift scan planner": the window shown, its grid filled for the
    // observer from now, every column wide enough for its texts.
    void ShowDriftScan(const TObserver& Observer);

    TMainScreenToggle MainScreen; // Button2 and Button1
};

extern TForm40* Form40;
