// The main window's timers and commands of sky tracking and planning: the once-a-second
// positions of the Moon, the Sun, the radio sources and the selected pulsar, the clock, the
// pulsar tracking and visibility tables, the culminations and the observation plan.

#include "Unit1.h"

// --- To be built with sky tracking and planning ----------------------------------------------

void TForm1::Timer1Timer(QObject*) {}
void TForm1::Timer2Timer(QObject*) {}
void TForm1::Timer3Timer(QObject*) {}
void TForm1::Timer4Timer(QObject*) {}
void TForm1::Timer5Timer(QObject*) {}
void TForm1::Timer6Timer(QObject*) {}
void TForm1::Timer7Timer(QObject*) {}
void TForm1::Timer8Timer(QObject*) {}
void TForm1::Timer9Timer(QObject*) {}
void TForm1::Timer10Timer(QObject*) {}
void TForm1::Timer11Timer(QObject*) {}
void TForm1::Timer12Timer(QObject*) {}
void TForm1::Timer13Timer(QObject*) {}
void TForm1::Button18Click(QObject*) {}
void TForm1::Button19Click(QObject*) {}
void TForm1::Button23Click(QObject*) {}
void TForm1::Button24Click(QObject*) {}
void TForm1::Button25Click(QObject*) {}
void TForm1::Button32Click(QObject*) {}
void TForm1::Button34Click(QObject*) {}
