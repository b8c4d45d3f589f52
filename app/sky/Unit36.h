#pragma once
// Unit36: the Y-factor window of the cosmic radio sources and the Moon.
// The window's layout stands; its behaviour is built with its own commands.

#include "FormsForm.h"
#include "ui_Form36.h"

class TForm36 : public TForm, public Ui::Form36 {
public:
    explicit TForm36(QWidget* parent = nullptr);
};

extern TForm36* Form36;
