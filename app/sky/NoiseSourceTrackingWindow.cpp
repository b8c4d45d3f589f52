// The noise-source tracking window.

#include "NoiseSourceTrackingWindow.h"

#include "MainWindow.h"
#include "RtlNumText.h"
#include "SkyObjects.h"

#include <functional>

TForm2* Form2 = nullptr;

namespace {
// The row of an object: its tracking code, its azimuth and elevation fields and their format.
struct TPositionRow {
    int Code;
    TEdit* Ui::Form2::*Azimuth;
    TEdit* Ui::Form2::*Elevation;
    const char* Format;
};

constexpr TPositionRow PositionRows[] = {
    {toPulsar, &Ui::Form2::Edit14, &Ui::Form2::Edit13, "#0.00"},
    {toMoon, &Ui::Form2::Edit4, &Ui::Form2::Edit8, "#0.00"},
    {toSun, &Ui::Form2::Edit46, &Ui::Form2::Edit9, "##.##"},
    {toCygnusA, &Ui::Form2::Edit5, &Ui::Form2::Edit10, "#0.00"},
    {toTaurusA, &Ui::Form2::Edit6, &Ui::Form2::Edit11, "#0.00"},
    {toCassiopeiaA, &Ui::Form2::Edit7, &Ui::Form2::Edit12, "#0.00"},
    {toSagittariusA, &Ui::Form2::Edit16, &Ui::Form2::Edit15, "#0.00"},
    {to3C273, &Ui::Form2::Edit17, &Ui::Form2::Edit18, "#0.00"},
    {toFRB20220912A, &Ui::Form2::Edit19, &Ui::Form2::Edit20, "#0.00"},
    {toVirgoA, &Ui::Form2::Edit21, &Ui::Form2::Edit22, "#0.0"},
    {toFRB20201124A, &Ui::Form2::Edit24, &Ui::Form2::Edit23, "#0.00"},
    {toSGR1935, &Ui::Form2::Edit26, &Ui::Form2::Edit25, "#0.00"},
};
} // namespace

TForm2::TForm2(QWidget* parent) : TForm(parent) {
    setupUi(this);
    for (TEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10,
                        Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit46})
        edit->SetEnabled(false);
    SetWidth(302);
    MainScreen.Bind(Button2, Button1);
    Button1->OnClick = std::bind_front(&TForm2::Button1Click, this);
    Button2->OnClick = std::bind_front(&TForm2::Button2Click, this);
    OnClose = std::bind_front(&TForm2::FormClose, this);
}

void TForm2::ShowSelectedPulsar(const QString& Name) {
    Label16->SetCaption(QStringLiteral(" ") + Name);
    SetControlsVisible({Label16, Edit13, Edit14}, true);
}

void TForm2::Button1Click(QObject*) {
    Hide();
    if (::Form1)
        ::Form1->SetVisible(true);
}

void TForm2::Button2Click(QObject*) {
    MainScreen.Press();
}

void TForm2::FormClose(QObject*, TCloseAction&) {
    MainScreen.Release();
}

void TForm2::ShowPosition(int Code, double Azimuth, double Elevation) {
    for (const TPositionRow& row : PositionRows)
        if (row.Code == Code) {
            (this->*row.Azimuth)->SetText(AzimuthText(row.Format, Azimuth));
            (this->*row.Elevation)->SetText(FormatFloat(row.Format, Elevation));
            return;
        }
}

void TForm2::ShowMoonEcho(double Doppler, double Range, double Degradation) {
    Edit1->SetText(FormatFloat("#0.00", Doppler));
    Edit2->SetText(FormatFloat("#0.0", Range));
    Edit3->SetText(FormatFloat("#0.00", Degradation));
}
