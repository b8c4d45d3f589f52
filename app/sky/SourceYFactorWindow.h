#pragma once
// Class: TForm36 (Form36)
// The Y-factor window "Y-Factor noise " of the cosmic radio sources and the Moon. At the
// main window's observing frequency it shows each source's flux density interpolated from its
// measured spectrum, the Moon's flux from its age and distance, and the noise rise (Y-factor)
// each gives with the station's effective aperture and system temperature. The Sun-noise
// window shows it and presses "Calculate"; the main window's reset closes it.
//
// Button1 "Calculate" lies below the client area: only the Sun-noise window presses it.

#include "Dud_math2.h"
#include "FormsForm.h"
#include "ui_SourceYFactorWindow.h"

// The station figures of the last calculation: copies of TForm1::EffectiveAperture (m2) and
// TForm1::SystemTemperature (K); and the Moon's surface temperature (K) it estimated. All 0
// before the first calculation.
extern double SourceEffectiveAperture;
extern double SourceSystemTemperature;
extern double MoonTemperature;

class TForm36 : public TForm, public Ui::Form36 {
public:
    // Draws the Moon-phase picture at the size of Image1.
    explicit TForm36(QWidget* parent = nullptr);

    // The fitter of every curve; it keeps the last one (Virgo A) until the next calculation.
    TCurveFit* CurveFit1;

    // "Calculate": the Moon (flux Edit17, Y-factor Edit24, distance Edit6, age Edit5, surface
    // temperature Edit7) and the six sources at TForm1::Frequency. A frequency outside a
    // source's table gives it "0" and "0.00". The system temperature must be above 0.
    void Button1Click(QObject* Sender);
    // "Close": puts the starting texts back into the flux fields (the Y-factor fields keep
    // theirs) and hides the window.
    void Button2Click(QObject* Sender);
};

extern TForm36* Form36;
