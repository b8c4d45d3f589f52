// Explanation window: the antenna gain of a dish.

#include "Unit18.h"

#include "ExplanationPictures.h"

TForm18* Form18 = nullptr;

TForm18::TForm18(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exDishGain, Image1->size()));
}
