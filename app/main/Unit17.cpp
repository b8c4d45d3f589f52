// Explanation window: the far-field distance.

#include "Unit17.h"

#include "ExplanationPictures.h"

TForm17* Form17 = nullptr;

TForm17::TForm17(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exFarField, Image1->size()));
}
