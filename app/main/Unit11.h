#pragma once
// Explanation window: the effective antenna aperture.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form11.h"

class TForm11 : public TForm, public Ui::Form11 {
public:
    explicit TForm11(QWidget* parent = nullptr);
};

extern TForm11* Form11;
