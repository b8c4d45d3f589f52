// Explanation window: the pulse width W50.

#include "Unit46.h"

#include "ExplanationPictures.h"

TForm46* Form46 = nullptr;

TForm46::TForm46(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exPulseWidth, Image1->size()));
}
