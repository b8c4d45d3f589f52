// The two modes of the main window, and the system-evaluation panel: its sliders, its initial
// values, and the launchers of the Y-factor and SEFD windows.

#include "Unit1.h"

#include "RtlNumText.h"

#include <cmath>

void TForm1::Button43Click(QObject*) {
    PulsarMode = false;
    EvaluationMode = true;
    Label103->SetCaption(QStringLiteral("System evaluation mode"));
    Button43->SetEnabled(false);
    Button47->SetEnabled(true);

    // The panel covers the pulsar list and the chosen pulsar's details.
    Panel3->SetBounds(601, 177, 539, 420);
    Panel3->Show();
    Panel3->raise();

    SetControlsEnabled({Button25, Button18, Button24, Button19, Button23, Button32}, false);
    Button30->SetEnabled(true);
    Button61->SetEnabled(false);
    Button61->Hide();

    SetControlsVisible({Label101, Edit36, Label102}, true);
    SetControlsVisible({Label11, Edit11, Label28, Label12, Edit12, Label29}, false);
    SetControlsVisible({Label17, Edit17, Label64, Button6}, false);
    SetControlsVisible({Label142, Edit57, Label141, Button49}, false);
}

void TForm1::Button47Click(QObject*) {
    PulsarMode = true;
    EvaluationMode = false;
    Button61->Show();
    Panel3->Hide();
    Label103->SetCaption(QStringLiteral("Pulsar mode"));
    Button43->SetEnabled(true);
    Button47->SetEnabled(false);

    Button30->SetBounds(610, 135, 219, 25);
    Button30->SetEnabled(false);
    Button3->SetHeight(25);
    SetWidth(1157);

    SetControlsVisible({Label46, Label58}, true);
    SetControlsVisible({Label11, Edit11, Label28, Label12, Edit12, Label29}, true);
    SetControlsVisible({Label17, Edit17, Label64, Button6}, true);
    SetControlsVisible({Label142, Edit57, Label141, Button49}, true);
    Button26->Show();
    SetControlsVisible({Label101, Edit36, Label102}, false);
}

void TForm1::Button44Click(QObject*) {
    // Each row: the main entry whose value is kept, the panel field that shows it with its
    // pattern, and the slider placed at the shown value times its scale.
    struct TInitialValueRow {
        TEdit* Entry;
        TEdit* PanelField;
        const char* Pattern;
        TScrollBar* Slider;
        double Scale;
    };
    const TInitialValueRow rows[10] = {
        {Edit6, Edit43, "0.##", ScrollBar3, 100}, {Edit13, Edit48, "0.##", ScrollBar2, 1},
        {Edit19, Edit49, "0.##", ScrollBar1, 1},  {Edit5, Edit38, "0.##", ScrollBar4, 100},
        {Edit54, Edit37, "0.##", nullptr, 0},     {Edit9, Edit41, "0.##", ScrollBar5, 100},
        {Edit55, Edit42, "0.##", nullptr, 0},     {Edit36, Edit50, "0.#E+0", ScrollBar6, 1},
        {Edit7, Edit46, "0.0", ScrollBar7, 100},  {Edit8, Edit47, "0.0", ScrollBar8, 100}};
    for (int i = 0; i < 10; ++i) {
        const TInitialValueRow& row = rows[i];
        InitialValues[i] = static_cast<float>(StrToFloat(row.Entry->Text()));
        row.PanelField->SetText(FormatFloat(row.Pattern, InitialValues[i]));
        if (row.Slider)
            row.Slider->SetPosition(
                static_cast<int>(std::trunc(StrToFloat(row.PanelField->Text()) * row.Scale)));
    }
}

// --- To be built with the system-evaluation panel --------------------------------------------

void TForm1::Button45Click(QObject*) {}
void TForm1::Button48Click(QObject*) {}
void TForm1::Button30Click(QObject*) {}
void TForm1::Button61Click(QObject*) {}
void TForm1::ScrollBar1Scroll(QObject*, TScrollCode, int&) {}
void TForm1::ScrollBar2Scroll(QObject*, TScrollCode, int&) {}
void TForm1::ScrollBar3Scroll(QObject*, TScrollCode, int&) {}
void TForm1::ScrollBar4Scroll(QObject*, TScrollCode, int&) {}
void TForm1::ScrollBar5Scroll(QObject*, TScrollCode, int&) {}
void TForm1::ScrollBar6Scroll(QObject*, TScrollCode, int&) {}
void TForm1::ScrollBar7Scroll(QObject*, TScrollCode, int&) {}
void TForm1::ScrollBar8Scroll(QObject*, TScrollCode, int&) {}
