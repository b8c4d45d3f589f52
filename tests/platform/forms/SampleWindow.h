#pragma once
// A small window in the pattern of the program's windows: the layout comes from
// SampleWindow.ui, whose widgets are promoted to the kit's controls and named as the windows
// name them; the window class derives from TForm and from the layout's Ui class, so the
// controls are its members (Button1, Edit4 ...); the handlers are members named after control
// and event and are bound in the constructor.

#include "FormsForm.h"
#include "FormsGrid.h"
#include "FormsTimer.h"
#include "ui_SampleWindow.h"

class TSampleWindow : public TForm, public Ui::SampleWindow {
public:
    explicit TSampleWindow(QWidget* parent = nullptr);

    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Edit4Change(QObject* Sender);
    void Edit6KeyPress(QObject* Sender, QChar& Key);
    void RadioButton3Click(QObject* Sender);
    void RadioButton4Click(QObject* Sender);
    void ComboBox1Change(QObject* Sender);
    void CheckBox1Click(QObject* Sender);
    void ListBox1Click(QObject* Sender);
    void ScrollBar7Scroll(QObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
    void StringGrid1MouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                            int X, int Y);
    void Timer1Timer(QObject* Sender);

    TTimer* Timer1;

    int Calculations = 0;
    double Frequency = 0;
    double Threshold = 10;
    double LossBeforeLna = 0;
    int TimerTicks = 0;
    QString ChosenLine;
};
