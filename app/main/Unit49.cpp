// Explanation window: the pulsar's distance.

#include "Unit49.h"

#include "ExplanationPictures.h"

TForm49* Form49 = nullptr;

TForm49::TForm49(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exDistance, Image1->size()));
}
