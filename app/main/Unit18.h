#pragma once
// Explanation window: the antenna gain of a dish.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form18.h"

class TForm18 : public TForm, public Ui::Form18 {
public:
    explicit TForm18(QWidget* parent = nullptr);
};

extern TForm18* Form18;
