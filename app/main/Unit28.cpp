// Explanation window: the expected S/N of the selected pulsar.

#include "Unit28.h"

#include "ExplanationPictures.h"

TForm28* Form28 = nullptr;

TForm28::TForm28(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exExpectedSignalToNoise, Image1->size()));
}
