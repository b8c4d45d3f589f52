#pragma once
// Explanation window: the sensitivity constant Ks.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form5.h"

class TForm5 : public TForm, public Ui::Form5 {
public:
    explicit TForm5(QWidget* parent = nullptr);
};

extern TForm5* Form5;
