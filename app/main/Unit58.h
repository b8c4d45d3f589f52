#pragma once
// Explanation window: the flux density S3000.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form58.h"

class TForm58 : public TForm, public Ui::Form58 {
public:
    explicit TForm58(QWidget* parent = nullptr);
};

extern TForm58* Form58;
