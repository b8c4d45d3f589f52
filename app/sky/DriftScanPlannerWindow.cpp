// The drift-scan planner window.

#include "DriftScanPlannerWindow.h"

#include <functional>

TForm40* Form40 = nullptr;

TForm40::TForm40(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Button2->SetCaption(QStringLiteral("Hide main screen"));
    MainScreen.Bind(Button2, Button1);
    Button1->OnClick = std::bind_front(&TForm40::Button1Click, this);
    Button2->OnClick = std::bind_front(&TForm40::Button2Click, this);
    OnClose = std::bind_front(&TForm40::FormClose, this);
}

void TForm40::Button1Click(QObject*) {
    Hide();
}

void TForm40::Button2Click(QObject*) {
    MainScreen.Press();
}

void TForm40::FormClose(QObject*, TCloseAction&) {
    MainScreen.Release();
}
