#pragma once
// Class: TForm47 (Form47)
// The tracking window: the name, azimuth and elevation of the object chosen in the
// object-selection window, written once a second by that object's tracking timer.

#include "FormsForm.h"
#include "MainScreenToggle.h"
#include "ui_TrackingWindow.h"

class TForm47 : public TForm, public Ui::Form47 {
public:
    explicit TForm47(QWidget* parent = nullptr);

    void Button1Click(QObject* Sender); // "Hide main screen" / "Show main screen"
    void Button2Click(QObject* Sender); // "Exit"
    void FormClose(QObject* Sender, TCloseAction& Action);

    // Shows the tracked object: its name (surrounding blanks trimmed) and its azimuth and
    // elevation in degrees, "#0.00".
    void ShowTracked(const QString& Name, double Azimuth, double Elevation);

    TMainScreenToggle MainScreen; // Button1 and Button2
};

extern TForm47* Form47;
