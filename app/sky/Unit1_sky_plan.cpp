// The main window's "PLAN Observation": computes the plan and shows its window.

#include "Unit1.h"
#include "Unit38.h"

void TForm1::Button33Click(QObject*) {
    ::Form38->Button1->Click();
    ::Form38->SetCaption(QStringLiteral("PLAN Observation"));
    ::Form38->Show();
}
