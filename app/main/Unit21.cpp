// Explanation window: the minimum detectable signal.

#include "Unit21.h"

#include "ExplanationPictures.h"

TForm21* Form21 = nullptr;

TForm21::TForm21(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exMinimumDetectableSignal, Image1->size()));
}
