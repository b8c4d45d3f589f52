// The explanation windows: caption, picture, frame, border and placement of each, created
// through CreateExplanationForm as the program's entry creates them.

#include "ExplanationWindows.h"
#include "ExplanationPictures.h"

#include "WindowTest.h"

#include <QScreen>

#include <cstdlib>
#include <stdexcept>

namespace {

struct TExplanationCase {
    int Number;
    const char* Caption;
    int Width, Height; // of the picture
    TExplanation Topic;
    TForm* (*Window)();
};

const TExplanationCase Cases[] = {
    {5, "Ks Sensitivity constant", 297, 97, exSensitivityConstant,
     []() -> TForm* { return Form5; }},
    {6, "T Sky", 449, 361, exSkyTemperature, []() -> TForm* { return Form6; }},
    {7, "T Spillover", 353, 137, exSpilloverTemperature, []() -> TForm* { return Form7; }},
    {8, "T Atmosphere", 361, 105, exAtmosphereTemperature, []() -> TForm* { return Form8; }},
    {11, "Effective antenna aperture", 313, 145, exEffectiveAperture,
     []() -> TForm* { return Form11; }},
    {17, "Far Field", 409, 129, exFarField, []() -> TForm* { return Form17; }},
    {18, "Dish Gain", 313, 145, exDishGain, []() -> TForm* { return Form18; }},
    {19, "T System", 337, 289, exSystemTemperature, []() -> TForm* { return Form19; }},
    {20, "System noise figure", 361, 81, exSystemNoiseFigure, []() -> TForm* { return Form20; }},
    {21, "MDS", 353, 233, exMinimumDetectableSignal, []() -> TForm* { return Form21; }},
    {23, "Pulsar Period", 345, 89, exPulsarPeriod, []() -> TForm* { return Form23; }},
    {24, "Pulsar Dispersion measure", 345, 81, exDispersionMeasure,
     []() -> TForm* { return Form24; }},
    {25, "Pulsar flow @400 MHz", 337, 73, exFluxDensity400, []() -> TForm* { return Form25; }},
    {26, "Pulsar flow @ 1,400 Mhz", 353, 89, exFluxDensity1400, []() -> TForm* { return Form26; }},
    {27, "Pulsar Max integration bandwidth allowed without de-dispersion", 345, 321,
     exMaxIntegrationBandwidth, []() -> TForm* { return Form27; }},
    {28, "Expected system S/N ratio for the specific Pulsar", 345, 315, exExpectedSignalToNoise,
     []() -> TForm* { return Form28; }},
    {29, "HPBW", 481, 265, exBeamWidth, []() -> TForm* { return Form29; }},
    {46, "Pulse width", 519, 137, exPulseWidth, []() -> TForm* { return Form46; }},
    {48, "Age", 617, 345, exAge, []() -> TForm* { return Form48; }},
    {49, "Distance", 825, 291, exDistance, []() -> TForm* { return Form49; }},
    {50, "G/T ratio", 433, 65, exGainOverTemperature, []() -> TForm* { return Form50; }},
    {51, "Noise floor", 385, 57, exNoiseFloor, []() -> TForm* { return Form51; }},
    {55, "SEFD", 475, 270, exSefd, []() -> TForm* { return Form55; }},
    {58, "Pulsar flow @ 3000 Mhz", 321, 91, exFluxDensity3000, []() -> TForm* { return Form58; }},
};

// Share of the picture's pixels that are not white.
double InkShare(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(line[x]) < 200;
    }
    return static_cast<double>(ink) / (image.width() * image.height());
}

class ExplanationWindowsTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        // A stand-in for the main window: the first window created, of the main window's size.
        App->CreateForm(MainWindow);
        MainWindow->SetClientSize(1151, 608);
        MainWindow->move(40, 30);
        MainWindow->Show();
    }

    TForm* MainWindow = nullptr;
};

} // namespace

TEST_F(ExplanationWindowsTest, EachWindowHasItsCaptionFramedPictureAndDialogBorder) {
    for (const TExplanationCase& c : Cases) {
        SCOPED_TRACE(testing::Message() << "Form" << c.Number);
        CreateExplanationForm(*App, c.Number);
        TForm* window = c.Window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window, App->Forms().back());
        EXPECT_EQ(window->Caption(), QString::fromUtf8(c.Caption));
        EXPECT_EQ(window->BorderStyle(), TForm::bsDialog);
        EXPECT_EQ(window->Position(), TForm::poMainFormCenter);
        EXPECT_FALSE(window->isVisible());

        const auto* image = window->findChild<TImage*>(QStringLiteral("Image1"));
        const auto* bevel = window->findChild<TBevel*>(QStringLiteral("Bevel1"));
        ASSERT_NE(image, nullptr);
        ASSERT_NE(bevel, nullptr);
        const QRect picture(8, 8, c.Width, c.Height);
        EXPECT_EQ(image->geometry(), picture);
        EXPECT_EQ(image->Picture().size(), picture.size());
        // The bevel frames the picture closely on every side.
        EXPECT_TRUE(bevel->geometry().contains(picture));
        EXPECT_LE(bevel->geometry().width() - picture.width(), 6);
        EXPECT_LE(bevel->geometry().height() - picture.height(), 6);
        // The window is the picture plus the same margin all round, and cannot be resized.
        EXPECT_EQ(window->ClientWidth(), c.Width + 16);
        EXPECT_EQ(window->ClientHeight(), c.Height + 16);
        EXPECT_EQ(window->minimumSize(), window->maximumSize());

        // The content fits its picture at a legible size, and something is drawn.
        EXPECT_GE(ExplanationFontSize(c.Topic, picture.size()), 11);
        EXPECT_GT(InkShare(image->Picture()), 0.01);
        Grab(window, QStringLiteral("Form%1").arg(c.Number));
    }
}

TEST_F(ExplanationWindowsTest, ShownCentredOnTheMainWindowAndOnlyOnce) {
    for (const int number : {51, 49}) { // the smallest and the widest
        SCOPED_TRACE(testing::Message() << "Form" << number);
        CreateExplanationForm(*App, number);
        TForm* window = App->Forms().back();
        const size_t windows = App->Forms().size();
        window->Show();
        window->Show(); // a second press of its 'i' button
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(App->Forms().size(), windows);
        // Centred on the main window as far as the screen allows (the main window is larger
        // than the test's screen): on each axis centred, or moved to an edge of the screen.
        const QRect frame = window->frameGeometry();
        const QRect screen = window->screen()->availableGeometry();
        const QPoint offset = frame.center() - MainWindow->frameGeometry().center();
        EXPECT_TRUE(screen.contains(frame.topLeft()));
        EXPECT_TRUE(std::abs(offset.x()) <= 1 || frame.left() == screen.left() ||
                    frame.right() == screen.right())
            << frame.x() << " " << frame.width();
        EXPECT_TRUE(std::abs(offset.y()) <= 1 || frame.top() == screen.top() ||
                    frame.bottom() == screen.bottom())
            << frame.y() << " " << frame.height();
        window->Close();
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(ExplanationWindowsTest, UnknownNumberCreatesNothing) {
    const size_t windows = App->Forms().size();
    for (const int number : {0, 1, 9, 13, 59})
        EXPECT_THROW(CreateExplanationForm(*App, number), std::invalid_argument) << number;
    EXPECT_EQ(App->Forms().size(), windows);
}
