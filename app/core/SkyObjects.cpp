// The ephemeris computation of one sky target.

#include "SkyObjects.h"

#include "RtlNumText.h"

namespace {
// Computes the target at the time set in Sky; the Moon with its echo figures, or its direction
// alone.
void Compute(Astral& Sky, const TSkyTarget& Target, bool MoonEcho) {
    switch (Target.Kind) {
    case TSkyTarget::skMoon:
        if (MoonEcho)
            Sky.ComputeMoon();
        else
            Sky.ComputeMoonDirection();
        break;
    case TSkyTarget::skSun:
        Sky.ComputeSun();
        break;
    case TSkyTarget::skFixed:
        Sky.ComputeObject(Target.RightAscension, Target.Declination);
        break;
    }
}
} // namespace

Astral ComputeSkyTarget(const TSkyTarget& Target, double Latitude, double Longitude,
                        std::chrono::sys_seconds Utc) {
    Astral sky;
    sky.Latitude = Latitude;
    sky.Longitude = Longitude;
    sky.Frequency = MoonEchoFrequency;
    SetAstralTime(sky, Utc);
    Compute(sky, Target, true);
    return sky;
}

void ComputeSkyDirection(Astral& Sky, const TSkyTarget& Target, std::chrono::sys_seconds Utc) {
    SetAstralTime(Sky, Utc);
    Compute(Sky, Target, false);
}

QString AzimuthText(const char* Format, double Azimuth) {
    const QString text = FormatFloat(Format, Azimuth);
    return text.toDouble() >= 360 ? FormatFloat(Format, 0.0) : text;
}
