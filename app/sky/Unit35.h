#pragma once
// Unit35: the Sun-noise window: the solar flux list and the Sun's Y-factor, with the
// noise-measurement database. The window's layout stands; its behaviour is built with its own
// commands.

#include "FormsForm.h"
#include "ui_Form35.h"

class TForm35 : public TForm, public Ui::Form35 {
public:
    explicit TForm35(QWidget* parent = nullptr);
};

extern TForm35* Form35;
