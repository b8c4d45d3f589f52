// The source and Moon Y-factor window, opened as a user does from the Sun-noise window's "Show
// Y-factor for all noise sources", with the station figures set on the main window.

#include "SkyFixture.h"

#include "SourceYFactorWindow.h"
#include "SunNoiseWindow.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

class TSourceYFactorWindow : public TSkyTest {
protected:
    void SetUp() override {
        TSkyTest::SetUp();
        Form1->EffectiveAperture = 100;
        Form1->SystemTemperature = 50;
        Form1->MoonAge = 10.375f;
        Form1->MoonDistance = 384400.0f;
    }

    void SetFrequency(double mhz) {
        Form1->Frequency = mhz;
        Form1->Wavelength = 300 / mhz;
    }

    // "Show Y-factor for all noise sources".
    void ShowYFactors() { Form35->Button2->Click(); }

    // Flux and Y-factor texts of the sources in the order Cassiopeia A, Cygnus A, Taurus A,
    // Sagittarius A, Virgo A, 3C273, Moon.
    static QStringList Texts() {
        QStringList texts;
        for (auto [flux, y] : {std::pair{Form36->Edit21, Form36->Edit28},
                               {Form36->Edit19, Form36->Edit26},
                               {Form36->Edit20, Form36->Edit27},
                               {Form36->Edit22, Form36->Edit29},
                               {Form36->Edit4, Form36->Edit3},
                               {Form36->Edit1, Form36->Edit2},
                               {Form36->Edit17, Form36->Edit24}})
            texts << flux->Text() + " / " + y->Text();
        return texts;
    }
};

TEST_F(TSourceYFactorWindow, MoonAndSourcesAt1296MHz) {
    SetFrequency(1296);
    EXPECT_FALSE(Form36->isVisible());
    ShowYFactors();
    ASSERT_TRUE(Form36->isVisible());
    EXPECT_EQ(Form36->Edit17->Text(), "789");
    EXPECT_EQ(Form36->Edit24->Text(), "1.96");
    EXPECT_EQ(Form36->Edit6->Text(), "384400");
    EXPECT_EQ(Form36->Edit5->Text(), "10.38");
    EXPECT_EQ(Form36->Edit7->Text(), "240.9");
    EXPECT_NEAR(MoonTemperature, 240.9, 1e-9);
    // Every source lies inside its table at 1296 MHz.
    for (const QString& text : Texts())
        EXPECT_FALSE(text.startsWith("0 /")) << text.toStdString();
    // The fitter keeps the last curve, Virgo A's (24 points).
    EXPECT_EQ(Form36->CurveFit1->NumData(), 24);
    // The picture of the phases is drawn, not left empty.
    const QImage picture = Form36->Image1->Picture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), Form36->Image1->size());
    Grab(Form36, "Form36");
}

TEST_F(TSourceYFactorWindow, TablePointsAndSpans) {
    SetFrequency(1400);
    ShowYFactors();
    EXPECT_EQ(Form36->Edit19->Text() + " / " + Form36->Edit26->Text(), "1641 / 3.40");
    EXPECT_EQ(Form36->Edit20->Text() + " / " + Form36->Edit27->Text(), "896 / 2.17");
    EXPECT_EQ(Form36->Edit4->Text() + " / " + Form36->Edit3->Text(), "210 / 0.62");

    // Each source outside its table's span shows 0, the others still show values.
    struct TCase {
        double Frequency;
        TEdit *Flux, *Y;
        int Outside; // sources outside their tables
    };
    for (const TCase& c : {TCase{390, Form36->Edit21, Form36->Edit28, 1},
                           TCase{9000, Form36->Edit1, Form36->Edit2, 1},
                           // Cassiopeia A starts at 400 MHz too.
                           TCase{300, Form36->Edit22, Form36->Edit29, 2}}) {
        SCOPED_TRACE(c.Frequency);
        SetFrequency(c.Frequency);
        Form36->Button1->Click();
        EXPECT_EQ(c.Flux->Text(), "0");
        EXPECT_EQ(c.Y->Text(), "0.00");
        EXPECT_EQ(Texts().filter(QRegularExpression("^0 / 0.00$")).size(), c.Outside);
    }

    // Without an aperture no source raises the noise.
    Form1->EffectiveAperture = 0;
    SetFrequency(1400);
    Form36->Button1->Click();
    for (const QString& text : Texts())
        EXPECT_TRUE(text.endsWith(" / 0.00")) << text.toStdString();
    EXPECT_EQ(Form36->Edit19->Text(), "1641");
}

TEST_F(TSourceYFactorWindow, MoonAtTheWavelengthBoundary) {
    // 10000 MHz is exactly 0.03 m: the rule of the shorter wavelengths, phase 0 at age 2.
    Form1->MoonAge = 2;
    SetFrequency(10000);
    ShowYFactors();
    EXPECT_EQ(Form36->Edit7->Text(), "190");
    SetFrequency(1296);
    Form36->Button1->Click();
    EXPECT_EQ(Form36->Edit7->Text(), "237.6");
}

TEST_F(TSourceYFactorWindow, CloseResetsFluxesAndKeepsYFactors) {
    SetFrequency(1400);
    ShowYFactors();
    const QStringList before = Texts();
    Form36->Button2->Click();
    EXPECT_FALSE(Form36->isVisible());
    const QStringList closed = Texts();
    const QStringList resetFluxes = {"2477", "1495", "875", "2010", "200", "47", "800"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(closed[i].section(" / ", 0, 0), resetFluxes[i]);
        EXPECT_EQ(closed[i].section(" / ", 1, 1), before[i].section(" / ", 1, 1));
    }
    ShowYFactors();
    EXPECT_TRUE(Form36->isVisible());
    EXPECT_EQ(Texts(), before);
}
