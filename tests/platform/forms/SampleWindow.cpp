// The sample window's handlers.

#include "SampleWindow.h"

#include "OsDialogs.h"
#include "RtlExceptions.h"

#include <charconv>

namespace {
// A number with '.' as the decimal separator, the whole text.
bool TryNumber(const QString& text, double& value) {
    const QByteArray bytes = text.toLatin1();
    const char* end = bytes.constData() + bytes.size();
    const auto [at, error] = std::from_chars(bytes.constData(), end, value);
    return !bytes.isEmpty() && error == std::errc() && at == end;
}

double ToNumber(const QString& text) {
    double value = 0;
    if (!TryNumber(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}
} // namespace

TSampleWindow::TSampleWindow(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Timer1 = new TTimer(this);
    Timer1->SetInterval(0);

    Button1->OnClick = [this](QObject* s) { Button1Click(s); };
    Button2->OnClick = [this](QObject* s) { Button2Click(s); };
    Edit4->OnChange = [this](QObject* s) { Edit4Change(s); };
    Edit6->OnKeyPress = [this](QObject* s, QChar& k) { Edit6KeyPress(s, k); };
    RadioButton3->OnClick = [this](QObject* s) { RadioButton3Click(s); };
    RadioButton4->OnClick = [this](QObject* s) { RadioButton4Click(s); };
    ComboBox1->OnChange = [this](QObject* s) { ComboBox1Change(s); };
    CheckBox1->OnClick = [this](QObject* s) { CheckBox1Click(s); };
    ListBox1->OnClick = [this](QObject* s) { ListBox1Click(s); };
    ScrollBar7->OnScroll = [this](QObject* s, TScrollCode c, int& p) { ScrollBar7Scroll(s, c, p); };
    StringGrid1->OnMouseUp = [this](QObject* s, Qt::MouseButton b, Qt::KeyboardModifiers m, int x,
                                    int y) { StringGrid1MouseUp(s, b, m, x, y); };
    Timer1->OnTimer = [this](QObject* s) { Timer1Timer(s); };

    ComboBox1->SetItems({"> 6", "> 8", "> 10", "> 15", "> 30"});
    ComboBox1->SetItemIndex(2);
    Edit39->SetText("Enter note here");
    RadioButton3->SetChecked(true);

    ListView1->AddColumn("PSR name", 90);
    ListView1->AddColumn("S/N", 60, taRightJustify);
    ListView1->AddColumn("DM", 60, taRightJustify);
    StringGrid1->SetCells(0, 0, "Object");
    StringGrid1->SetCells(1, 0, "Azimuth");
    StringGrid1->SetCells(2, 0, "Elevation");
    StringGrid1->SetColWidths(0, 90);
}

void TSampleWindow::Button1Click(QObject*) {
    Frequency = ToNumber(Edit4->Text());
    ++Calculations;
    ListBox1->ClearItems();
    ListView1->ClearItems();
    const QStringList names = {"B0329+54", "B0950+08", "B1933+16"};
    for (int i = 0; i < names.size(); ++i) {
        const double sn = (i + 1) * Threshold * Frequency / 1000;
        ListBox1->AddItem(names[i]);
        ListView1->AddItem(names[i],
                           {QString::number(sn, 'f', 3), QString::number(26.8 + i, 'f', 3)});
        StringGrid1->SetCells(0, i + 1, names[i]);
        StringGrid1->SetCells(1, i + 1, QString::number(120 + 40 * i));
        StringGrid1->SetCells(2, i + 1, QString::number(12 + 9 * i));
    }
    Label103->SetCaption(QStringLiteral("Calculated at %1 MHz").arg(Frequency));
}

void TSampleWindow::Button2Click(QObject*) {
    Close();
    Halt(0);
}

void TSampleWindow::Edit4Change(QObject*) {
    double value = 0;
    if (!TryNumber(Edit4->Text(), value)) {
        ShowMessage("ERROR: Please use . as decimal separator");
        Button1->SetEnabled(false);
        return;
    }
    Button1->SetEnabled(true);
    ListBox1->ClearItems();
}

void TSampleWindow::Edit6KeyPress(QObject*, QChar& Key) {
    if (Key == QChar(8) || (Key >= QLatin1Char('0') && Key <= QLatin1Char('9')))
        return;
    ShowMessage("Please enter numerals only");
    Key = QChar();
}

void TSampleWindow::RadioButton3Click(QObject*) {
    Label4->SetCaption("Dish diameter");
    Label22->SetCaption("m");
}

void TSampleWindow::RadioButton4Click(QObject*) {
    Label4->SetCaption("Antenna gain");
    Label22->SetCaption("dBi");
}

void TSampleWindow::ComboBox1Change(QObject*) {
    const double thresholds[] = {6, 8, 10, 15, 30};
    const int index = ComboBox1->ItemIndex();
    if (index >= 0 && index < 5)
        Threshold = thresholds[index];
    Button1->Click();
}

void TSampleWindow::CheckBox1Click(QObject*) {
    Button1->Click();
}

void TSampleWindow::ListBox1Click(QObject*) {
    const int index = ListBox1->ItemIndex();
    if (index >= 0)
        ChosenLine = ListBox1->Item(index);
}

void TSampleWindow::ScrollBar7Scroll(QObject*, TScrollCode, int& ScrollPos) {
    // The slider pattern: calculate, write the value into the entry, calculate again.
    Button1->Click();
    LossBeforeLna = ScrollPos * 0.01;
    Edit4->SetText(QString::number(1420 + LossBeforeLna));
    Button1->Click();
}

void TSampleWindow::StringGrid1MouseUp(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int X,
                                       int Y) {
    int column = -1;
    int row = -1;
    StringGrid1->MouseToCell(X, Y, column, row);
    Label103->SetCaption(QStringLiteral("Cell %1, %2").arg(column).arg(row));
}

void TSampleWindow::Timer1Timer(QObject*) {
    ++TimerTicks;
}
