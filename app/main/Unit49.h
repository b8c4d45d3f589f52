#pragma once
// Explanation window: the pulsar's distance.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form49.h"

class TForm49 : public TForm, public Ui::Form49 {
public:
    explicit TForm49(QWidget* parent = nullptr);
};

extern TForm49* Form49;
