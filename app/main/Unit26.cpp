// Explanation window: the flux density S1400.

#include "Unit26.h"

#include "ExplanationPictures.h"

TForm26* Form26 = nullptr;

TForm26::TForm26(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exFluxDensity1400, Image1->size()));
}
