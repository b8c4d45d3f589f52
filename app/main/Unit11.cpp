// Explanation window: the effective antenna aperture.

#include "Unit11.h"

#include "ExplanationPictures.h"

TForm11* Form11 = nullptr;

TForm11::TForm11(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exEffectiveAperture, Image1->size()));
}
