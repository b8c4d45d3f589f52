// Explanation window: the sky noise temperature, with the sky-noise diagram.

#include "Unit6.h"

#include "ExplanationPictures.h"

TForm6* Form6 = nullptr;

TForm6::TForm6(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exSkyTemperature, Image1->size()));
}
