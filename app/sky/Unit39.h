#pragma once
// Unit39: the object-selection window: the object the tracking window follows.
// The window's layout stands; its behaviour is built with its own commands.

#include "FormsForm.h"
#include "ui_Form39.h"

class TForm39 : public TForm, public Ui::Form39 {
public:
    explicit TForm39(QWidget* parent = nullptr);
};

extern TForm39* Form39;
