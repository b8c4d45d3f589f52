// The pulsar-list window.

#include "PulsarListWindow.h"

#include "MainWindow.h"

TForm30* Form30 = nullptr;

TForm30::TForm30(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Button2->OnClick = [this](QObject* s) { Button2Click(s); };
}

void TForm30::Button2Click(QObject*) {
    Hide();
    if (::Form1)
        ::Form1->SetVisible(true);
}
