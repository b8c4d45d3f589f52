// Explanation window: the system noise figure.

#include "Unit20.h"

#include "ExplanationPictures.h"

TForm20* Form20 = nullptr;

TForm20::TForm20(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exSystemNoiseFigure, Image1->size()));
}
