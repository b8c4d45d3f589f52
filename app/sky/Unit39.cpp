// The object-selection window.

#include "Unit39.h"

TForm39* Form39 = nullptr;

TForm39::TForm39(QWidget* parent) : TForm(parent) {
    setupUi(this);
}
