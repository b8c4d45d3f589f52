// The sorting window.

#include "SortingWindow.h"

#include "MainWindow.h"
#include "PulsarCatalogue.h"

#include <functional>

TForm42* Form42 = nullptr;

TForm42::TForm42(QWidget* parent) : TForm(parent) {
    setupUi(this);
    const std::pair<TRadioButton*, void (TForm42::*)(QObject*)> choices[] = {
        {RadioButton1, &TForm42::RadioButton1Click},
        {RadioButton2, &TForm42::RadioButton2Click},
        {RadioButton3, &TForm42::RadioButton3Click},
        {RadioButton4, &TForm42::RadioButton4Click},
        {RadioButton5, &TForm42::RadioButton5Click},
        {RadioButton6, &TForm42::RadioButton6Click},
        {RadioButton7, &TForm42::RadioButton7Click},
        {RadioButton8, &TForm42::RadioButton8Click},
        {RadioButton9, &TForm42::RadioButton9Click},
        {RadioButton10, &TForm42::RadioButton10Click},
        {RadioButton11, &TForm42::RadioButton11Click},
        {RadioButton12, &TForm42::RadioButton12Click}};
    for (const auto& [button, handler] : choices)
        button->OnClick = std::bind_front(handler, this);
}

void TForm42::CheckExpectedSnr() {
    RadioButton8->SetChecked(true);
}

void TForm42::OrderBandTables(int Column, bool Ascending, const char* OrderName) {
    TForm1* const main = ::Form1;
    if (!main)
        return;
    main->OrderBandTables(Column, Ascending, QLatin1String(OrderName));
    Hide();
}

void TForm42::RadioButton1Click(QObject*) {
    OrderBandTables(bcRAJD, true, "Sorted by RAJD ");
}
void TForm42::RadioButton2Click(QObject*) {
    OrderBandTables(bcDECJD, true, "Sorted by DECJD ");
}
void TForm42::RadioButton3Click(QObject*) {
    OrderBandTables(bcW50, true, "Sorted by W50 ");
}
void TForm42::RadioButton4Click(QObject*) {
    OrderBandTables(bcP0, true, "Sorted by P0 ");
}
void TForm42::RadioButton5Click(QObject*) {
    OrderBandTables(bcDM, true, "Sorted by DM ");
}
void TForm42::RadioButton6Click(QObject*) {
    OrderBandTables(bcS400, false, "Sorted by S400 ");
}
void TForm42::RadioButton7Click(QObject*) {
    OrderBandTables(bcS1400, false, "Sorted by S1400 ");
}
void TForm42::RadioButton8Click(QObject*) {
    OrderBandTables(bcExpectedSnr, false, "Sorted by S/N ");
}
// The pulsar number is the name's place in the catalogue, which lists by name.
void TForm42::RadioButton9Click(QObject*) {
    OrderBandTables(bcPulsarNumber, true, "Sorted by Name ");
}
void TForm42::RadioButton10Click(QObject*) {
    OrderBandTables(bcDist, false, "Sorted by Distance ");
}
void TForm42::RadioButton11Click(QObject*) {
    OrderBandTables(bcAge, false, "Sorted by Age ");
}
void TForm42::RadioButton12Click(QObject*) {
    OrderBandTables(bcS3000, false, "Sorted by S3000 ");
}
