// Dud_rchart: mouse interaction. To be built; the bodies below only pass the events on.

#include "Dud_rchart.h"

bool TCustomRChart::MouseBox(double&, double&, double&, double&) {
    return false;
}

void TCustomRChart::MouseBoxAbort() {}

void TCustomRChart::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomRChart::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TCustomRChart::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomRChart::DblClick() {
    TCustomControl::DblClick();
}
