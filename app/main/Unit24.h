#pragma once
// Explanation window: the dispersion measure DM.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form24.h"

class TForm24 : public TForm, public Ui::Form24 {
public:
    explicit TForm24(QWidget* parent = nullptr);
};

extern TForm24* Form24;
