#pragma once
// Unit34: the culminations window: the next culminations of a chosen object.
// The window's layout stands; its behaviour is built with its own commands.

#include "FormsForm.h"
#include "ui_Form34.h"

class TForm34 : public TForm, public Ui::Form34 {
public:
    explicit TForm34(QWidget* parent = nullptr);
};

extern TForm34* Form34;
