#include "JulianDay.h"

#include <cmath>

float JulianDayOfDate(int Year, int Month, int Day) {
    double Y = Year;
    double M = Month;
    if (Month <= 2) {
        Y -= 1;
        M += 12;
    }
    const double A = std::trunc(Y / 100);
    const double B = 2 - A + std::trunc(A / 4);
    return static_cast<float>(std::trunc(365.25 * (Y + 4716)) + std::trunc(30.6001 * (M + 1)) +
                              Day + B - 1524.5);
}

float MoonAgeOfJulianDay(float JD) {
    const float x = static_cast<float>((JD - 2451549.5) / 29.53);
    // The whole lunations are taken off downwards, so dates before the
    // reference new Moon give a proper age too.
    float fraction = x - std::floor(x);
    if (fraction >= 1)
        fraction = 0;
    return static_cast<float>(fraction * 29.53);
}
