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

    // Hiding the window ends the fill under way: nobody waits for a table out of sight.
    void setVisible(bool visible) override;

    // Starts a table: the title over the list (Label1), the window's caption, the daylight
    // note under the list (Label2: the time in force when the table starts; empty when the
    // table assumes none), an empty list, the window shown, then the columns. Nothing of an
    // earlier table stays.
    void StartTable(const QString& Title, const QString& Caption,
                    std::span<const TTableColumn> Columns, const QString& DaylightNote);
    // Adds a row: its first cell and the others.
    void AddRow(const QStringList& Cells);

    // Fills the table from the message loop, a slice at a time, so that the user can scroll,
    // press "Exit" and close the window while it fills. Step adds the next part of the table
    // and returns whether more is to come. A slice runs Step up to FillSliceSteps times and
    // stops early once FillSliceTime has passed. The window hidden (by "Exit", by closing it,
    // by another window) and the next table end the fill; the busy pointer shows while it
    // runs.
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
