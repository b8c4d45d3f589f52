// The Y-factor window of the cosmic radio sources and the Moon.

#include "Unit36.h"

TForm36* Form36 = nullptr;

TForm36::TForm36(QWidget* parent) : TForm(parent) {
    setupUi(this);
}
