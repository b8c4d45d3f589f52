// Online checks: a newer program release, a newer pulsar catalogue and its download.

#include "Unit1.h"

// --- To be built with the version checks -------------------------------------------------------

void TForm1::Button35Click(QObject*) {}
void TForm1::Button46Click(QObject*) {}
