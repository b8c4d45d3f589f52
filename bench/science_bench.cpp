// The ephemeris per call: Astral (low-precision analytic theories) against
// libnova (VSOP87 Sun, ELP 2000-82B Moon, full sidereal time) doing the same
// job from the same broken-down UTC time: horizontal position of a fixed
// source, of the Sun, and of the Moon with its distance.

#include "Astral.h"

#include <benchmark/benchmark.h>

#include <array>

#ifdef SORVAN_HAVE_LIBNOVA
#include <libnova/julian_day.h>
#include <libnova/lunar.h>
#include <libnova/parallax.h>
#include <libnova/solar.h>
#include <libnova/transform.h>
#endif

namespace {
struct Instant {
    int Year, Month, Day, Hour, Minute, Second;
};

// 64 instants spread over 2024.
std::array<Instant, 64> Instants() {
    std::array<Instant, 64> t{};
    for (int i = 0; i < 64; ++i)
        t[i] = {2024, 1 + i % 12, 1 + (i * 7) % 28, (i * 5) % 24, (i * 13) % 60, (i * 29) % 60};
    return t;
}

constexpr double kLatitude = 45.0;
constexpr double kLongitude = 10.0;

void SetTime(Astral& a, const Instant& t) {
    a.UtcYear = t.Year - 1900;
    a.UtcMonth = t.Month - 1;
    a.UtcDay = t.Day;
    a.UtcHour = t.Hour;
    a.UtcMinute = t.Minute;
    a.UtcSecond = t.Second;
}

template <typename Compute> void RunOurs(benchmark::State& state, Compute compute) {
    const auto instants = Instants();
    Astral a;
    a.Latitude = kLatitude;
    a.Longitude = kLongitude;
    a.Frequency = 1296;
    size_t i = 0;
    for (auto _ : state) {
        SetTime(a, instants[i++ % instants.size()]);
        benchmark::DoNotOptimize(compute(a));
        benchmark::DoNotOptimize(a.Azimuth);
        benchmark::DoNotOptimize(a.Elevation);
    }
}

void BM_ComputeObject_Ours(benchmark::State& state) {
    RunOurs(state, [](Astral& a) { return a.ComputeObject(19.991, 40.733); });
}
BENCHMARK(BM_ComputeObject_Ours);

void BM_ComputeSun_Ours(benchmark::State& state) {
    RunOurs(state, [](Astral& a) { return a.ComputeSun(); });
}
BENCHMARK(BM_ComputeSun_Ours);

void BM_ComputeMoon_Ours(benchmark::State& state) {
    RunOurs(state, [](Astral& a) { return a.ComputeMoon(); });
}
BENCHMARK(BM_ComputeMoon_Ours);

#ifdef SORVAN_HAVE_LIBNOVA
double JulianDay(const Instant& t) {
    ln_date date{t.Year, t.Month, t.Day, t.Hour, t.Minute, static_cast<double>(t.Second)};
    return ln_get_julian_day(&date);
}

template <typename Compute> void RunRef(benchmark::State& state, Compute compute) {
    const auto instants = Instants();
    ln_lnlat_posn observer{kLongitude, kLatitude};
    size_t i = 0;
    for (auto _ : state) {
        const double jd = JulianDay(instants[i++ % instants.size()]);
        ln_hrz_posn hrz{};
        compute(jd, observer, hrz);
        benchmark::DoNotOptimize(hrz);
    }
}

void BM_ComputeObject_Ref(benchmark::State& state) {
    RunRef(state, [](double jd, ln_lnlat_posn& observer, ln_hrz_posn& hrz) {
        ln_equ_posn equ{19.991 * 15, 40.733};
        ln_get_hrz_from_equ(&equ, &observer, jd, &hrz);
    });
}
BENCHMARK(BM_ComputeObject_Ref);

void BM_ComputeSun_Ref(benchmark::State& state) {
    RunRef(state, [](double jd, ln_lnlat_posn& observer, ln_hrz_posn& hrz) {
        ln_equ_posn equ{};
        ln_get_solar_equ_coords(jd, &equ);
        ln_get_hrz_from_equ(&equ, &observer, jd, &hrz);
    });
}
BENCHMARK(BM_ComputeSun_Ref);

void BM_ComputeMoon_Ref(benchmark::State& state) {
    RunRef(state, [](double jd, ln_lnlat_posn& observer, ln_hrz_posn& hrz) {
        ln_equ_posn equ{};
        ln_get_lunar_equ_coords(jd, &equ);
        const double distance = ln_get_lunar_earth_dist(jd);
        ln_equ_posn parallax{};
        ln_get_parallax(&equ, distance / 149597870.7, &observer, 600, jd, &parallax);
        equ.ra += parallax.ra;
        equ.dec += parallax.dec;
        ln_get_hrz_from_equ(&equ, &observer, jd, &hrz);
        benchmark::DoNotOptimize(distance);
    });
}
BENCHMARK(BM_ComputeMoon_Ref);
#endif
} // namespace
