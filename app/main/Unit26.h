#pragma once
// Explanation window: the flux density S1400.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form26.h"

class TForm26 : public TForm, public Ui::Form26 {
public:
    explicit TForm26(QWidget* parent = nullptr);
};

extern TForm26* Form26;
