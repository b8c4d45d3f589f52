// Explanation window: the G/T ratio.

#include "Unit50.h"

#include "ExplanationPictures.h"

TForm50* Form50 = nullptr;

TForm50::TForm50(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exGainOverTemperature, Image1->size()));
}
