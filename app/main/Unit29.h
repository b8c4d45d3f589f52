#pragma once
// Explanation window: the half-power beam width.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form29.h"

class TForm29 : public TForm, public Ui::Form29 {
public:
    explicit TForm29(QWidget* parent = nullptr);
};

extern TForm29* Form29;
