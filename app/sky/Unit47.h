#pragma once
// Unit47: the tracking window: azimuth and elevation of the tracked object.
// The window's layout stands; its behaviour is built with its own commands.

#include "FormsForm.h"
#include "ui_Form47.h"

class TForm47 : public TForm, public Ui::Form47 {
public:
    explicit TForm47(QWidget* parent = nullptr);
};

extern TForm47* Form47;
