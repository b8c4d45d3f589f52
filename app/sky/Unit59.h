#pragma once
// Unit59: the SEFD calculator.
// The window's layout stands; its behaviour is built with its own commands.

#include "FormsForm.h"
#include "ui_Form59.h"

class TForm59 : public TForm, public Ui::Form59 {
public:
    explicit TForm59(QWidget* parent = nullptr);
};

extern TForm59* Form59;
