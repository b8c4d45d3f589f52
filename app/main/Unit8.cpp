// Explanation window: the atmosphere noise temperature.

#include "Unit8.h"

#include "ExplanationPictures.h"

TForm8* Form8 = nullptr;

TForm8::TForm8(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exAtmosphereTemperature, Image1->size()));
}
