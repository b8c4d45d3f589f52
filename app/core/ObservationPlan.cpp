// The observation plan without its window: fixed objects, ephemeris per instant, cell texts.

#include "ObservationPlan.h"

#include "Astral.h"
#include "RtlNumText.h"
#include "StationFormulas.h"

#include <cmath>

namespace {
// The plan gives FRB 20220912A's right ascension rounded to seven decimals; the plan and the
// planners give FRB 20201124A's rounded to three (the tracking timers use it in full).
constexpr TSkyTarget PlanFRB20220912A = TSkyTarget::Fixed(23.1513467, 48.7066);
constexpr TSkyTarget PlanFRB20201124A = TSkyTarget::Fixed(5.134, 26.0605556);
} // namespace

// clang-format off
const std::array<TPlanObject, PlanObjectCount> PlanObjects{{
    // name,            header,          planners' target,         plan's target,            width
    {"Moon",          "Moon",          SkyObjects::Moon,         SkyObjects::Moon,         80},
    {"Sun",           "Sun",           SkyObjects::Sun,          SkyObjects::Sun,          80},
    {"Cygnus-A",      "Cygnus-A",      SkyObjects::CygnusA,      SkyObjects::CygnusA,      80},
    {"Taurus-A",      "Taurus-A",      SkyObjects::TaurusA,      SkyObjects::TaurusA,      80},
    {"Cassiopeia",    "Cassiopeia",    SkyObjects::CassiopeiaA,  SkyObjects::CassiopeiaA,  80},
    {"Sagittarius-A", "Sgr-A*",        SkyObjects::SagittariusA, SkyObjects::SagittariusA, 80},
    {"3C273",         "3C273",         SkyObjects::Source3C273,  SkyObjects::Source3C273,  70},
    {"FRB 20220912A", "FRB 20220912A", SkyObjects::FRB20220912A, PlanFRB20220912A,         90},
    {"VIRGO A",       "VIRGO A",       SkyObjects::VirgoA,       SkyObjects::VirgoA,       80},
    {"FRB 20201124A", "FRB 20201124A", PlanFRB20201124A,         PlanFRB20201124A,         90},
    {"SGR 1935+2154", "SGR 1935+2154", SkyObjects::SGR1935,      SkyObjects::SGR1935,      90},
}};
// clang-format on

int RoundDegrees(double Degrees) {
    return static_cast<int>(std::lround(Degrees));
}

int WholeAzimuth(double Azimuth) {
    const int degrees = RoundDegrees(Azimuth);
    return degrees == 360 ? 0 : degrees;
}

QString PlanCellText(const TRadioHorizon& Horizon, double Azimuth, double Elevation) {
    const int azimuth = WholeAzimuth(Azimuth);
    const int elevation = RoundDegrees(Elevation);
    if (!Horizon.AboveRadioHorizon(azimuth, elevation))
        return {};
    return QString::number(azimuth) + QLatin1Char(':') + QString::number(elevation);
}

std::array<QString, 24> PlanRowCells(const TSkyTarget& Target, const TObserver& Observer,
                                     const TRadioHorizon& Horizon,
                                     std::chrono::local_seconds LocalMidnight,
                                     std::chrono::seconds Offset) {
    std::array<QString, 24> cells;
    for (int hour = 0; hour < 24; ++hour) {
        const Astral sky =
            ComputeSkyTarget(Target, Observer.Latitude, Observer.Longitude,
                             UtcOf(LocalMidnight + std::chrono::hours{hour}, Offset));
        cells[static_cast<std::size_t>(hour)] = PlanCellText(Horizon, sky.Azimuth, sky.Elevation);
    }
    return cells;
}

QDate PlanDate(std::chrono::sys_seconds Utc, int DayOffset) {
    return DateOf(Utc).addDays(DayOffset);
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

int PlanPulsarCount(double Frequency, TPulsarBand TableBand, int TableRows) {
    const TPulsarBand band = PulsarBandOf(Frequency);
    return band != pbNone && band == TableBand ? TableRows : 0;
}

TPlanPulsar PlanPulsarOf(const double* TableRow, TBandColumn FluxColumn,
                         const std::vector<QString>& Names, const TSnrFigures& Figures) {
    const auto value = [TableRow](TBandColumn column) { return TableRow[column - 1]; };
    TPlanPulsar pulsar;
    pulsar.Name = BandPulsarName(Names, value(bcPulsarNumber));
    pulsar.Target = TSkyTarget::Fixed(value(bcRAJD) / 15, value(bcDECJD));
    pulsar.Snr = Figures.ExpectedSnr(value(FluxColumn), value(bcW50), value(bcP0));
    return pulsar;
}
