#pragma once
// Explanation window: the pulsar's characteristic age.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form48.h"

class TForm48 : public TForm, public Ui::Form48 {
public:
    explicit TForm48(QWidget* parent = nullptr);
};

extern TForm48* Form48;
