// The drift-scan planner window.

#include "DriftScanPlannerWindow.h"

TForm40* Form40 = nullptr;

TForm40::TForm40(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Button2->SetCaption(QStringLiteral("Hide main screen"));
    MainScreen.Bind(Button2, Button1);
    Button1->OnClick = [this](QObject* s) { Button1Click(s); };
    Button2->OnClick = [this](QObject* s) { Button2Click(s); };
    OnClose = [this](QObject* s, TCloseAction& action) { FormClose(s, action); };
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
