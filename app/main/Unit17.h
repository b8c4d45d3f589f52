#pragma once
// Explanation window: the far-field distance.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form17.h"

class TForm17 : public TForm, public Ui::Form17 {
public:
    explicit TForm17(QWidget* parent = nullptr);
};

extern TForm17* Form17;
