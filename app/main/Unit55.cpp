// Explanation window: the system equivalent flux density.

#include "Unit55.h"

#include "ExplanationPictures.h"

TForm55* Form55 = nullptr;

TForm55::TForm55(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exSefd, Image1->size()));
}
