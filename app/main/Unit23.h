#pragma once
// Explanation window: the pulsar's barycentric period P0.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form23.h"

class TForm23 : public TForm, public Ui::Form23 {
public:
    explicit TForm23(QWidget* parent = nullptr);
};

extern TForm23* Form23;
