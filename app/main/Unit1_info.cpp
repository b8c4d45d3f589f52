// The explanation windows of the 'i' buttons, the release history and the user manual.

#include "Unit1.h"

// --- To be built with the explanation and release-history windows ----------------------------

void TForm1::Button4Click(QObject*) {}
void TForm1::Button42Click(QObject*) {}
void TForm1::Button5Click(QObject*) {}
void TForm1::Button6Click(QObject*) {}
void TForm1::Button7Click(QObject*) {}
void TForm1::Button8Click(QObject*) {}
void TForm1::Button9Click(QObject*) {}
void TForm1::Button10Click(QObject*) {}
void TForm1::Button11Click(QObject*) {}
void TForm1::Button12Click(QObject*) {}
void TForm1::Button13Click(QObject*) {}
void TForm1::Button14Click(QObject*) {}
void TForm1::Button15Click(QObject*) {}
void TForm1::Button16Click(QObject*) {}
void TForm1::Button17Click(QObject*) {}
void TForm1::Button21Click(QObject*) {}
void TForm1::Button22Click(QObject*) {}
void TForm1::Button27Click(QObject*) {}
void TForm1::Button29Click(QObject*) {}
void TForm1::Button37Click(QObject*) {}
void TForm1::Button38Click(QObject*) {}
void TForm1::Button39Click(QObject*) {}
void TForm1::Button40Click(QObject*) {}
void TForm1::Button41Click(QObject*) {}
void TForm1::Button49Click(QObject*) {}
void TForm1::Button56Click(QObject*) {}
