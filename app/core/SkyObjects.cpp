// The ephemeris computation of one sky target.

#include "SkyObjects.h"

Astral ComputeSkyTarget(const TSkyTarget& Target, double Latitude, double Longitude,
                        TClockSeconds Utc) {
    Astral sky;
    sky.Latitude = Latitude;
    sky.Longitude = Longitude;
    sky.Frequency = MoonEchoFrequency;
    SetAstralTime(sky, Utc);
    switch (Target.Kind) {
    case TSkyTarget::skMoon:
        sky.ComputeMoon();
        break;
    case TSkyTarget::skSun:
        sky.ComputeSun();
        break;
    case TSkyTarget::skFixed:
        sky.ComputeObject(Target.RightAscension, Target.Declination);
        break;
    }
    return sky;
}

void ComputeSkyDirection(Astral& Sky, const TSkyTarget& Target, TClockSeconds Utc) {
    SetAstralTime(Sky, Utc);
    switch (Target.Kind) {
    case TSkyTarget::skMoon:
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
