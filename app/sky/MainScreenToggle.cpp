// The main-window toggle of the sky windows.

#include "MainScreenToggle.h"

#include "MainWindow.h"

void TMainScreenToggle::SetMainScreenShown(bool Shown) {
    if (::Form1)
        ::Form1->SetVisible(Shown);
    FToggle->SetCaption(Shown ? QStringLiteral("Hide main screen")
                              : QStringLiteral("Show main screen"));
    FExit->SetEnabled(Shown);
    FMainScreenShown = Shown;
}
