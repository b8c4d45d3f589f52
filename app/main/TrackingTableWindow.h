#pragma once
// The tracking-table window, which the pulsar tracking and visibility tables fill
// (caption, title, columns and rows, daylight-saving note). Its own buttons close it or hide
// and show the main window.

#include "FormsForm.h"
#include "ui_TrackingTableWindow.h"

class TForm13 : public TForm, public Ui::Form13 {
public:
    explicit TForm13(QWidget* parent = nullptr);

    void Button1Click(QObject* Sender); // "Exit"
    void Button2Click(QObject* Sender); // "Hide main screen" / "Show main screen"
    void FormClose(QObject* Sender, TCloseAction& Action);

    // Whether the main window is shown as far as this window is concerned (true at start-up).
    bool MainScreenShown = true;

private:
    void SetMainScreenShown(bool Shown);
};

extern TForm13* Form13;
