#pragma once
// Explanation window: the spillover noise temperature.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form7.h"

class TForm7 : public TForm, public Ui::Form7 {
public:
    explicit TForm7(QWidget* parent = nullptr);
};

extern TForm7* Form7;
