// The Y-factor window of the cosmic radio sources and the Moon.

#include "SourceYFactorWindow.h"

#include "MainWindow.h"
#include "MoonModel.h"
#include "MoonPhasePicture.h"
#include "NoiseFormulas.h"
#include "RtlNumText.h"
#include "SourceFluxTables.h"

#include <functional>

TForm36* Form36 = nullptr;

double SourceEffectiveAperture = 0;
double SourceSystemTemperature = 0;
double MoonTemperature = 0;

namespace {

constexpr const char* FluxFormat = "###0";
constexpr const char* YFactorFormat = "###0.00";

double SourceYFactor(double flux) {
    return YFactor(AntennaTemperature(SourceEffectiveAperture, flux), SourceSystemTemperature);
}

} // namespace

TForm36::TForm36(QWidget* parent) : TForm(parent) {
    setupUi(this);
    CurveFit1 = new TCurveFit(this);
    SourceEffectiveAperture = SourceSystemTemperature = MoonTemperature = 0;
    Button1->OnClick = std::bind_front(&TForm36::Button1Click, this);
    Button2->OnClick = std::bind_front(&TForm36::Button2Click, this);
    Image1->SetPicture(MoonPhasePicture(Image1->size()));
}

void TForm36::Button1Click(QObject*) {
    SourceSystemTemperature = ::Form1->SystemTemperature;
    SourceEffectiveAperture = ::Form1->EffectiveAperture;
    const double wavelength = ::Form1->Wavelength;

    const double phase = MoonPhaseFactor(*CurveFit1, ::Form1->MoonAge);
    MoonTemperature = MoonSurfaceTemperature(phase, wavelength);
    const float moonFlux = MoonFlux(MoonTemperature, wavelength, ::Form1->MoonDistance);
    Edit17->SetText(FormatFloat(FluxFormat, moonFlux));
    Edit24->SetText(FormatFloat(YFactorFormat, SourceYFactor(moonFlux)));
    Edit6->SetText(FormatFloat("#.#", ::Form1->MoonDistance));
    Edit5->SetText(FormatFloat("#.##", ::Form1->MoonAge));
    Edit7->SetText(FormatFloat("#.#", MoonTemperature));

    struct TFields {
        TFluxSource Source;
        TEdit* Flux;
        TEdit* Y;
    };
    const TFields sources[] = {{fsCygnusA, Edit19, Edit26},     {fsTaurusA, Edit20, Edit27},
                               {fsCassiopeiaA, Edit21, Edit28}, {fsSagittariusA, Edit22, Edit29},
                               {fs3C273, Edit1, Edit2},         {fsVirgoA, Edit4, Edit3}};
    for (const TFields& fields : sources) {
        // The flux goes through its field's text, as the figure on screen is the one used.
        fields.Flux->SetText(
            FloatToStr(SourceFluxAt(*CurveFit1, fields.Source, ::Form1->Frequency)));
        const double flux = StrToFloat(fields.Flux->Text());
        fields.Flux->SetText(FormatFloat(FluxFormat, flux));
        fields.Y->SetText(FormatFloat(YFactorFormat, SourceYFactor(flux)));
    }
}

void TForm36::Button2Click(QObject*) {
    Edit17->SetText(QStringLiteral("800"));
    Edit19->SetText(QStringLiteral("1495"));
    Edit20->SetText(QStringLiteral("875"));
    Edit21->SetText(QStringLiteral("2477"));
    Edit22->SetText(QStringLiteral("2010"));
    Edit1->SetText(QStringLiteral("47"));
    Edit4->SetText(QStringLiteral("200"));
    Hide();
}
