// Catalogue positions carried to the date of observation, with ERFA.

#include "ApparentPlace.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <mutex>
#include <unordered_map>

namespace {
constexpr double MjdZero = 2400000.5;          // Julian date of modified Julian day 0
constexpr double LeapSecondsNow = 37;          // TAI - UTC since 2017, when ERFA has no value
constexpr double TerrestrialMinusTai = 32.184; // s
// Hours kept at most (a little over two years); the store starts afresh when it is full.
constexpr std::size_t MaxKeptHours = 20000;

// The TT of a UTC instant as a two-part Julian date.
void TerrestrialTime(int ModifiedJulianDay, double UtcHours, double& Jd1, double& Jd2) {
    const double utcDay = ModifiedJulianDay + UtcHours / 24;
    int year = 0;
    int month = 0;
    int day = 0;
    double fraction = 0;
    double leapSeconds = LeapSecondsNow;
    if (eraJd2cal(MjdZero, utcDay, &year, &month, &day, &fraction) != 0 ||
        eraDat(year, month, day, fraction, &leapSeconds) < 0)
        leapSeconds = LeapSecondsNow;
    Jd1 = MjdZero;
    Jd2 = utcDay + (leapSeconds + TerrestrialMinusTai) / ERFA_DAYSEC;
}

// Integer division rounding down, for hour numbers before modified Julian day 0.
long long FloorDiv(long long a, long long b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}
} // namespace

TApparentFrame ApparentFrameAt(int ModifiedJulianDay, double UtcHours) {
    double tt1 = 0;
    double tt2 = 0;
    TerrestrialTime(ModifiedJulianDay, UtcHours, tt1, tt2);

    TApparentFrame frame;
    double dpsi = 0, deps = 0, epsa = 0;
    double bias[3][3], precession[3][3], biasPrecession[3][3], nutation[3][3];
    eraPn00b(tt1, tt2, &dpsi, &deps, &epsa, bias, precession, biasPrecession, nutation,
             frame.Rotation);
    frame.EquationOfEquinoxes = eraEe00(tt1, tt2, epsa, dpsi);

    // The heliocentric motion of the Earth-Moon barycentre stands for the Earth's barycentric
    // motion: the Moon's and the Sun's share change the aberration by less than 0.02 arcsec.
    double earth[2][3];
    eraPlan94(tt1, tt2, 3, earth);
    frame.SunDistance = eraPm(earth[0]);
    eraSxp(ERFA_AULT / ERFA_DAYSEC, earth[1], frame.EarthVelocity);
    frame.ReciprocalLorentz = std::sqrt(1 - eraPdp(frame.EarthVelocity, frame.EarthVelocity));
    return frame;
}

const TApparentFrame& ApparentFrameOfHour(int ModifiedJulianDay, double UtcHours) {
    const long long hour = static_cast<long long>(ModifiedJulianDay) * 24 +
                           static_cast<long long>(std::floor(UtcHours));
    // Each thread keeps the hour it asked for last; the store of hours is shared.
    thread_local long long lastHour = -1;
    thread_local bool haveLast = false;
    thread_local TApparentFrame last;
    if (haveLast && hour == lastHour)
        return last;

    static std::mutex storeMutex;
    static std::unordered_map<long long, TApparentFrame> store;
    {
        const std::lock_guard<std::mutex> lock(storeMutex);
        auto kept = store.find(hour);
        if (kept == store.end()) {
            if (store.size() >= MaxKeptHours)
                store.clear();
            const long long day = FloorDiv(hour, 24);
            const double middle = static_cast<double>(hour - day * 24) + 0.5;
            kept = store.emplace(hour, ApparentFrameAt(static_cast<int>(day), middle)).first;
        }
        last = kept->second;
    }
    lastHour = hour;
    haveLast = true;
    return last;
}

TPlaceOfDate PlaceOfDate(const TApparentFrame& Frame, double RightAscension, double Declination) {
    // ERFA takes its inputs through non-const pointers but only reads them.
    auto& frame = const_cast<TApparentFrame&>(Frame);
    double catalogue[3];
    eraS2c(RightAscension * 15 * ERFA_DD2R, Declination * ERFA_DD2R, catalogue);
    double aberrated[3];
    eraAb(catalogue, frame.EarthVelocity, frame.SunDistance, frame.ReciprocalLorentz, aberrated);
    double ofDate[3];
    eraRxp(frame.Rotation, aberrated, ofDate);
    double ra = 0;
    double dec = 0;
    eraC2s(ofDate, &ra, &dec);
    ra = eraAnp(ra - frame.EquationOfEquinoxes);
    return {ra * ERFA_DR2D / 15, dec * ERFA_DR2D};
}
