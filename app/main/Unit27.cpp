// Explanation window: the largest integration bandwidth without de-dispersion.

#include "Unit27.h"

#include "ExplanationPictures.h"

TForm27* Form27 = nullptr;

TForm27::TForm27(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Image1->SetPicture(ExplanationPicture(exMaxIntegrationBandwidth, Image1->size()));
}
