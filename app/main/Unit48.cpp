// Explanation window: the pulsar's characteristic age.

#include "Unit48.h"

#include "ExplanationPictures.h"

TForm48* Form48 = nullptr;

TForm48::TForm48(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exAge, Image1->size()));
}
