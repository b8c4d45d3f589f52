// The SEFD calculator.

#include "SefdCalculatorWindow.h"

#include "NoiseFormulas.h"
#include "RtlNumText.h"

#include <cmath>

TForm59* Form59 = nullptr;

namespace {

bool IsDigitKey(QChar Key) {
    return Key >= u'0' && Key <= u'9';
}

} // namespace

TForm59::TForm59(QWidget* parent) : TForm(parent) {
    setupUi(this);
    const auto click = [this](TButton* button, void (TForm59::*handler)(QObject*)) {
        button->OnClick = [this, handler](QObject* sender) { (this->*handler)(sender); };
    };
    click(Button2, &TForm59::Button2Click);
    click(Button3, &TForm59::Button3Click);
    click(Button4, &TForm59::Button4Click);
    click(Button5, &TForm59::Button5Click);
    click(Button7, &TForm59::Button7Click);

    for (TEdit* edit : {Edit1, Edit3, Edit4, Edit6, Edit7})
        edit->OnKeyPress = [this](QObject* sender, QChar& key) { Edit1KeyPress(sender, key); };
    Edit2->OnKeyPress = [this](QObject* sender, QChar& key) { Edit2KeyPress(sender, key); };
    for (TEdit* edit : {Edit1, Edit2, Edit3, Edit4})
        edit->OnChange = [this](QObject* sender) { Edit1Change(sender); };
    Edit6->OnChange = [this](QObject* sender) { Edit6Change(sender); };
    Edit7->OnChange = [this](QObject* sender) { Edit7Change(sender); };
}

void TForm59::EnableGroups(bool SignalToNoise, bool Sefd) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             Edit1, Edit2, Edit3, Edit4, Edit5, Button2, Label1, Label2, Label3, Label4, Label5,
             Label6, Label7, Label8, Label9, Label10, Label11, Label12})
        control->setEnabled(SignalToNoise);
    for (QWidget* control :
         std::initializer_list<QWidget*>{Edit6, Edit7, Button5, Label13, Label28, Label29, Label41,
                                         Label141, Label142, Label143})
        control->setEnabled(Sefd);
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
