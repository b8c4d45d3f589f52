// The observation plan without its window: fixed objects, ephemeris per instant, cell texts.

#include "ObservationPlan.h"

#include "Astral.h"
#include "RtlNumText.h"

#include <cmath>

// clang-format off
const std::array<TSkyObject, SkyObjectCount> SkyObjects{{
    // code, name,          header,         RA (h),             plan RA (h), Dec (deg), width
    {1,  "Moon",          "Moon",          0,                  0,           0,          80},
    {2,  "Sun",           "Sun",           0,                  0,           0,          80},
    {3,  "Cygnus-A",      "Cygnus-A",      19.991,             19.991,      40.733,     80},
    {4,  "Taurus-A",      "Taurus-A",      5.575,              5.575,       22.016,     80},
    {5,  "Cassiopeia",    "Cassiopeia",    23.39,              23.39,       58.83,      80},
    {6,  "Sagittarius-A", "Sgr-A*",        17.768,             17.768,      -28.85,     80},
    {7,  "3C273",         "3C273",         12.485,             12.485,      2.0524,     70},
    {8,  "FRB 20220912A", "FRB 20220912A", 23.151346666666665, 23.1513467,  48.7066,    90},
    {9,  "VIRGO A",       "VIRGO A",       12.5137,            12.5137,     12.3831,    80},
    {10, "FRB 20201124A", "FRB 20201124A", 5.134,              5.134,       26.0605556, 90},
    {11, "SGR 1935+2154", "SGR 1935+2154", 19.582133333333335, 19.582133333333335, 21.8967, 90},
}};
// clang-format on

void SetAstralUtcSeconds(Astral& Ephemeris, const QDate& Day, std::int64_t Seconds) {
    constexpr std::int64_t SecondsPerDay = 86400;
    std::int64_t days = Seconds / SecondsPerDay;
    std::int64_t rest = Seconds % SecondsPerDay;
    if (rest < 0) {
        rest += SecondsPerDay;
        --days;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    (days == 0 ? Day : Day.addDays(days)).getDate(&year, &month, &day);
    const int second = static_cast<int>(rest);
    Ephemeris.UtcYear = year - 1900;
    Ephemeris.UtcMonth = month - 1;
    Ephemeris.UtcDay = day;
    Ephemeris.UtcHour = second / 3600;
    Ephemeris.UtcMinute = second / 60 % 60;
    Ephemeris.UtcSecond = second % 60;
}

void ComputeSkyTarget(Astral& Ephemeris, const TSkyTarget& Target) {
    switch (Target.Code) {
    case 1:
        Ephemeris.Frequency = PlanMoonFrequency;
        Ephemeris.ComputeMoon();
        break;
    case 2:
        Ephemeris.ComputeSun();
        break;
    default:
        Ephemeris.ComputeObject(Target.RightAscension, Target.Declination);
        break;
    }
}

int RoundDegrees(double Degrees) {
    return static_cast<int>(std::lround(Degrees));
}

QString PlanCellText(const TRadioHorizon& Horizon, double Azimuth, double Elevation) {
    const int azimuth = RoundDegrees(Azimuth);
    const int elevation = RoundDegrees(Elevation);
    if (!Horizon.AboveRadioHorizon(azimuth, elevation))
        return {};
    return QString::number(azimuth) + QLatin1Char(':') + QString::number(elevation);
}

std::array<QString, 24> PlanRowCells(const TSkyTarget& Target, const TObserver& Observer,
                                     const TRadioHorizon& Horizon, const QDate& Date,
                                     int BiasMinutes) {
    std::array<QString, 24> cells;
    Astral ephemeris;
    ephemeris.Latitude = Observer.Latitude;
    ephemeris.Longitude = Observer.Longitude;
    for (int hour = 0; hour < 24; ++hour) {
        SetAstralUtcSeconds(ephemeris, Date, (hour * 60 + std::int64_t{BiasMinutes}) * 60);
        ComputeSkyTarget(ephemeris, Target);
        cells[static_cast<std::size_t>(hour)] =
            PlanCellText(Horizon, ephemeris.Azimuth, ephemeris.Elevation);
    }
    return cells;
}

QDate PlanDate(const QDate& TodayUtc, int DayOffset) {
    return TodayUtc.addDays(DayOffset);
}

QString PlanDateText(const QDate& Date) {
    return QStringLiteral("%1/%2/%3").arg(Date.month()).arg(Date.day()).arg(Date.year());
}

QString PlanFrequencyText(double Frequency) {
    return FloatToStr(Frequency);
}

QString PlanSnrText(double Snr) {
    return std::isfinite(Snr) ? FormatFloat("#0", Snr) : QString();
}

QString PlanHeaderText(int Column) {
    switch (Column) {
    case 0:
        return QStringLiteral("Object");
    case 1:
        return QStringLiteral("Detection");
    case 2:
        return QStringLiteral("S/N");
    default:
        return QStringLiteral("   %1").arg(Column - PlanFirstHourColumn, 2, 10, QLatin1Char('0'));
    }
}

int PlanColumnWidth(int Column) {
    constexpr int Widths[] = {90, 60, 30};
    return Column < PlanFirstHourColumn ? Widths[Column] : 40;
}
