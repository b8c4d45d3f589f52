#pragma once
// Class: TForm13 (Form13)
// The tracking-table window, which the pulsar tracking and visibility tables fill
// (caption, title, columns and rows, daylight-saving note), at once or a slice at a time from
// the message loop. Its own buttons close it or hide and show the main window.

#include "FormsForm.h"
#include "GraphicsScreen.h"
#include "SkyObjects.h"
#include "ui_TrackingTableWindow.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <span>

class TForm13 : public TForm, public Ui::Form13 {
public:
    explicit TForm13(QWidget* parent = nullptr);
    ~TForm13() override;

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

    // Fills the table from the message loop, a slice at a time, so that the user can scroll,
    // press "Exit" and close the window while it fills. Step adds the next part of the table
    // and returns whether more is to come. A slice runs Step up to FillSliceSteps times and
    // stops early once FillSliceTime has passed. "Exit", closing the window and the next table
    // end the fill; the busy pointer shows while it runs.
    void FillInSlices(std::function<bool()> Step);
    bool Filling() const { return FFill != nullptr; }
    void StopFilling();
    static constexpr int FillSliceSteps = 24;
    static constexpr std::chrono::milliseconds FillSliceTime{50};

    // Whether the main window is shown as far as this window is concerned (true at start-up).
    bool MainScreenShown = true;

private:
    void SetMainScreenShown(bool Shown);
    void FillSlice();

    std::shared_ptr<std::function<bool()>> FFill; // the step of the fill under way
    QTimer* FFillTimer = nullptr;
    TCursor FCursorBeforeFill = crDefault;
};

extern TForm13* Form13;
