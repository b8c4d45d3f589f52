#pragma once
// Class: TForm12 (Form12)
// The release-history window ("Rev.  History" on the main window): the program's releases,
// newest first, one row per change, in a list filled once when the window is created.

#include "FormsForm.h"
#include "ui_ReleaseHistoryWindow.h"

class TForm12 : public TForm, public Ui::Form12 {
public:
    explicit TForm12(QWidget* parent = nullptr);
};

extern TForm12* Form12;

// The newest release of the history and its date (yyyy-mm-dd): "24.0.0".
QString CurrentReleaseNumber();
QString CurrentReleaseDate();
