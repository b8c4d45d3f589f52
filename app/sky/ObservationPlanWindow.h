#pragma once
// Class: TForm38 (Form38)
// The observation-plan window TForm38: for one day, where the Moon, the Sun, nine fixed
// radio sources and the current band's pulsars stand at each full hour while they are above
// the station's radio horizon, with each pulsar's expected S/N and a detection note per object.
// The unit also keeps the radio horizon in force and the engines of the drift-scan and
// tracking planners (DriftScanPlannerWindow, TrackingPlannerWindow), which use it.
//
// The window's code is split by concern:
//   ObservationPlanWindow.cpp                 construction, handler binding, day buttons, Exit,
//                                             the globals
//   ObservationPlanWindow_horizon.cpp         the horizon edits, loading and "Save Horizon"
//   ObservationPlanWindow_plan.cpp            "Re-calculate": the plan grid, its rows and the
//                                             pulsar rows
//   ObservationPlanWindow_notes.cpp           detection notes: the note panel, recording and
//                                             deleting
//   ObservationPlanWindow_drift_tracking.cpp  the two planners' buttons and engines
// The computations live in app/core (RadioHorizon, ObservationPlan, PlanNotes, TrackingTables).

#include "FormsForm.h"
#include "ObservationPlan.h"
#include "TrackingTables.h"
#include "ui_ObservationPlanWindow.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <array>

class TStringGrid;

class TForm38 : public TForm, public Ui::Form38 {
public:
    explicit TForm38(QWidget* parent = nullptr);

    void Button1Click(QObject* Sender); // "Re-calculate"
    void Button2Click(QObject* Sender); // "Drift scan planner"
    void Button3Click(QObject* Sender); // "Exit"
    void Button4Click(QObject* Sender); // "+ 1 day"
    void Button5Click(QObject* Sender); // "Save Horizon"
    void Button6Click(QObject* Sender); // "- 1 day"
    void Button7Click(QObject* Sender); // "Tracking planner"
    void Button8Click(QObject* Sender); // "Record note"
    void Button9Click(QObject* Sender); // "Delete all notes"
    void StringGrid1MouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                            int X, int Y);

    // The plan's engines. PreparePlanGrid empties every cell of the grid and writes the
    // headers and column widths. FillPlanRow writes the frequency label, the plan's date and
    // row Row: the name, the hourly positions of Target above the horizon and, for a pulsar
    // row (Row > 11), its S/N.
    void PreparePlanGrid();
    void FillPlanRow(int Row, const TSkyTarget& Target, const QString& Name, double Snr = 0);

    // The edits of the horizon: sector limits 0 to 12 (Edit2, then the end edits), the start
    // edits of sectors 1 to 12, and the minimum elevations of sectors 1 to 12.
    std::array<TEdit*, HorizonSectorCount + 1> AzimuthLimitEdits() const;
    std::array<TEdit*, HorizonSectorCount> SectorStartEdits() const;
    std::array<TEdit*, HorizonSectorCount> MinElevationEdits() const;

private:
    void BindHandlers();
    // Loads the horizon file (defaults without one) into the horizon and the edits.
    void LoadHorizon();
    // Shows the horizon in the edits; each start edit of sectors 2-12 copies the end before.
    void ShowHorizon();
    // Converts the edits into the horizon in force, in order; an edit that holds no integer
    // raises the conversion error with the values before it already in force.
    void ReadHorizonEdits();
    // The pulsar rows of the plan (from row 12), and the grid's row count to hold them.
    void FillPulsarRows();
    // Each row's "Detection" cell := the last note recorded for its name.
    void ShowDetectionNotes();
    // Widens the plan's columns, never below their layout widths, until every header, name,
    // note, S/N and position shows whole in the grid's font; the hour columns share one width.
    void FitPlanColumns();
    // Empties the note panel and disables its edit and buttons.
    void DisableNotePanel();
};

extern TForm38* Form38;

// --- Globals of the unit --------------------------------------------------------------------

// The radio horizon in force: loaded when the window is built, replaced by "Re-calculate" and
// "Save Horizon" from the edits; the planners test their positions against it.
extern TRadioHorizon PlanHorizon;
// Days added to today's UTC date for the plan; 0 at start and after "Exit".
extern int PlanDayOffset;
// The object name of the row whose "Detection" cell was clicked last.
extern QString NoteObjectName;

// The tracking planner's state: the chosen dates, TrackingDays = stop - start + 1, the interval
// in minutes (0 until one is chosen) and TrackingRowCount = TrackingDays x 1440 / interval.
extern QDate TrackingStartDate;
extern QDate TrackingStopDate;
extern int TrackingDays;
extern int TrackingInterval;
extern int TrackingRowCount;

// --- Engines of the planners (ObservationPlanWindow_drift_tracking.cpp) ----------------------

// The drift-scan grid: every cell emptied, "Object" in cell (0, 0).
void PrepareDriftScanGrid(TStringGrid& Grid);
// Object Code (its row) at Minutes from now, seen by Observer, into Column: the row's name, the
// cell (empty below the horizon) and the column's header with the instant's local time.
void FillDriftScanCell(TStringGrid& Grid, const TObserver& Observer, int Code,
                       const TSkyTarget& Target, const QString& Name, int Minutes, int Column);
// The tracking grid: rows 0 to RowCount + 1 emptied, the header row and the column widths.
void PrepareTrackingGrid(TStringGrid& Grid, int RowCount);
// Object Target, seen by Observer, in Column for every step of Interval minutes from local
// midnight of Start to the end of Stop (TrackingRowCount rows from row 1); column 0 of each row
// the row's local date and time. The clock and zone are read once, when the column starts.
void FillTrackingColumn(TStringGrid& Grid, const TObserver& Observer, const TSkyTarget& Target,
                        int Column, const QDate& Start, const QDate& Stop, int Interval);
// Every object's column (codes 1 to 11) and the local time of each row, as FillTrackingColumn
// gives them, the objects computed on up to Threads threads and the grid written on the calling
// thread.
void FillTrackingGrid(TStringGrid& Grid, const TObserver& Observer, const QDate& Start,
                      const QDate& Stop, int Interval, int Threads = TrackingThreadCount());
