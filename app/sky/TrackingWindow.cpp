// The tracking window.

#include "TrackingWindow.h"

#include "MainWindow.h"
#include "ObjectSelectionWindow.h"
#include "RtlNumText.h"
#include "SkyObjects.h"

#include <functional>

TForm47* Form47 = nullptr;

TForm47::TForm47(QWidget* parent) : TForm(parent) {
    setupUi(this);
    // At the top of the screen, right of the object-selection window.
    move(570, 0);
    MainScreen.Bind(Button1, Button2);
    Button1->OnClick = std::bind_front(&TForm47::Button1Click, this);
    Button2->OnClick = std::bind_front(&TForm47::Button2Click, this);
    OnClose = std::bind_front(&TForm47::FormClose, this);
}

void TForm47::Button1Click(QObject*) {
    MainScreen.Press();
}

void TForm47::Button2Click(QObject*) {
    Hide();
    if (::Form39)
        ::Form39->Hide();
    if (::Form1)
        ::Form1->SetVisible(true);
}

void TForm47::FormClose(QObject*, TCloseAction&) {
    MainScreen.Release();
}

void TForm47::ShowTracked(const QString& Name, double Azimuth, double Elevation) {
    Edit31->SetText(AzimuthText("#0.00", Azimuth));
    Edit32->SetText(FormatFloat("#0.00", Elevation));
    Label91->SetCaption(Name.trimmed());
}
