// The Sun-noise window.

#include "Unit35.h"

TForm35* Form35 = nullptr;

TForm35::TForm35(QWidget* parent) : TForm(parent) {
    setupUi(this);
}
