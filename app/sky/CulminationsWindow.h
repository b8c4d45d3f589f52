#pragma once
// Class: TForm34 (Form34)
// The culminations window: the next 30 culminations of a chosen object (the Moon, the
// Sun, four radio sources, 3C273 or the selected pulsar) with UTC and local date and time,
// azimuth and elevation. Below the list, the zone state the tables assume; below the visible
// area, the zone's daylight-saving rules, bias and name, as read when the window was built.

#include "FormsForm.h"
#include "MainScreenToggle.h"
#include "ui_CulminationsWindow.h"

struct TSkyTarget;

class TForm34 : public TForm, public Ui::Form34 {
public:
    explicit TForm34(QWidget* parent = nullptr);

    // The object buttons: "Moon", "Sun", "Cygnus-A", "Taurus-A", "Cassiopeia-A",
    // "Sagittarius-A", "PSR" (the selected pulsar), "3C273".
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button6Click(QObject* Sender);
    void Button7Click(QObject* Sender);
    void Button10Click(QObject* Sender);
    void Button8Click(QObject* Sender); // "Exit"
    void Button9Click(QObject* Sender); // "Hide main screen" / "Show main screen"
    void FormClose(QObject* Sender, TCloseAction& Action);

    // What the main window's "Culminations" does: the waiting caption, an empty list, the
    // window shown.
    void Open();
    // Rebuilds the list with the culminations of object Code (1 Moon, 2 Sun, 3 Cygnus A,
    // 4 Taurus A, 5 Cassiopeia A, 6 Sagittarius A, 7 the selected pulsar, 8 3C273), repainting
    // after each row. When the search gives up, the list ends with a line saying so.
    void ListCulminations(int Code);
    // The "PSR" button (Button7) takes the selected pulsar's name.
    void ShowSelectedPulsar(const QString& Name);

    int ZoneState = 0;            // TTimeZoneState when the window was built
    TMainScreenToggle MainScreen; // Button9 and Button8
};

extern TForm34* Form34;
