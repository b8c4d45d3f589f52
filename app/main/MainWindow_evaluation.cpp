// The two modes of the main window, and the system-evaluation panel: its sliders, its initial
// values, and the launchers of the Y-factor and SEFD windows.

#include "MainWindow.h"

#include "FormsGrid.h"
#include "OsDialogs.h"
#include "RtlNumText.h"
#include "SefdCalculatorWindow.h"
#include "SunNoiseWindow.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace {
const char* const SunNoiseRangeMessage =
    "Please note that the Sun noise is only calculated in the interval 245Mhz - 15400Mhz that "
    "are the limits of NOAA RSTN \n(Radio Solar Telescope Network)";

// Limits of the solar flux list of the Radio Solar Telescope Network, MHz.
constexpr double LowestSunNoiseFrequency = 245;
constexpr double HighestSunNoiseFrequency = 15400;

// The number a panel field shows. The patterns with only optional digits show 0 as an empty
// field, which therefore reads as 0.
double PanelValue(const TEdit* Field) {
    const QString text = Field->Text();
    return text.isEmpty() ? 0.0 : StrToFloat(text);
}

// The plain decimal text of a single-precision value, from its shortest decimal form: 35.7
// reads "35.7", not the digits of its binary approximation.
QString SingleToStr(float Value) {
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, Value);
    double shortest = Value;
    std::from_chars(digits, written.ptr, shortest);
    return FloatToStr(shortest);
}

// Hundredths of a slider position, as the panel shows them.
QString Hundredths(int Position) {
    return FloatToStr(Position * 0.01);
}

// One row of the initial values, in the order of InitialValues: the station entry and the
// panel field that shows it, with the patterns of each in "Load initial settings" and "Reset
// initial values " (no pattern: the plain decimal text), and the slider that stands at the
// shown value times Scale (none for the noise temperatures).
struct TInitialValueRow {
    TEdit* Entry;
    const char* ResetEntryPattern;
    TEdit* PanelField;
    const char* LoadPanelPattern;
    const char* ResetPanelPattern;
    TScrollBar* Slider;
    double Scale;
};

std::array<TInitialValueRow, 10> InitialValueRows(const TForm1& F) {
    return {{{F.Edit6, nullptr, F.Edit43, "0.##", "#.##", F.ScrollBar3, 100},    // LNA gain
             {F.Edit13, nullptr, F.Edit48, "0.##", "#.##", F.ScrollBar2, 1},     // T sky
             {F.Edit19, nullptr, F.Edit49, "0.##", "#.##", F.ScrollBar1, 1},     // T spill
             {F.Edit5, "0.##", F.Edit38, "0.##", "0.##", F.ScrollBar4, 100},     // LNA NF
             {F.Edit54, "0.##", F.Edit37, "0.##", "0.##", nullptr, 0},           // LNA T
             {F.Edit9, nullptr, F.Edit41, "0.##", "#.##", F.ScrollBar5, 100},    // receiver NF
             {F.Edit55, nullptr, F.Edit42, "0.##", "#.##", nullptr, 0},          // receiver T
             {F.Edit36, "#####", F.Edit50, "0.#E+0", "#.#E+0", F.ScrollBar6, 1}, // bandwidth
             {F.Edit7, "0.0", F.Edit46, "0.0", "0.0", F.ScrollBar7, 100},        // loss before
             {F.Edit8, "0.0", F.Edit47, "0.0", "0.0", F.ScrollBar8, 100}}};      // loss after
}

// Places a row's slider at its panel field's value times the scale, truncated toward zero.
void PlaceSlider(const TInitialValueRow& Row) {
    if (Row.Slider)
        Row.Slider->SetPosition(
            static_cast<int>(std::trunc(PanelValue(Row.PanelField) * Row.Scale)));
}
} // namespace

// --- The two modes ---------------------------------------------------------------------------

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
    // The window's width of 1157 is its 1151-pixel client area and the dialog border; the
    // client width is set, so no frame (offscreen, frameless or thin) widens the layout.
    SetClientWidth(1151);

    SetControlsVisible({Label46, Label58}, true);
    SetControlsVisible({Label11, Edit11, Label28, Label12, Edit12, Label29}, true);
    SetControlsVisible({Label17, Edit17, Label64, Button6}, true);
    SetControlsVisible({Label142, Edit57, Label141, Button49}, true);
    Button26->Show();
    SetControlsVisible({Label101, Edit36, Label102}, false);
}

// --- Initial values ----------------------------------------------------------------------------

// "Load initial settings": the station's entries become the values the panel returns to.
void TForm1::Button44Click(QObject*) {
    const auto rows = InitialValueRows(*this);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TInitialValueRow& row = rows[i];
        InitialValues[i] = static_cast<float>(StrToFloat(row.Entry->Text()));
        SetFieldText(row.PanelField, FormatFloat(row.LoadPanelPattern, InitialValues[i]));
        // The slider stands at the value as shown, with the digits the pattern dropped.
        PlaceSlider(row);
    }
}

// "Reset initial values ": the entries, the panel and the sliders back to the loaded values.
void TForm1::Button45Click(QObject*) {
    const auto rows = InitialValueRows(*this);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TInitialValueRow& row = rows[i];
        const float value = InitialValues[i];
        row.Entry->SetText(row.ResetEntryPattern ? FormatFloat(row.ResetEntryPattern, value)
                                                 : SingleToStr(value));
        SetFieldText(row.PanelField, FormatFloat(row.ResetPanelPattern, value));
        PlaceSlider(row);
    }
}

// "Reset to initial values" on the panel.
void TForm1::Button48Click(QObject*) {
    Button45->Click();
    Button1->Click();
}

// --- Sliders -----------------------------------------------------------------------------------

namespace {
// A slider moved by the user: the station is calculated, the slider's value goes into its
// panel field and from there into the station entry (whose check clears the results), the
// noise temperature beside a noise figure follows, and the station is calculated again.
void MoveSlider(TForm1& F, TEdit* PanelField, const QString& Value, TEdit* Entry,
                TEdit* NoiseTemperatureField = nullptr) {
    F.Button1->Click();
    SetFieldText(PanelField, Value);
    Entry->SetText(PanelField->Text());
    if (NoiseTemperatureField) {
        const double figure = StrToFloat(PanelField->Text());
        SetFieldText(NoiseTemperatureField,
                     FormatFloat("#", NoiseTemperatureFromFigure(figure, ReferenceTemperature)));
    }
    F.Button1->Click();
}
} // namespace

void TForm1::ScrollBar1Scroll(QObject*, TScrollCode, int& ScrollPos) {
    MoveSlider(*this, Edit49, QString::number(ScrollPos), Edit19); // spillover temperature, K
}

void TForm1::ScrollBar2Scroll(QObject*, TScrollCode, int& ScrollPos) {
    MoveSlider(*this, Edit48, QString::number(ScrollPos), Edit13); // sky temperature, K
}

void TForm1::ScrollBar3Scroll(QObject*, TScrollCode, int& ScrollPos) {
    MoveSlider(*this, Edit43, Hundredths(ScrollPos), Edit6); // LNA gain, dB
}

void TForm1::ScrollBar4Scroll(QObject*, TScrollCode, int& ScrollPos) {
    MoveSlider(*this, Edit38, Hundredths(ScrollPos), Edit5, Edit37); // LNA noise figure, dB
}

void TForm1::ScrollBar5Scroll(QObject*, TScrollCode, int& ScrollPos) {
    MoveSlider(*this, Edit41, Hundredths(ScrollPos), Edit9, Edit42); // receiver noise figure, dB
}

// The bandwidth moves in steps of one significant digit (2.7 MHz shows, and counts, as 3E+6).
void TForm1::ScrollBar6Scroll(QObject*, TScrollCode, int& ScrollPos) {
    if (ScrollPos < 1)
        ScrollPos = 1;                                                 // the slider takes it back
    MoveSlider(*this, Edit50, FormatFloat("#E+0", ScrollPos), Edit36); // bandwidth, Hz
}

void TForm1::ScrollBar7Scroll(QObject*, TScrollCode, int& ScrollPos) {
    MoveSlider(*this, Edit46, Hundredths(ScrollPos), Edit7); // line loss before the LNA, dB
}

void TForm1::ScrollBar8Scroll(QObject*, TScrollCode, int& ScrollPos) {
    MoveSlider(*this, Edit47, Hundredths(ScrollPos), Edit8); // line loss after the LNA, dB
}

// --- Launchers of the Sun-noise and SEFD windows --------------------------------------------

// "CALCULATE Noise Y-Factor": the Sun-noise window, emptied, for the frequency of the entries.
void TForm1::Button30Click(QObject*) {
    Frequency = StrToFloat(Edit4->Text());
    // The pulsar bands lie inside the solar flux list's range; only the evaluation mode can
    // leave it.
    if (Label103->Caption() == QLatin1String("System evaluation mode") &&
        (Frequency > HighestSunNoiseFrequency || Frequency < LowestSunNoiseFrequency)) {
        ShowMessage(QLatin1String(SunNoiseRangeMessage));
        Button33->SetEnabled(false);
        Button30->SetEnabled(false);
        return;
    }

    // "Save" waits for a calculation at this frequency.
    ::Form35->ClearSunFluxGrid();
    ::Form35->ClearSunResults();

    SunNoiseRefresh = true;
    ::Form35->ShowAwaitingDownload();
}

// "SEFD Analysis": the SEFD window with this station's case, read-only.
void TForm1::Button61Click(QObject*) {
    ::Form59->ShowStationCase(Edit57->Text(), Edit11->Text(), Edit12->Text());
}
