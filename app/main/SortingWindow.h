#pragma once
// Class: TForm42 (Form42)
// The sorting window. Each of its twelve choices orders the three band tables by one
// column, names the order on the main window's sort button and on the pulsar-list window, and
// presses CALCULATE, which lists the pulsars in the new table order.

#include "FormsForm.h"
#include "ui_SortingWindow.h"

class TForm42 : public TForm, public Ui::Form42 {
public:
    explicit TForm42(QWidget* parent = nullptr);

    // Checks "Expected S/N" (RadioButton8), which runs its ordering unless it is the choice
    // already.
    void CheckExpectedSnr();

    void RadioButton1Click(QObject* Sender);  // RAJD, ascending
    void RadioButton2Click(QObject* Sender);  // DECJD, ascending
    void RadioButton3Click(QObject* Sender);  // W50, ascending
    void RadioButton4Click(QObject* Sender);  // P0, ascending
    void RadioButton5Click(QObject* Sender);  // DM, ascending
    void RadioButton6Click(QObject* Sender);  // S400, descending
    void RadioButton7Click(QObject* Sender);  // S1400, descending
    void RadioButton8Click(QObject* Sender);  // expected S/N, descending
    void RadioButton9Click(QObject* Sender);  // name (catalogue order), ascending
    void RadioButton10Click(QObject* Sender); // distance, descending
    void RadioButton11Click(QObject* Sender); // age, descending
    void RadioButton12Click(QObject* Sender); // S3000, descending

private:
    // Has the main window order its band tables by Column under OrderName, then hides the
    // window.
    void OrderBandTables(int Column, bool Ascending, const char* OrderName);
};

extern TForm42* Form42;
