// Explanation window: the noise floor.

#include "Unit51.h"

#include "ExplanationPictures.h"

TForm51* Form51 = nullptr;

TForm51::TForm51(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exNoiseFloor, Image1->size()));
}
