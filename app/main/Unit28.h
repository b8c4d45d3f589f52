#pragma once
// Explanation window: the expected S/N of the selected pulsar.
// Created once at start-up, when its picture is drawn; the 'i' button beside the figure in
// the main window shows it.

#include "FormsForm.h"
#include "ui_Form28.h"

class TForm28 : public TForm, public Ui::Form28 {
public:
    explicit TForm28(QWidget* parent = nullptr);
};

extern TForm28* Form28;
