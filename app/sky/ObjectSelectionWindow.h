#pragma once
// Class: TForm39 (Form39)
// The object-selection window: radio button N makes object N (TTrackedObject) the one the
// tracking window follows, and hides the window. Label9 shows the selected pulsar's name.

#include "FormsForm.h"
#include "ui_ObjectSelectionWindow.h"

class TForm39 : public TForm, public Ui::Form39 {
public:
    explicit TForm39(QWidget* parent = nullptr);

    // Radio button N (1 to 12): TForm1::TrackedObject := N, the window hides.
    void RadioButtonClick(int Code);
    // Label9: the selected pulsar's name (as the band table holds it, trimmed here).
    void ShowSelectedPulsar(const QString& Name);
};

extern TForm39* Form39;
