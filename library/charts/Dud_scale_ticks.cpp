// Dud_scale: the ticks as values: the choice of tick walk, the numeric, decade and time walks, and
// the label texts.

#include "Dud_scale.h"
#include "Dud_scale_detail.h"

#include "Dud_math1.h"
#include "Dud_stringl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

using namespace dud_scale_detail;

namespace {

// 1 - 1e-9: the relative tolerance of the decade and time walks.
constexpr double AlmostOne = 0.999999999;

struct TTimeStep {
    double Step;
    int Parts;
};
// Steps of the time walk in seconds, with the short intervals per step (rows 1..28).
constexpr std::array<TTimeStep, 28> TimeSteps{{
    {0.001, 5}, {0.002, 4}, {0.005, 5}, {0.01, 5},  {0.02, 4},  {0.05, 5},  {0.1, 5},
    {0.2, 4},   {0.5, 5},   {1, 5},     {2, 4},     {5, 5},     {10, 5},    {20, 4},
    {30, 6},    {60, 6},    {120, 6},   {180, 6},   {300, 5},   {600, 5},   {1200, 6},
    {1800, 6},  {3600, 6},  {7200, 4},  {14400, 4}, {21600, 6}, {43200, 6}, {86400, 6},
}};

// Round to the nearest integer, halves to even, for values known to be small.
int RoundSmall(double x) {
    return static_cast<int>(std::nearbyint(std::clamp(x, -1e9, 1e9)));
}

} // namespace

// ---------------------------------------------------------------------------
// Text routines

QString ScaleNumStr(int Width, int DecPlaces, double x) {
    if (DecPlaces >= 0)
        return strff(x, Width, DecPlaces);
    const int field = static_cast<int>(std::max<std::int64_t>(std::int64_t(Width) + 2, 10));
    QString s = strff(x, field, -1);
    if (!std::isfinite(x) || s.size() < 4)
        return s;
    // The exponent is written with four digits; keep the last two when the first two are 0,
    // otherwise the label cannot show it.
    const qsizetype e = s.size() - 4;
    const bool fits = s[e] == u'0' && s[e + 1] == u'0';
    s.remove(e, 2);
    if (!fits)
        s.fill(u'*');
    return s;
}

int LinDecPlaces(int DecPlaces, double High, double Low) {
    if (DecPlaces != -2 && DecPlaces != -3)
        return DecPlaces;
    const double s = std::fabs(High - Low);
    if (!std::isfinite(s) || s >= 1000000 || s <= 0.0001)
        return -1;
    if (s >= 100)
        return 0;
    return 2 - RoundSmall(std::log(s) / 2.5);
}

int LogDecPlaces(int DecPlaces, double Hi, double Lo) {
    if (DecPlaces != -2)
        return DecPlaces;
    const double lower = std::min(Hi, Lo);
    const double s = std::max(Hi, Lo) - lower;
    if (!std::isfinite(s) || s >= 1000000 || s <= 0.0001)
        return -1;
    if (lower >= 1)
        return 0;
    const double l = std::log10(std::fabs(lower));
    if (!std::isfinite(l))
        return -1;
    return 1 - RoundSmall(l);
}

QString TimeTickStr(double x, bool WithMs) {
    const QChar sign = x < 0 ? u'-' : u' ';
    if (!std::isfinite(x))
        return sign + QStringLiteral("**:**:**") + (WithMs ? QStringLiteral(".***") : QString());
    // Whole milliseconds first, so that a value a hair below a full second is not written
    // as 59 s or as 1000 ms.
    const double ms = std::round(std::fabs(x) * 1000);
    const double secs = std::floor(ms / 1000);
    const int z = static_cast<int>(ms - secs * 1000);
    const double hours = std::floor(secs / 3600);
    const double rest = secs - hours * 3600;
    const int m = std::clamp(static_cast<int>(rest / 60), 0, 59);
    const int s = std::clamp(static_cast<int>(rest - 60.0 * m), 0, 59);
    // Hours are held in 16 bits.
    const int h = static_cast<int>(std::fmod(hours, 65536.0));
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
    QString text = sign + two(h) + u':' + two(m) + u':' + two(s);
    if (WithMs)
        text += u'.' + QStringLiteral("%1").arg(std::clamp(z, 0, 999), 3, 10, QChar(u'0'));
    return text;
}

// ---------------------------------------------------------------------------
// Choice of walk

TScaleTicks TScale::Ticks() const {
    TTickWalk w;
    w.Vertical = FScaleType == sctYL || FScaleType == sctYR;
    // The date-time walk answers every range itself, one without numbers with its message.
    if (FLabelType == ftDateTime) {
        DateTimeWalk(w);
        return std::move(w.Result);
    }
    // A range without numbers has no ticks (base line and caption are still drawn).
    if (!std::isfinite(FRangeLow) || !std::isfinite(FRangeHigh))
        return {};
    if (FLabelType == ftTime && TimeWalk(w))
        return std::move(w.Result);
    if (FAxLog)
        DecadeWalk(w);
    else
        NumericWalk(w);
    return std::move(w.Result);
}

void TScale::AddTick(TTickWalk& w, double v, bool Record, int Length, std::optional<QString> Label,
                     TTickEventOrder Order) const {
    w.Result.Ticks.push_back({v, R2M(v), Length, Record, std::move(Label), std::nullopt, Order});
}

// ---------------------------------------------------------------------------
// Numeric walk

QString TScale::NumericLabel(double v, double Span, int Decimals, int k) const {
    QString text;
    if (v == 0) {
        if (std::fabs(Span) <= 100000)
            text = ScaleNumStr(1, Decimals, 0);
        else
            text = Decimals != 0 ? QStringLiteral("0.0") : QStringLiteral("0");
    } else {
        text = ScaleNumStr(1, Decimals, v);
    }
    text.truncate(14);
    if (FDecPlaces == 0 && std::fabs(v - std::round(v)) > 1e-6)
        text.clear();
    if (FLabelType == ftUserText)
        return ExtractUserText(FUserTicktext, k);
    return AddScaleInscription(text, FScaleInscript);
}

void TScale::NumericWalk(TTickWalk& w) const {
    Extended first = 0;
    Extended step = 0;
    std::uint16_t nsub = 1;
    CalcScalePars(FNumTicks, FRangeLow, FRangeHigh, first, step, nsub);
    const double dir = FRangeHigh > FRangeLow ? 1 : -1;
    if (FNumTicks == 0 && dir < 0) {
        // Unit steps are always +1; a falling range walks down from the first whole number
        // at or below RangeLow.
        step = -1;
        first = std::floor(static_cast<Extended>(FRangeLow) + 0.001L);
    }
    const double Step = static_cast<double>(step);
    const double First = static_cast<double>(first);
    if (Step == 0 || !std::isfinite(Step) || !std::isfinite(First))
        return;
    const double Sub = Step / std::max<int>(nsub, 1);
    const double span = FRangeHigh - FRangeLow;

    if (FShortTicks) {
        const double start = First - Step;
        for (int k = 0; k < MaxWalkSteps; ++k) {
            const double v = start + k * Sub;
            if (dir * (v - FRangeHigh) > dir * 0.001 * Sub)
                break;
            if (dir * v >= dir * FRangeLow)
                AddTick(w, v, /*Record=*/true, ShortTickLen, std::nullopt,
                        TTickEventOrder::TickFirst);
        }
    }

    const int decimals = LinDecPlaces(FDecPlaces, FRangeHigh, FRangeLow);
    const int longLen = w.Vertical ? LongTickLenY : LongTickLenX;
    const bool record = w.Vertical || !FShortTicks;
    // Vertical scales fire the tick event before the label, horizontal ones after it.
    const TTickEventOrder order =
        w.Vertical ? TTickEventOrder::TickFirst : TTickEventOrder::LabelFirst;
    for (int k = 0; k < MaxWalkSteps; ++k) {
        double v = First + k * Step;
        if (dir * (v - FRangeHigh) > dir * 0.001 * Step)
            break;
        // A zero reached by adding steps is exactly zero.
        if (std::fabs(v / span) < 1e-14)
            v = 0;
        std::optional<QString> label;
        if (FLabelType != ftNoFigs)
            label = NumericLabel(v, span, decimals, ++w.LabelCounter);
        AddTick(w, v, record, longLen, std::move(label), order);
    }
}

// ---------------------------------------------------------------------------
// Decade walk

void TScale::DecadeWalk(TTickWalk& w) const {
    // A logarithmic range with an end at or below zero (set while loading) has no decades.
    if (!(FRangeLow > 0) || !(FRangeHigh > 0))
        return;
    const double D = std::log10(FRangeHigh / FRangeLow);
    if (std::fabs(D) < 1) {
        NumericWalk(w);
        return;
    }
    const bool dense = FNumTicks > std::fabs(D) + 0.5;
    const double lo = std::min(FRangeLow, FRangeHigh);
    const double hi = std::max(FRangeLow, FRangeHigh);
    const int decimals = LogDecPlaces(FDecPlaces, hi, lo);
    double n = std::floor(std::log10(lo * AlmostOne));
    if (!std::isfinite(n))
        n = std::floor(std::log10(lo));
    const int shortLen = w.Vertical ? LongTickLenY : ShortTickLen;
    const int longLen = w.Vertical ? LongTickLenY : LongTickLenX;

    auto place = [&](double v, int i, double decade, bool labelled) {
        if (!(lo < v / AlmostOne && v * AlmostOne < hi))
            return;
        if (!labelled) {
            AddTick(w, v, /*Record=*/true, shortLen, std::nullopt, TTickEventOrder::TickFirst);
            return;
        }
        const int k = ++w.LabelCounter;
        std::optional<QString> label;
        if (FLabelType != ftNoFigs) {
            QString text;
            if (decimals == -3)
                text = i == 1 ? ScaleNumStr(1, 0, std::nearbyint(decade)) : QString();
            else
                text = ScaleNumStr(1, decimals, v);
            text.truncate(14);
            if (FDecPlaces == -2 && text.contains(u'.') &&
                !text.contains(u'e', Qt::CaseInsensitive)) {
                while (text.endsWith(u'0'))
                    text.chop(1);
                if (text.endsWith(u'.'))
                    text.chop(1);
            }
            label = FLabelType == ftUserText ? ExtractUserText(FUserTicktext, k)
                                             : AddScaleInscription(text, FScaleInscript);
        }
        AddTick(w, v, /*Record=*/true, longLen, std::move(label), TTickEventOrder::TickFirst);
    };

    for (int j = 0; j < MaxWalkSteps; ++j) {
        const double decade = n + j;
        const double unit = std::pow(10.0, decade);
        place(unit, 1, decade, /*labelled=*/true);
        if (dense) {
            for (int i = 2; i <= 9; ++i) {
                const bool labelled = i == 2 || i == 5;
                if (labelled || FShortTicks)
                    place(i * unit, i, decade, labelled);
            }
        }
        if (!(hi >= AlmostOne * std::pow(10.0, decade + 1)))
            break;
    }
}

// ---------------------------------------------------------------------------
// Time walk

bool TScale::TimeWalk(TTickWalk& w) const {
    // No tick count, no interval: the numeric or decade walk draws the scale.
    if (FNumTicks == 0)
        return false;
    const double t = std::fabs(FRangeHigh - FRangeLow) / FNumTicks;
    int row = 0; // 1-based; 0 when no step fits
    for (int i = 1; i <= int(TimeSteps.size()); ++i)
        if (TimeSteps[std::size_t(i - 1)].Step <= t)
            row = i;
    if (row == 0 || row == int(TimeSteps.size()))
        return false;

    const double dir = FRangeHigh > FRangeLow ? 1 : -1;
    const TTimeStep& ts = TimeSteps[std::size_t(row - 1)];
    const double Main = dir * ts.Step;
    const double Sub = Main / ts.Parts;
    const int n = static_cast<int>(
        std::min<double>(std::trunc((FRangeHigh - FRangeLow) / Sub) + 5, MaxWalkSteps));
    const double q0 = FRangeLow / Main / AlmostOne;
    const double S = Main * (w.Vertical ? std::trunc(q0) : std::floor(q0));
    const double L = FRangeLow >= 0 ? FRangeLow * AlmostOne : FRangeLow / AlmostOne;
    const double H = FRangeHigh > 0 ? FRangeHigh / AlmostOne : FRangeHigh * AlmostOne;
    auto inside = [&](double v) { return dir * v >= dir * L && dir * v <= dir * H; };

    if (FShortTicks) {
        for (int k = 0; k <= n; ++k) {
            const double v = S + k * Sub;
            if (inside(v))
                AddTick(w, v, /*Record=*/true, ShortTickLen, std::nullopt,
                        TTickEventOrder::TickFirst);
        }
    }
    const bool withMs = row <= 9;
    const int longLen = w.Vertical ? LongTickLenY : LongTickLenX;
    const bool record = w.Vertical || !FShortTicks;
    for (int k = 0; k <= n; ++k) {
        const double v = S + k * Sub;
        const double r = v / Main;
        const double whole = std::trunc(r >= 0 ? r + 0.5 : r - 0.5);
        if (!(std::fabs(r - whole) < 0.01) || !inside(v))
            continue;
        AddTick(w, v, record, longLen, TimeTickStr(v, withMs), TTickEventOrder::LabelFirst);
    }
    return true;
}
