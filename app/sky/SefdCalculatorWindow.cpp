// The SEFD calculator.

#include "SefdCalculatorWindow.h"

#include "NoiseFormulas.h"
#include "RtlNumText.h"

#include <cmath>
#include <functional>

TForm59* Form59 = nullptr;

namespace {

bool IsDigitKey(QChar Key) {
    return Key >= u'0' && Key <= u'9';
}

} // namespace

TForm59::TForm59(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Button2->OnClick = std::bind_front(&TForm59::Button2Click, this);
    Button3->OnClick = std::bind_front(&TForm59::Button3Click, this);
    Button4->OnClick = std::bind_front(&TForm59::Button4Click, this);
    Button5->OnClick = std::bind_front(&TForm59::Button5Click, this);
    Button7->OnClick = std::bind_front(&TForm59::Button7Click, this);

    for (TEdit* edit : {Edit1, Edit3, Edit4, Edit6, Edit7})
        edit->OnKeyPress = std::bind_front(&TForm59::Edit1KeyPress, this);
    Edit2->OnKeyPress = std::bind_front(&TForm59::Edit2KeyPress, this);
    for (TEdit* edit : {Edit1, Edit2, Edit3, Edit4})
        edit->OnChange = std::bind_front(&TForm59::Edit1Change, this);
    Edit6->OnChange = std::bind_front(&TForm59::Edit6Change, this);
    Edit7->OnChange = std::bind_front(&TForm59::Edit7Change, this);
}

void TForm59::EnableGroups(bool SignalToNoise, bool Sefd) {
    SetControlsEnabled({Edit1, Edit2, Edit3, Edit4, Edit5, Button2, Label1, Label2, Label3, Label4,
                        Label5, Label6, Label7, Label8, Label9, Label10, Label11, Label12},
                       SignalToNoise);
    SetControlsEnabled(
        {Edit6, Edit7, Button5, Label13, Label28, Label29, Label41, Label141, Label142, Label143},
        Sefd);
}

void TForm59::ShowStationCase(const QString& Sefd, const QString& IntegrationTime,
                              const QString& Bandwidth) {
    Edit1->SetText(Sefd);                 // SEFD, Jy
    Edit6->SetText(Sefd);                 // a source as strong as the SEFD ...
    Edit7->SetText(QStringLiteral("3"));  // ... raises the noise by 3 dB
    Edit2->SetText(IntegrationTime);      // integration time, s
    Edit3->SetText(Bandwidth);            // integration bandwidth, kHz
    Edit4->SetText(QStringLiteral("10")); // source flux density, mJy

    EnableGroups(false, false);
    Show();
}

void TForm59::Button3Click(QObject*) {
    EnableGroups(true, false);
}

void TForm59::Button4Click(QObject*) {
    EnableGroups(false, true);
}

void TForm59::Button2Click(QObject*) {
    const double sefd = StrToFloat(Edit1->Text());
    const double time = StrToFloat(Edit2->Text());
    const double bandwidth = StrToFloat(Edit3->Text());
    if (sefd == 0 || time == 0 || bandwidth == 0) {
        Edit9->Clear();
        Edit5->Clear();
        return;
    }
    const double ratio = PredictedSignalToNoise(StrToFloat(Edit4->Text()), sefd, time, bandwidth);
    // A source of 0 mJy has no decibels.
    if (!(ratio > 0) || !std::isfinite(ratio)) {
        Edit9->Clear();
        Edit5->Clear();
        return;
    }
    Edit5->SetText(FormatFloat("####", ratio));
    Edit9->SetText(FormatFloat("###.#", 10 * std::log10(ratio)));
}

void TForm59::Button5Click(QObject*) {
    const double flux = StrToFloat(Edit6->Text());
    const double yFactor = StrToFloat(Edit7->Text());
    if (flux == 0 || yFactor == 0) {
        Edit8->Clear();
        return;
    }
    Edit8->SetText(FormatFloat("#", DerivedSefd(flux, yFactor)));
}

void TForm59::Button7Click(QObject*) {
    Close();
}

void TForm59::Edit1KeyPress(QObject* Sender, QChar& Key) {
    const auto* edit = qobject_cast<const TEdit*>(Sender);
    if (Key == QChar(8) || IsDigitKey(Key) ||
        (Key == QLatin1Char('.') && edit && !edit->Text().contains(QLatin1Char('.'))))
        return;
    Key = QChar();
}

void TForm59::Edit2KeyPress(QObject*, QChar& Key) {
    if (Key != QChar(8) && !IsDigitKey(Key))
        Key = QChar();
}

void TForm59::Edit1Change(QObject*) {
    Edit9->Clear();
    Edit5->Clear();
}

void TForm59::Edit6Change(QObject*) {
    Edit8->Clear();
    Edit5->Clear();
}

void TForm59::Edit7Change(QObject* Sender) {
    Edit6Change(Sender);
}
