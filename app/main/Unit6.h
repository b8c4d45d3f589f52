#pragma once
// Explanation window: the sky noise temperature, with the sky-noise diagram.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form6.h"

class TForm6 : public TForm, public Ui::Form6 {
public:
    explicit TForm6(QWidget* parent = nullptr);
};

extern TForm6* Form6;
