#pragma once
// Explanation window: the system equivalent flux density.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form55.h"

class TForm55 : public TForm, public Ui::Form55 {
public:
    explicit TForm55(QWidget* parent = nullptr);
};

extern TForm55* Form55;
