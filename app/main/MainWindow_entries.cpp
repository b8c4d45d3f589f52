// Station entries: the two antenna layouts, the check that runs on every change of an entry,
// and the invalidation of the last results that every accepted change causes.

#include "MainWindow.h"

#include "EntryMessages.h"
#include "OsDialogs.h"
#include "RtlNumText.h"
#include "SourceYFactorWindow.h"
#include "SunNoiseWindow.h"

#include <cmath>
#include <utility>

void SetFieldText(TEdit* Field, const QString& Text) {
    TControlNotifyEvent check = std::exchange(Field->OnChange, nullptr);
    Field->SetText(Text);
    Field->OnChange = std::move(check);
}

void TForm1::InvalidateResults() {
    for (TButton* button : {Button23, Button24, Button18, Button19, Button32, Button34, Button36,
                            Button20, Button28, Button33, Button30, Button61})
        button->SetEnabled(false);
    for (TEdit* field : {Edit44, Edit45, Edit24, Edit23, Edit25, Edit29, Edit30, Edit31, Edit33,
                         Edit32, Edit26, Edit28, Edit39, Edit40, Edit15, Edit16, Edit14, Edit18,
                         Edit10, Edit27, Edit56, Edit21, Edit22, Edit34, Edit35, Edit17, Edit57})
        field->Clear();
    Button59->SetEnabled(false);
    // The Y-factor windows show figures of the last calculation.
    if (!FirstCalculationPending) {
        if (::Form36)
            ::Form36->Close();
        if (::Form35)
            ::Form35->Close();
    }
    ListBox1->ClearItems();
    SortState = ssResortPending;
}

void TForm1::CheckEntry(TEdit* Entry, void (TForm1::*Extra)(double)) {
    double value = 0;
    if (!TryStrToFloat(Entry->Text(), value)) {
        ShowMessage(QLatin1String(DecimalSeparatorMessage));
        Button3->SetEnabled(false);
        return;
    }
    if (Extra)
        (this->*Extra)(value);
    Button3->SetEnabled(true);
    InvalidateResults();
}

void TForm1::LimitLnaNoiseFigure(double Value) {
    if (Value > 10) {
        Edit5->SetText(QStringLiteral("10"));
        Value = 10;
    }
    Edit54->SetText(FormatFloat("0.#", NoiseTemperatureFromFigure(Value, ReferenceTemperature)));
}

void TForm1::LimitReceiverNoiseFigure(double Value) {
    if (Value > 20) {
        Edit9->SetText(QStringLiteral("20"));
        Value = 20;
    }
    Edit55->SetText(FormatFloat("0.#", NoiseTemperatureFromFigure(Value, ReferenceTemperature)));
}

// Each check converts its own entry, also when it runs for another edit bound to it.
void TForm1::Edit1Change(QObject*) {
    CheckEntry(Edit1);
}
void TForm1::Edit4Change(QObject*) {
    CheckEntry(Edit4);
}
void TForm1::Edit5Change(QObject*) {
    CheckEntry(Edit5, &TForm1::LimitLnaNoiseFigure);
}
void TForm1::Edit6Change(QObject*) {
    CheckEntry(Edit6);
}
void TForm1::Edit7Change(QObject*) {
    CheckEntry(Edit7);
}
void TForm1::Edit8Change(QObject*) {
    CheckEntry(Edit8);
}
void TForm1::Edit9Change(QObject*) {
    CheckEntry(Edit9, &TForm1::LimitReceiverNoiseFigure);
}
void TForm1::Edit11Change(QObject*) {
    CheckEntry(Edit11);
}
void TForm1::Edit12Change(QObject*) {
    CheckEntry(Edit12);
}
void TForm1::Edit13Change(QObject*) {
    CheckEntry(Edit13);
}
void TForm1::Edit19Change(QObject*) {
    CheckEntry(Edit19);
}
void TForm1::Edit20Change(QObject*) {
    CheckEntry(Edit20);
}

// The efficiency is checked on key release; its cut to 100 % is not checked again.
void TForm1::Edit2KeyUp(QObject*, int&, Qt::KeyboardModifiers) {
    double value = 0;
    if (!TryStrToFloat(Edit2->Text(), value)) {
        ShowMessage(QLatin1String(DecimalSeparatorMessage));
        Button3->SetEnabled(false);
        return;
    }
    Button3->SetEnabled(true);
    InvalidateResults();
    if (value > 100) {
        Edit2->SetText(QStringLiteral("100"));
        ShowMessage(QStringLiteral("ERROR: The value must be <=100"));
    }
}

void TForm1::RadioButton3Click(QObject*) {
    ApplyAntennaLayout(/*Dish=*/true);
}

void TForm1::RadioButton4Click(QObject*) {
    ApplyAntennaLayout(/*Dish=*/false);
}

void TForm1::ApplyAntennaLayout(bool Dish) {
    Button3->SetEnabled(true);
    Button1->SetEnabled(true);
    Button43->SetEnabled(true);
    Button25->SetEnabled(false);
    SetControlsVisible({Edit54, Edit55, Label138, Label139}, true);

    // The rows only a dish has: efficiency and Ks, gain, area, far field and beam width.
    const std::initializer_list<QWidget*> dishRows = {
        Label2,  Label3,   Label21, Edit2,   Edit3,   Label14, Edit14,  Label30,
        Label18, Edit18,   Label34, Button7, Label81, Edit27,  Label83, Button29,
        Edit56,  Label140, Label10, Edit10,  Label35, Button8};
    const auto place = [](std::initializer_list<QWidget*> controls,
                          std::initializer_list<int> tops) {
        auto top = tops.begin();
        for (QWidget* control : controls)
            control->move(control->x(), *top++);
    };
    if (Dish) {
        SetControlsVisible(dishRows, true);
        SetControlsVisible({Label16, Edit16, Label32, Button5}, true);
        Label1->SetCaption(QStringLiteral("Dish diameter"));
        Label19->SetCaption(QStringLiteral("m"));
        place({Label15, Edit15, Label31}, {183, 180, 183});
        place({Label16, Edit16, Label32, Button5}, {210, 206, 210, 208});
        place({Label1, Edit1, Label19}, {221, 218, 221});
    } else {
        SetControlsVisible(dishRows, false);
        Label1->SetCaption(QStringLiteral("Antenna gain"));
        Label19->SetCaption(QStringLiteral("dBi"));
        place({Label15, Edit15, Label31}, {290, 287, 290});
        place({Label16, Edit16, Label32, Button5}, {317, 314, 317, 314});
        place({Label1, Edit1, Label19}, {247, 245, 247});
    }
    Edit1->Show();
    Label1->Show();
    Label19->Show();
    if (!Dish) {
        // The gain last computed for the dish, or last entered; this runs Edit1's check.
        if (AntennaGain == 0)
            AntennaGain = 30;
        Edit1->SetText(FormatFloat("0.00", AntennaGain));
    }

    SetControlsVisible({Edit4,   Edit5,   Edit6,   Edit7,    Edit8,    Edit9,    Edit13,
                        Edit19,  Edit20,  Label4,  Label5,   Label6,   Label7,   Label8,
                        Label9,  Label13, Label37, Label39,  Label11,  Label12,  Label22,
                        Label23, Label24, Label25, Label26,  Label27,  Label28,  Label29,
                        Label36, Label38, Label40, Button11, Button12, Button13, Bevel3},
                       true);
    Button17->setVisible(Dish);

    Button3->SetEnabled(true);
    Button25->SetEnabled(false);
    ListBox1->ClearItems();
    for (TEdit* field :
         {Edit14, Edit15, Edit16, Edit18, Edit10, Edit27, Edit21, Edit22, Edit17, Edit35, Edit34})
        field->Clear();
    for (TEdit* field : SelectedPulsarFields())
        field->Clear();
    if (Dish)
        Edit58->Clear();
    else
        ComboBox1->SetEnabled(false);
    Button59->SetEnabled(false);
    Button26->SetEnabled(true);

    const bool integration = PulsarMode;
    SetControlsVisible({Label11, Edit11, Label28, Label12, Edit12, Label29}, integration);
}
