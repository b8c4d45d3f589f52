// Explanation window: the dispersion measure DM.

#include "Unit24.h"

#include "ExplanationPictures.h"

TForm24* Form24 = nullptr;

TForm24::TForm24(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exDispersionMeasure, Image1->size()));
}
