#pragma once
// Explanation window: the atmosphere noise temperature.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form8.h"

class TForm8 : public TForm, public Ui::Form8 {
public:
    explicit TForm8(QWidget* parent = nullptr);
};

extern TForm8* Form8;
