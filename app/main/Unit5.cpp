// Explanation window: the sensitivity constant Ks.

#include "Unit5.h"

#include "ExplanationPictures.h"

TForm5* Form5 = nullptr;

TForm5::TForm5(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exSensitivityConstant, Image1->size()));
}
