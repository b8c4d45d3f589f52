// Explanation window: the pulsar's barycentric period P0.

#include "Unit23.h"

#include "ExplanationPictures.h"

TForm23* Form23 = nullptr;

TForm23::TForm23(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exPulsarPeriod, Image1->size()));
}
