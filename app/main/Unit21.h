#pragma once
// Explanation window: the minimum detectable signal.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form21.h"

class TForm21 : public TForm, public Ui::Form21 {
public:
    explicit TForm21(QWidget* parent = nullptr);
};

extern TForm21* Form21;
