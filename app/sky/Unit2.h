#pragma once
// Unit2: the noise-source tracking window: azimuth and elevation of the Moon, the Sun, the radio
// sources and the selected pulsar, once a second, and the Moon-echo figures. The window's layout
// stands; its behaviour is built with its own commands.

#include "FormsForm.h"
#include "ui_Form2.h"

class TForm2 : public TForm, public Ui::Form2 {
public:
    explicit TForm2(QWidget* parent = nullptr);
};

extern TForm2* Form2;
