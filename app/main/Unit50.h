#pragma once
// Explanation window: the G/T ratio.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form50.h"

class TForm50 : public TForm, public Ui::Form50 {
public:
    explicit TForm50(QWidget* parent = nullptr);
};

extern TForm50* Form50;
