#pragma once
// The pulsar-list window, which "Show all PSR List" fills with every pulsar of the
// current band; Label1 names the order of the list.

#include "FormsForm.h"
#include "ui_PulsarListWindow.h"

class TForm30 : public TForm, public Ui::Form30 {
public:
    explicit TForm30(QWidget* parent = nullptr);

    void Button2Click(QObject* Sender); // "Exit"
};

extern TForm30* Form30;
