// The tracking window.

#include "Unit47.h"

TForm47* Form47 = nullptr;

TForm47::TForm47(QWidget* parent) : TForm(parent) {
    setupUi(this);
}
