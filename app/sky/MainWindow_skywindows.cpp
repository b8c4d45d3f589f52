// The main window's commands that open the sky windows: the noise-source tracking window, the
// object selection with the tracking window, the culminations and the observation plan.

#include "MainWindow.h"

#include "CulminationsWindow.h"
#include "NoiseSourceTrackingWindow.h"
#include "ObjectSelectionWindow.h"
#include "ObservationPlanWindow.h"
#include "TrackingWindow.h"

void TForm1::Button25Click(QObject*) {
    if (::Form2)
        ::Form2->Show();
}

void TForm1::Button34Click(QObject*) {
    if (::Form39)
        ::Form39->Show();
    if (::Form47)
        ::Form47->Show();
}

void TForm1::Button32Click(QObject*) {
    if (::Form34)
        ::Form34->Open();
}

void TForm1::Button33Click(QObject*) {
    ::Form38->Button1->Click();
    ::Form38->SetCaption(QStringLiteral("PLAN Observation"));
    ::Form38->Show();
}

void TForm1::ReturnFromPlan() {
    SetVisible(true);
    SetControlsEnabled({Button33, Button28}, false);
}
