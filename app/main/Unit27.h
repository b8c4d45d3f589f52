#pragma once
// Explanation window: the largest integration bandwidth without de-dispersion.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form27.h"

class TForm27 : public TForm, public Ui::Form27 {
public:
    explicit TForm27(QWidget* parent = nullptr);
};

extern TForm27* Form27;
