// Explanation window: the spillover noise temperature.

#include "Unit7.h"

#include "ExplanationPictures.h"

TForm7* Form7 = nullptr;

TForm7::TForm7(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exSpilloverTemperature, Image1->size()));
}
