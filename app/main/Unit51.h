#pragma once
// Explanation window: the noise floor.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form51.h"

class TForm51 : public TForm, public Ui::Form51 {
public:
    explicit TForm51(QWidget* parent = nullptr);
};

extern TForm51* Form51;
