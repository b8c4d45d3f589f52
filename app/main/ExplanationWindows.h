#pragma once
// Classes: TForm5 ... TForm58 (Form5 ... Form58)
// The explanation windows TForm5 ... TForm58: each shows the picture of one figure of the main
// window (its formula or definition and where to read more), drawn once when the window is
// created, at the size of its Image1. The main window's 'i' button beside the figure shows it.
//
// CreateExplanationForm(app, n) creates window n with app.CreateForm, so the application object
// owns it, and sets its global pointer FormN, for the program's entry, which creates every window
// once, in the program's order:
//
//     application.CreateForm(Form1);
//     ...
//     CreateExplanationForm(application, 5);   // Form5, "Ks Sensitivity constant"
//     CreateExplanationForm(application, 6);   // Form6, "T Sky"
//
// The numbers are 5, 6, 7, 8, 11, 12 (the release history, ReleaseHistoryWindow), 17, 18, 19, 20,
// 21, 23, 24, 25, 26, 27, 28, 29, 46, 48, 49, 50, 51, 55 and 58; any other number raises
// std::invalid_argument and creates nothing. Each window is created hidden.

#include "ExplanationPictures.h"
#include "FormsForm.h"
#include "ui_ExplanationAge.h"
#include "ui_ExplanationAtmosphereTemperature.h"
#include "ui_ExplanationBeamWidth.h"
#include "ui_ExplanationDishGain.h"
#include "ui_ExplanationDispersionMeasure.h"
#include "ui_ExplanationDistance.h"
#include "ui_ExplanationEffectiveAperture.h"
#include "ui_ExplanationExpectedSignalToNoise.h"
#include "ui_ExplanationFarField.h"
#include "ui_ExplanationFluxDensity1400.h"
#include "ui_ExplanationFluxDensity3000.h"
#include "ui_ExplanationFluxDensity400.h"
#include "ui_ExplanationGainOverTemperature.h"
#include "ui_ExplanationMaxIntegrationBandwidth.h"
#include "ui_ExplanationMinimumDetectableSignal.h"
#include "ui_ExplanationNoiseFloor.h"
#include "ui_ExplanationPulsarPeriod.h"
#include "ui_ExplanationPulseWidth.h"
#include "ui_ExplanationSefd.h"
#include "ui_ExplanationSensitivityConstant.h"
#include "ui_ExplanationSkyTemperature.h"
#include "ui_ExplanationSpilloverTemperature.h"
#include "ui_ExplanationSystemNoiseFigure.h"
#include "ui_ExplanationSystemTemperature.h"

class TApplication;

// An explanation window: the layout Ui::FormN (caption, size, Image1) and the picture of Topic.
template <class TLayout, TExplanation Topic>
class TExplanationWindow : public TForm, public TLayout {
public:
    explicit TExplanationWindow(QWidget* parent = nullptr) : TForm(parent) {
        this->setupUi(this);
        this->Image1->SetPicture(ExplanationPicture(Topic, this->Image1->size()));
    }
};

// The sensitivity constant Ks.
class TForm5 : public TExplanationWindow<Ui::Form5, exSensitivityConstant> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm5* Form5;

// The sky noise temperature, with the sky-noise diagram.
class TForm6 : public TExplanationWindow<Ui::Form6, exSkyTemperature> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm6* Form6;

// The spillover noise temperature.
class TForm7 : public TExplanationWindow<Ui::Form7, exSpilloverTemperature> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm7* Form7;

// The atmosphere noise temperature.
class TForm8 : public TExplanationWindow<Ui::Form8, exAtmosphereTemperature> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm8* Form8;

// The effective antenna aperture.
class TForm11 : public TExplanationWindow<Ui::Form11, exEffectiveAperture> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm11* Form11;

// The far-field distance.
class TForm17 : public TExplanationWindow<Ui::Form17, exFarField> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm17* Form17;

// The antenna gain of a dish.
class TForm18 : public TExplanationWindow<Ui::Form18, exDishGain> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm18* Form18;

// The system noise temperature of a chain of stages.
class TForm19 : public TExplanationWindow<Ui::Form19, exSystemTemperature> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm19* Form19;

// The system noise figure.
class TForm20 : public TExplanationWindow<Ui::Form20, exSystemNoiseFigure> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm20* Form20;

// The minimum detectable signal.
class TForm21 : public TExplanationWindow<Ui::Form21, exMinimumDetectableSignal> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm21* Form21;

// The pulsar's barycentric period P0.
class TForm23 : public TExplanationWindow<Ui::Form23, exPulsarPeriod> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm23* Form23;

// The dispersion measure DM.
class TForm24 : public TExplanationWindow<Ui::Form24, exDispersionMeasure> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm24* Form24;

// The flux density S400.
class TForm25 : public TExplanationWindow<Ui::Form25, exFluxDensity400> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm25* Form25;

// The flux density S1400.
class TForm26 : public TExplanationWindow<Ui::Form26, exFluxDensity1400> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm26* Form26;

// The largest integration bandwidth without de-dispersion.
class TForm27 : public TExplanationWindow<Ui::Form27, exMaxIntegrationBandwidth> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm27* Form27;

// The expected S/N of the selected pulsar.
class TForm28 : public TExplanationWindow<Ui::Form28, exExpectedSignalToNoise> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm28* Form28;

// The half-power beam width.
class TForm29 : public TExplanationWindow<Ui::Form29, exBeamWidth> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm29* Form29;

// The pulse width W50.
class TForm46 : public TExplanationWindow<Ui::Form46, exPulseWidth> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm46* Form46;

// The pulsar's characteristic age.
class TForm48 : public TExplanationWindow<Ui::Form48, exAge> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm48* Form48;

// The pulsar's distance.
class TForm49 : public TExplanationWindow<Ui::Form49, exDistance> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm49* Form49;

// The G/T ratio.
class TForm50 : public TExplanationWindow<Ui::Form50, exGainOverTemperature> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm50* Form50;

// The noise floor.
class TForm51 : public TExplanationWindow<Ui::Form51, exNoiseFloor> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm51* Form51;

// The system equivalent flux density.
class TForm55 : public TExplanationWindow<Ui::Form55, exSefd> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm55* Form55;

// The flux density S3000.
class TForm58 : public TExplanationWindow<Ui::Form58, exFluxDensity3000> {
public:
    using TExplanationWindow::TExplanationWindow;
};
extern TForm58* Form58;

void CreateExplanationForm(TApplication& app, int number);
