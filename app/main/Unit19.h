#pragma once
// Explanation window: the system noise temperature of a chain of stages.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form19.h"

class TForm19 : public TForm, public Ui::Form19 {
public:
    explicit TForm19(QWidget* parent = nullptr);
};

extern TForm19* Form19;
