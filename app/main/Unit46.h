#pragma once
// Explanation window: the pulse width W50.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form46.h"

class TForm46 : public TForm, public Ui::Form46 {
public:
    explicit TForm46(QWidget* parent = nullptr);
};

extern TForm46* Form46;
