// The observation plan's detection notes: choosing an object by its "Detection" cell, recording
// a note and deleting them all.

#include "ObservationPlanWindow.h"

#include "FormsGrid.h"
#include "OsDialogs.h"
#include "OsFiles.h"
#include "PlanNotes.h"
#include "WorkingFiles.h"

void TForm38::StringGrid1MouseUp(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    int column = -1;
    int row = -1;
    StringGrid1->MouseToCell(X, Y, column, row);
    if (column != 1) {
        DisableNotePanel();
        return;
    }
    NoteObjectName = StringGrid1->Cells(0, row);
    Edit38->SetText(NoteObjectName);
    Edit39->SetText(QString::fromLatin1(NotePromptText));
    SetControlsEnabled({Edit39, Button8, Button9}, true);
    // The prompt is offered selected, so what the user types replaces it.
    Edit39->SetFocus();
    Edit39->SelectAll();
}

void TForm38::DisableNotePanel() {
    Edit38->Clear();
    Edit39->Clear();
    SetControlsEnabled({Edit39, Button8, Button9}, false);
}

void TForm38::Button8Click(QObject*) {
    AppendDetectionNote(QString::fromLatin1(DetectionNotesFile), NoteObjectName, Edit39->Text());
    Button1->Click();
}

void TForm38::Button9Click(QObject*) {
    if (!AskYesNo(QStringLiteral("Are you sure that you want to delete all notes ?"),
                  QStringLiteral("Pls confirm")))
        return;
    DeleteFile(QString::fromLatin1(DetectionNotesFile));
    Button1->Click();
}
