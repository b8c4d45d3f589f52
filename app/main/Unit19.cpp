// Explanation window: the system noise temperature of a chain of stages.

#include "Unit19.h"

#include "ExplanationPictures.h"

TForm19* Form19 = nullptr;

TForm19::TForm19(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exSystemTemperature, Image1->size()));
}
