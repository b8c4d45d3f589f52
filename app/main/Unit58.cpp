// Explanation window: the flux density S3000.

#include "Unit58.h"

#include "ExplanationPictures.h"

TForm58* Form58 = nullptr;

TForm58::TForm58(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exFluxDensity3000, Image1->size()));
}
