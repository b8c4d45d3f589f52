// Explanation window: the half-power beam width.

#include "Unit29.h"

#include "ExplanationPictures.h"

TForm29* Form29 = nullptr;

TForm29::TForm29(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exBeamWidth, Image1->size()));
}
