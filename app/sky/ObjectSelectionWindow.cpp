// The object-selection window.

#include "ObjectSelectionWindow.h"

#include "MainWindow.h"

TForm39* Form39 = nullptr;

TForm39::TForm39(QWidget* parent) : TForm(parent) {
    setupUi(this);
    // At the top of the screen, right of the noise-source window (302 pixels wide, at the
    // top left corner), so the tracking windows do not cover one another.
    move(310, 0);
    TRadioButton* const buttons[] = {RadioButton1, RadioButton2,  RadioButton3,  RadioButton4,
                                     RadioButton5, RadioButton6,  RadioButton7,  RadioButton8,
                                     RadioButton9, RadioButton10, RadioButton11, RadioButton12};
    for (int code = 1; code <= 12; ++code) {
        buttons[code - 1]->OnClick = [this, code](QObject*) { RadioButtonClick(code); };
    }
}

void TForm39::ShowSelectedPulsar(const QString& Name) {
    Label9->SetCaption(Name.trimmed());
}

void TForm39::RadioButtonClick(int Code) {
    if (::Form1)
        ::Form1->TrackedObject = Code;
    Hide();
}
