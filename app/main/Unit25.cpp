// Explanation window: the flux density S400.

#include "Unit25.h"

#include "ExplanationPictures.h"

TForm25* Form25 = nullptr;

TForm25::TForm25(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exFluxDensity400, Image1->size()));
}
