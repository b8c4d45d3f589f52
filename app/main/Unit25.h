#pragma once
// Explanation window: the flux density S400.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form25.h"

class TForm25 : public TForm, public Ui::Form25 {
public:
    explicit TForm25(QWidget* parent = nullptr);
};

extern TForm25* Form25;
