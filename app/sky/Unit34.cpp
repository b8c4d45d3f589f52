// The culminations window.

#include "Unit34.h"

TForm34* Form34 = nullptr;

TForm34::TForm34(QWidget* parent) : TForm(parent) {
    setupUi(this);
}
