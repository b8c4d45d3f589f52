// The pages of the explanation pictures. The formulas are those the main window computes
// with (constants as it uses them); the references point to standard texts on radio
// astronomy and to the pulsar catalogue's documentation of its parameters.

#include "ExplanationPictures.h"

#include "ExplanationFigures.h"
#include "PicturePage.h"

namespace {

const QString RadioAstronomyTexts = QStringLiteral(
    "See standard texts on radio-astronomy instruments, e.g. J. D. Kraus, Radio Astronomy.");
const QString AntennaTexts =
    QStringLiteral("See standard texts on antennas, e.g. J. D. Kraus, Antennas.");
const QString PulsarTexts = QStringLiteral(
    "See standard texts on pulsar observing, e.g. Lorimer & Kramer, Handbook of Pulsar "
    "Astronomy.");

QString CatalogueParameter(const QString& name) {
    return QStringLiteral("ATNF Pulsar Catalogue: see its documentation of the parameter %1.")
        .arg(name);
}

QString CatalogueParameters(const QString& names) {
    return QStringLiteral("ATNF Pulsar Catalogue: see its documentation of the parameters %1.")
        .arg(names);
}

TPicturePage FluxDensityPage(const QString& megahertz, const QString& parameter) {
    return TPicturePage()
        .Text(QStringLiteral("$S_{%1}$: mean flux density of the pulsar at %1 MHz, in mJy "
                             "(1 mJy = $10^{-29}$ W m$^{-2}$ Hz$^{-1}$).")
                  .arg(megahertz))
        .Reference(CatalogueParameter(parameter));
}

TPicturePage Page(TExplanation topic) {
    switch (topic) {
    case exSensitivityConstant:
        return TPicturePage()
            .Heading(QStringLiteral(R"($K_\mathrm{s}$ sensitivity constant)"))
            .Text(QStringLiteral("A number of the order of unity that depends on the type of "
                                 "receiver: 1 for a total-power receiver, 2 for a Dicke "
                                 "(switched) receiver."));

    case exSkyTemperature:
        return TPicturePage()
            .Figure(0, DrawSkyNoiseDiagram)
            .Reference(QStringLiteral("Galactic noise towards the galactic poles and the "
                                      "galactic centre; atmosphere of dry to moderate air. See "
                                      "standard radio-astronomy texts."))
            .FontSizes(15, 9);

    case exSpilloverTemperature:
        return TPicturePage()
            .Heading(QStringLiteral("Spillover noise"))
            .Text(QStringLiteral("Radiation of the warm ground that the feed picks up past "
                                 "the edge of the dish. It depends strongly on the elevation "
                                 "and is usually 10 K or less."))
            .SideFigure(0.36, DrawSpillover);

    case exAtmosphereTemperature:
        return TPicturePage()
            .Heading(QStringLiteral("Atmosphere noise"))
            .Text(QStringLiteral("Thermal emission of the atmosphere (oxygen and water "
                                 "vapour) along the line of sight. It is usually important "
                                 "only above 5 GHz, and grows as the elevation falls."));

    case exEffectiveAperture:
        return TPicturePage()
            .Formula(QStringLiteral(R"(A_\mathrm{e} = \frac{G\,\lambda^2}{4\pi})"))
            .Legend({{QStringLiteral("$G$"), QStringLiteral("antenna gain (power ratio)")},
                     {QStringLiteral(R"($\lambda$)"), QStringLiteral("wavelength, m")}})
            .Reference(AntennaTexts);

    case exFarField:
        return TPicturePage()
            .Formula(QStringLiteral(R"(R = \frac{2\,D^2}{\lambda})"))
            .Legend({{QStringLiteral("$R$"),
                      QStringLiteral("far-field distance: beyond it the pattern no longer "
                                     "changes")},
                     {QStringLiteral("$D$"),
                      QStringLiteral("largest dimension of the aperture (dish diameter)")},
                     {QStringLiteral(R"($\lambda$)"), QStringLiteral("wavelength")}})
            .Reference(AntennaTexts);

    case exDishGain:
        return TPicturePage()
            .Formula(QStringLiteral(
                R"(G = k\,\frac{4\pi}{\lambda^2}\,A = k\left(\frac{\pi D}{\lambda}\right)^2)"))
            .Legend({{QStringLiteral("$k$"), QStringLiteral("dish efficiency")},
                     {QStringLiteral("$A$"), QStringLiteral(R"(dish aperture area, $\pi D^2/4$)")},
                     {QStringLiteral("$D$"), QStringLiteral("dish diameter")},
                     {QStringLiteral(R"($\lambda$)"), QStringLiteral("wavelength")}})
            .Reference(AntennaTexts);

    case exSystemTemperature:
        return TPicturePage()
            .Figure(3.4, DrawAmplifierChain)
            .Formula(QStringLiteral(
                R"(T_\mathrm{total} = T_1 + \frac{T_2}{G_1} + \frac{T_3}{G_1 G_2} + \ldots)"))
            .Formula(QStringLiteral(R"(T_\mathrm{system} = T_\mathrm{sky} + T_\mathrm{spillover})"
                                    R"( + T_\mathrm{atmosphere} + T_\mathrm{total})"))
            .Text(QStringLiteral("$T_i$ noise temperature and $G_i$ gain (power ratio) of "
                                 "stage $i$; a line loss is a stage with $G < 1$."))
            .Reference(RadioAstronomyTexts);

    case exSystemNoiseFigure:
        return TPicturePage()
            .Formula(QStringLiteral(R"(\mathrm{NF}_\mathrm{sys} = 10\log_{10})"
                                    R"(\left(\frac{T_\mathrm{sys}}{T_0} + 1\right)\ \mathrm{dB})"))
            .CentredText(QStringLiteral(R"($T_\mathrm{sys}$ system noise temperature, )"
                                        "$T_0$ = 290 K"));

    case exMinimumDetectableSignal:
        return TPicturePage()
            .Formula(QStringLiteral(
                R"(\mathrm{MDS} = \frac{2k}{A_\mathrm{e}})"
                R"(\cdot\frac{T_\mathrm{sys}\,K_\mathrm{s}}{\sqrt{\Delta\nu\,t\,n}})"))
            .Legend({
                {QStringLiteral("$k$"), QStringLiteral("Boltzmann's constant")},
                {QStringLiteral(R"($A_\mathrm{e}$)"), QStringLiteral("effective aperture")},
                {QStringLiteral(R"($K_\mathrm{s}$)"), QStringLiteral("sensitivity constant")},
                {QStringLiteral(R"($\Delta\nu$)"), QStringLiteral("predetection bandwidth")},
                {QStringLiteral(R"($T_\mathrm{sys}$)"), QStringLiteral("system temperature")},
                {QStringLiteral("$t$"), QStringLiteral("postdetection integration time")},
                {QStringLiteral("$n$"), QStringLiteral("number of records averaged")},
            })
            .Reference(QStringLiteral("After J. D. Kraus, Radio Astronomy (radiometer "
                                      "sensitivity)."));

    case exPulsarPeriod:
        return TPicturePage()
            .Text(QStringLiteral("$P_0$: barycentric period of the pulsar, in s: its rotation "
                                 "period as seen from the barycentre of the solar system."))
            .Reference(CatalogueParameter(QStringLiteral("P0")));

    case exDispersionMeasure:
        return TPicturePage()
            .Formula(QStringLiteral(
                R"(\mathrm{DM} = \int_0^d n_\mathrm{e}\,dl\quad \mathrm{cm}^{-3}\,\mathrm{pc})"))
            .CentredText(QStringLiteral(R"($n_\mathrm{e}$ electron density, $d$ distance of the )"
                                        "pulsar"));

    case exFluxDensity400:
        return FluxDensityPage(QStringLiteral("400"), QStringLiteral("S400"));
    case exFluxDensity1400:
        return FluxDensityPage(QStringLiteral("1400"), QStringLiteral("S1400"));
    case exFluxDensity3000:
        return FluxDensityPage(QStringLiteral("3000"), QStringLiteral("S3000"));

    case exMaxIntegrationBandwidth:
        return TPicturePage()
            .Text(QStringLiteral("A pulse arrives later at a lower frequency. Between the "
                                 "reference frequency $f_1$ and $f_2 > f_1$ (in MHz) the "
                                 "delay is"))
            .Formula(QStringLiteral(R"(\Delta t \approx 4.15\times10^6\ \mathrm{ms})"
                                    R"(\times\left(f_1^{-2} - f_2^{-2}\right)\times\mathrm{DM})"))
            .Figure(4.6, DrawDispersedPulses)
            .Text(QStringLiteral("Without de-dispersion the largest integration bandwidth "
                                 "$f_2 - f_1$ is the one whose delay is half the pulse "
                                 R"(width: $\Delta t = W_{50}/2$.)"))
            .Reference(PulsarTexts);

    case exExpectedSignalToNoise:
        return TPicturePage()
            .Formula(
                QStringLiteral(R"(S/N = \frac{S_\mathrm{mean}\,G\,\sqrt{t_\mathrm{int}\,\Delta f}})"
                               R"({T_\mathrm{sys}\sqrt{\frac{W}{P - W}}})"))
            .Legend({
                {QStringLiteral(R"($S_\mathrm{mean}$)"),
                 QStringLiteral("mean flux density of the pulsar, Jy")},
                {QStringLiteral("$G$"), QStringLiteral(R"(antenna gain $A_\mathrm{e}/2k$, K/Jy)")},
                {QStringLiteral(R"($t_\mathrm{int}$)"), QStringLiteral("integration time, s")},
                {QStringLiteral(R"($\Delta f$)"), QStringLiteral("integration bandwidth, Hz")},
                {QStringLiteral(R"($T_\mathrm{sys}$)"),
                 QStringLiteral("system noise temperature, K")},
                {QStringLiteral("$W$"), QStringLiteral("pulse width, s")},
                {QStringLiteral("$P$"), QStringLiteral("pulse period, s")},
            })
            .Reference(PulsarTexts);

    case exBeamWidth:
        return TPicturePage()
            .Formula(QStringLiteral(R"(\mathrm{HPBW}_{3\,\mathrm{dB}} = k\,\frac{\lambda}{D})"))
            .Legend({{QStringLiteral("$k$"),
                      QStringLiteral("beam-width constant, taken as 70°; it depends "
                                     "on how the feed lights the dish")},
                     {QStringLiteral(R"($\lambda$)"), QStringLiteral("wavelength")},
                     {QStringLiteral("$D$"),
                      QStringLiteral(R"(dish diameter, in the unit of $\lambda$)")}})
            .Text(QStringLiteral("The half-power beam width is the angle between the two "
                                 "directions in which the received power falls to half its "
                                 "peak."))
            .Reference(AntennaTexts)
            .SideFigure(0.4, DrawBeamPattern);

    case exPulseWidth:
        return TPicturePage()
            .Text(QStringLiteral("$W_{50}$: width of the pulse at 50 % of its peak, in ms. It "
                                 "depends on the observing frequency and on the time "
                                 "resolution of the observation, so the catalogue's widths "
                                 "are indicative."))
            .Reference(CatalogueParameter(QStringLiteral("W50")))
            .SideFigure(0.42, DrawPulseProfile);

    case exAge:
        return TPicturePage()
            .Text(QStringLiteral("A pulsar slows down as it loses rotational energy; with "
                                 "the braking index $n$ its period $P$ grows as"))
            .Formula(QStringLiteral(R"(\dot{P} = k\,P^{2-n})"))
            .Text(QStringLiteral(R"(From a birth period $P_\mathrm{i}$ to today's period $P$ )"
                                 "this gives the true age"))
            .Formula(
                QStringLiteral(R"(T = \frac{P}{(n-1)\,\dot{P}})"
                               R"(\left[1 - \left(\frac{P_\mathrm{i}}{P}\right)^{n-1}\right])"))
            .Text(QStringLiteral("For magnetic dipole braking, $n = 3$, and a birth period "
                                 "much shorter than $P$, it becomes the characteristic "
                                 "(spin-down) age, which the catalogue gives in years:"))
            .Formula(QStringLiteral(R"(\tau = \frac{P}{2\,\dot{P}})"))
            .Reference(CatalogueParameter(QStringLiteral("AGE")) + QStringLiteral("  ") +
                       PulsarTexts)
            .FontSizes(19, 10);

    case exDistance:
        return TPicturePage()
            .Heading(QStringLiteral("Distance of a pulsar"))
            .Text(QStringLiteral("The catalogue gives its best estimate of each pulsar's "
                                 "distance, in kpc, found in these steps:"))
            .Legend({
                {QStringLiteral("1."),
                 QStringLiteral("by default, the distance that the dispersion measure gives "
                                "through a model of the free electrons in the Galaxy;")},
                {QStringLiteral("2."),
                 QStringLiteral("replaced by an independent estimate where there is one (an "
                                "association with a globular cluster or a supernova "
                                "remnant, HI absorption, ...);")},
                {QStringLiteral("3."),
                 QStringLiteral("replaced by the distance from the annual parallax where the "
                                "parallax is significant;")},
                {QStringLiteral("4."),
                 QStringLiteral("held within the lower and upper distance limits known for "
                                "the pulsar.")},
            })
            .Text(QStringLiteral("1 kpc = 1000 parsec = 3261.56 light years; the main window "
                                 "shows the distance in both units."))
            .Reference(CatalogueParameters(
                QStringLiteral("DIST, DIST_DM, DIST_A, PX, DIST_AMN and DIST_AMX")))
            .FontSizes(20, 10);

    case exGainOverTemperature:
        return TPicturePage()
            .Formula(QStringLiteral(
                R"(G/T = G_\mathrm{dBi} - 10\log_{10} T_\mathrm{sys}\quad \mathrm{dB/K})"))
            .CentredText(QStringLiteral(R"($G_\mathrm{dBi}$ antenna gain, $T_\mathrm{sys}$ )"
                                        "system noise temperature in K"));

    case exNoiseFloor:
        return TPicturePage()
            .Formula(QStringLiteral(R"(N = 10\log_{10}(k\,T_0\times1000) + \mathrm{NF})"
                                    R"( + 10\log_{10}\mathrm{BW}\quad\mathrm{dBm})"))
            .CentredText(QStringLiteral("$k$ Boltzmann's constant, $T_0$ = 290 K, NF noise "
                                        "figure, BW bandwidth in Hz"));

    case exSefd:
        return TPicturePage()
            .Text(QStringLiteral("The system equivalent flux density is the flux density of "
                                 "a source that gives a signal-to-noise ratio of 1 in a "
                                 "bandwidth of 1 Hz. It is given in jansky (Jy); the lower, "
                                 "the better the station."))
            .Formula(
                QStringLiteral(R"(\mathrm{SEFD} = \frac{2\,k\,T_\mathrm{sys}}{A_\mathrm{eff}})"))
            .Legend({
                {QStringLiteral("$k$"),
                 QStringLiteral(R"(Boltzmann's constant, $1.38\times10^{-23}$ J/K)")},
                {QStringLiteral(R"($T_\mathrm{sys}$)"),
                 QStringLiteral("system noise temperature, K")},
                {QStringLiteral(R"($A_\mathrm{eff}$)"), QStringLiteral("effective aperture, m²")},
            })
            .Text(QStringLiteral("1 Jy = $10^{-26}$ W m$^{-2}$ Hz$^{-1}$"))
            .Reference(RadioAstronomyTexts);
    }
    return TPicturePage();
}

} // namespace

QImage ExplanationPicture(TExplanation topic, QSize size) {
    return Page(topic).Render(size);
}

int ExplanationFontSize(TExplanation topic, QSize size) {
    return Page(topic).FittedPixelSize(size);
}
