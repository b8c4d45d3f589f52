// The main window's thirteen timers: the clock with the zone line (Timer7) and, once a second
// each, the positions of the selected pulsar (Timer1), the Moon with its echo figures (Timer2),
// the Sun and the fixed radio sources, written into the noise-source tracking window and, for
// the tracked object, into the tracking window.

#include "MainWindow.h"

#include "BandView.h"
#include "NoiseSourceTrackingWindow.h"
#include "RtlNumText.h"
#include "SkyObjects.h"
#include "TrackingWindow.h"

Astral TForm1::TrackObject(int Code, const TSkyTarget& Target, const QString& Name) {
    const TSkyClock clock = ReadSkyClock();
    NudgeObserverPosition(ObserverLatitude, ObserverLongitude);
    const Astral sky = ComputeSkyTarget(Target, ObserverLatitude, ObserverLongitude, clock.Utc);
    if (::Form2)
        ::Form2->ShowPosition(Code, sky.Azimuth, sky.Elevation);
    if (TrackedObject == Code && ::Form47)
        ::Form47->ShowTracked(Name, sky.Azimuth, sky.Elevation);
    return sky;
}

void TForm1::Timer1Timer(QObject*) {
    const Astral sky = TrackObject(toPulsar, TSkyTarget::Fixed(PulsarRA, PulsarDec),
                                   BandPulsarName(PulsarNames, SelectedPulsarNumber));
    SetFieldText(Edit39, AzimuthText("#0.00", sky.Azimuth));
    SetFieldText(Edit40, FormatFloat("#0.00", sky.Elevation));
}

void TForm1::Timer2Timer(QObject*) {
    const Astral sky = TrackObject(toMoon, SkyObjects::Moon, QStringLiteral("Moon"));
    if (::Form2)
        ::Form2->ShowMoonEcho(sky.Doppler, sky.MoonDistance, sky.Degradation);
    MoonDistance = static_cast<float>(sky.MoonDistance);
}

void TForm1::Timer3Timer(QObject*) {
    TrackObject(toSun, SkyObjects::Sun, QStringLiteral("Sun"));
}

void TForm1::Timer4Timer(QObject*) {
    TrackObject(toCygnusA, SkyObjects::CygnusA, QStringLiteral("Cygnus A"));
}

void TForm1::Timer5Timer(QObject*) {
    TrackObject(toTaurusA, SkyObjects::TaurusA, QStringLiteral("Taurus A"));
}

void TForm1::Timer6Timer(QObject*) {
    TrackObject(toCassiopeiaA, SkyObjects::CassiopeiaA, QStringLiteral("Cassiopeia A"));
}

// The clock: UTC and local date and time, and the zone state.
void TForm1::Timer7Timer(QObject*) {
    const TSkyClock clock = ReadSkyClock();
    Label58->SetCaption(ClockText(clock.Utc));
    Label72->SetCaption(ClockText(clock.Local));
    Label85->SetCaption(ZoneStateText(clock.ZoneState, clock.Zone));
}

void TForm1::Timer8Timer(QObject*) {
    TrackObject(toSagittariusA, SkyObjects::SagittariusA, QStringLiteral("Sagittarius A"));
}

void TForm1::Timer9Timer(QObject*) {
    TrackObject(to3C273, SkyObjects::Source3C273, QStringLiteral("3c273"));
}

void TForm1::Timer10Timer(QObject*) {
    TrackObject(toFRB20220912A, SkyObjects::FRB20220912A, QStringLiteral("FRB 20220912A"));
}

void TForm1::Timer11Timer(QObject*) {
    TrackObject(toVirgoA, SkyObjects::VirgoA, QStringLiteral("VIRGO A"));
}

void TForm1::Timer12Timer(QObject*) {
    TrackObject(toFRB20201124A, SkyObjects::FRB20201124A, QStringLiteral("FRB 20201124A"));
}

void TForm1::Timer13Timer(QObject*) {
    TrackObject(toSGR1935, SkyObjects::SGR1935, QStringLiteral("SGR 1935+2154"));
}
