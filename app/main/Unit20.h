#pragma once
// Explanation window: the system noise figure.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form20.h"

class TForm20 : public TForm, public Ui::Form20 {
public:
    explicit TForm20(QWidget* parent = nullptr);
};

extern TForm20* Form20;
