// The SEFD calculator.

#include "Unit59.h"

TForm59* Form59 = nullptr;

TForm59::TForm59(QWidget* parent) : TForm(parent) {
    setupUi(this);
}
