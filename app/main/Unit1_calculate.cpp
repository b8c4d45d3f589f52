// CALCULATE: the receiving system's figures, the list of detectable pulsars and the choice of
// one; the S/N threshold, the horizon toggle and the full pulsar list.

#include "Unit1.h"

// --- To be built with the station figures and the pulsar list ---------------------------------

void TForm1::Button1Click(QObject*) {}
void TForm1::ComboBox1Change(QObject*) {}
void TForm1::Button20Click(QObject*) {}
void TForm1::Button28Click(QObject*) {}
void TForm1::Button36Click(QObject*) {}
void TForm1::ListBox1Click(QObject*) {}
