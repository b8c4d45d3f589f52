// The pulsar-list window.

#include "PulsarListWindow.h"

#include "MainWindow.h"

#include <functional>

TForm30* Form30 = nullptr;

TForm30::TForm30(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Button2->OnClick = std::bind_front(&TForm30::Button2Click, this);
}

void TForm30::Button2Click(QObject*) {
    Hide();
    if (::Form1)
        ::Form1->SetVisible(true);
}
