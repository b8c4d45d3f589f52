#pragma once
// Class: TForm13 (Form13)
// The tracking-table window, which the pulsar tracking and visibility tables fill
// (caption, title, columns and rows, daylight-saving note). Its own buttons close it or hide
// and show the main window.

#include "FormsForm.h"
#include "SkyObjects.h"
#include "ui_TrackingTableWindow.h"

#include <span>

class TForm13 : public TForm, public Ui::Form13 {
public:
    explicit TForm13(QWidget* parent = nullptr);

    void Button1Click(QObject* Sender); // "Exit"
    void Button2Click(QObject* Sender); // "Hide main screen" / "Show main screen"
    void FormClose(QObject* Sender, TCloseAction& Action);

    // Starts a table: the title over the list (Label1), the window's caption, an empty list,
    // the window shown, then the columns.
    void StartTable(const QString& Title, const QString& Caption,
                    std::span<const TTableColumn> Columns);
    // Adds a row: its first cell and the others.
    void AddRow(const QStringList& Cells);
    // The daylight-saving note under the table (Label2).
    void ShowDaylightNote(const QString& Note);

    // Whether the main window is shown as far as this window is concerned (true at start-up).
    bool MainScreenShown = true;

private:
    void SetMainScreenShown(bool Shown);
};

extern TForm13* Form13;
