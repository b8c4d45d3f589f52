// The scale's tick walks (numeric, decade, time): which values get ticks and labels, what is
// recorded for TickPos and the label texts, read from TScale::Ticks without a canvas; and the
// painter, which fires the tick events of that list in its order and records its ticks.

#include "Dud_scale.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Scales and their tick lists

// A scale's type, range and MinTicks, and the settings a case changes; the rest are those of a
// new scale.
struct TSettings {
    TSettings(TScaleType type, double lo, double hi, int minTicks)
        : Type(type), Lo(lo), Hi(hi), MinTicks(minTicks) {}
    TSettings& NoShortTicks() {
        ShortTicks = false;
        return *this;
    }
    TSettings& Log() {
        Logarithmic = true;
        return *this;
    }
    TSettings& Decimals(int decPlaces) {
        DecPlaces = decPlaces;
        return *this;
    }
    TSettings& Labels(TFigType labelType, const char* userText = "") {
        LabelType = labelType;
        UserText = QString::fromUtf8(userText);
        return *this;
    }
    TSettings& Inscription(const char* inscription) {
        Inscript = QString::fromUtf8(inscription);
        return *this;
    }

    TScaleType Type;
    double Lo;
    double Hi;
    int MinTicks;
    bool ShortTicks = true;
    bool Logarithmic = false;
    int DecPlaces = -2;
    TFigType LabelType = ftNum;
    QString UserText;
    QString Inscript;
};

std::unique_ptr<TScale> Scale(TScaleType type, double lo, double hi, int minTicks) {
    auto scale = std::make_unique<TScale>();
    scale->SetScaleType(type);
    scale->SetRange(lo, hi);
    scale->SetMinTicks(minTicks);
    return scale;
}

std::unique_ptr<TScale> Scale(const TSettings& s) {
    auto scale = Scale(s.Type, s.Lo, s.Hi, s.MinTicks);
    scale->SetShortTicks(s.ShortTicks);
    scale->SetLogarithmic(s.Logarithmic);
    scale->SetDecPlaces(s.DecPlaces);
    scale->SetLabelType(s.LabelType);
    scale->SetUserTickText(s.UserText);
    scale->SetScaleInscript(s.Inscript);
    return scale;
}

QStringList Labels(const TScaleTicks& t) {
    QStringList l;
    for (const TScaleTick& tick : t.Ticks)
        if (tick.Label)
            l << *tick.Label;
    return l;
}

// The values of the ticks with a label, or of the recorded ones.
std::vector<double> Values(const TScaleTicks& t, bool Labelled) {
    std::vector<double> v;
    for (const TScaleTick& tick : t.Ticks)
        if (Labelled ? tick.Label.has_value() : tick.Recorded)
            v.push_back(tick.Value);
    return v;
}

std::vector<double> LabelValues(const TScaleTicks& t) {
    return Values(t, /*Labelled=*/true);
}

std::vector<double> Recorded(const TScaleTicks& t) {
    return Values(t, /*Labelled=*/false);
}

std::vector<double> Series(double from, double step, double to) {
    std::vector<double> v;
    for (double x = from; x <= to + step / 1000; x += step)
        v.push_back(x);
    return v;
}

std::vector<double> Joined(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9 * (1 + std::fabs(expected[i]))) << "at " << i;
}

// What a case expects of the tick list; unset parts are not checked.
struct TExpected {
    TExpected& Labels(QStringList texts) {
        FLabels.emplace(std::move(texts));
        return *this;
    }
    // A single label by its index among the labels; -1 is the last one.
    TExpected& LabelAt(int index, const char* text) {
        FLabelAt.emplace_back(index, QString::fromUtf8(text));
        return *this;
    }
    TExpected& LabelValues(std::vector<double> values) {
        FLabelValues = std::move(values);
        return *this;
    }
    // The values recorded for TickPos, in order.
    TExpected& Recorded(std::vector<double> values) {
        FRecorded = std::move(values);
        return *this;
    }
    // The number of ticks (each fires one tick event when painted).
    TExpected& Ticks(int count) {
        FTicks = count;
        return *this;
    }

    std::optional<QStringList> FLabels;
    std::vector<std::pair<int, QString>> FLabelAt;
    std::optional<std::vector<double>> FLabelValues;
    std::optional<std::vector<double>> FRecorded;
    std::optional<int> FTicks;
};

struct TCase {
    const char* Why;
    TSettings Settings;
    TExpected Expected;
};

void Check(const TCase& c) {
    SCOPED_TRACE(c.Why);
    const TScaleTicks t = Scale(c.Settings)->Ticks();
    EXPECT_TRUE(t.Message.isEmpty());
    const TExpected& e = c.Expected;
    const QStringList labels = Labels(t);
    if (e.FLabels) {
        EXPECT_EQ(labels, *e.FLabels);
    }
    for (const auto& [index, text] : e.FLabelAt) {
        const qsizetype i = index < 0 ? labels.size() + index : index;
        ASSERT_TRUE(i >= 0 && i < labels.size()) << "label " << index;
        EXPECT_EQ(labels[i], text) << "label " << index;
    }
    if (e.FLabelValues) {
        ExpectValues(LabelValues(t), *e.FLabelValues);
    }
    if (e.FRecorded) {
        ExpectValues(Recorded(t), *e.FRecorded);
    }
    if (e.FTicks) {
        EXPECT_EQ(int(t.Ticks.size()), *e.FTicks);
    }
}

// ---------------------------------------------------------------------------
// Numeric walk

TEST(ScaleNumericWalk, LongTicksEveryStepShortTicksEverySubStep) {
    const TCase cases[] = {
        {"vertical: short ticks 0, 5 .. 100, then the labelled ticks again",
         TSettings(sctYL, 0, 100, 3),
         TExpected()
             .Labels({"0", "20", "40", "60", "80", "100"})
             .Recorded(Joined(Series(0, 5, 100), Series(0, 20, 100)))},
        {"horizontal: the short ticks are recorded, the labelled ones only drawn",
         TSettings(sctXB, 0, 100, 3), TExpected().Recorded(Series(0, 5, 100)).Ticks(27)},
        {"without short ticks a horizontal scale records its labelled ticks",
         TSettings(sctXB, 0, 100, 3).NoShortTicks(), TExpected().Recorded(Series(0, 20, 100))},
    };
    for (const TCase& c : cases)
        Check(c);
}

TEST(ScaleNumericWalk, StepsDecimalsAndExponentLabels) {
    const TCase cases[] = {
        {"DecPlaces 0 leaves the label of a fraction empty",
         TSettings(sctXB, 0, 1.2, 2).Decimals(0),
         TExpected().Labels({"0", "", "1"}).LabelValues({0, 0.5, 1.0})},
        {"a raw step of exactly 0.5 gives steps of 0.2", TSettings(sctXB, 0, 1, 2),
         TExpected().LabelAt(0, "0.00").LabelValues(Series(0, 0.2, 1))},
        {"a span of 1e6 or more has exponent labels; its zero reads 0.0",
         TSettings(sctYL, 0, 2000000, 3),
         TExpected().Labels({"0.0", " 5.0E+05", " 1.0E+06", " 1.5E+06", " 2.0E+06"})},
    };
    for (const TCase& c : cases)
        Check(c);
}

TEST(ScaleNumericWalk, AZeroReachedByStepsIsExactlyZero) {
    struct TZeroCase {
        double Lo, Hi;
        int MinTicks;
        const char* Why;
    };
    // Decimal steps from a first tick below zero: their sums miss zero in binary.
    const TZeroCase cases[] = {
        {-0.7, 0.7, 10, "zero in the middle of a symmetric range"},
        {-0.3, 0.9, 6, "zero near the low end"},
        {-2.1, 0.9, 10, "zero many steps from the first tick"},
    };
    for (const TZeroCase& c : cases) {
        for (TScaleType type : {sctXB, sctYL}) {
            SCOPED_TRACE(c.Why);
            SCOPED_TRACE(type == sctXB ? "horizontal" : "vertical");
            int zeros = 0;
            for (const TScaleTick& tick : Scale(type, c.Lo, c.Hi, c.MinTicks)->Ticks().Ticks) {
                if (!tick.Label || std::fabs(tick.Value) >= 1e-9)
                    continue;
                ++zeros;
                EXPECT_EQ(tick.Value, 0.0);
                EXPECT_FALSE(std::signbit(tick.Value));
                EXPECT_EQ(*tick.Label, "0.00");
            }
            EXPECT_EQ(zeros, 1);
        }
    }
}

TEST(ScaleNumericWalk, UserTextsAndInscription) {
    const TSettings inscribed = TSettings(sctXB, 0, 100, 3).Inscription("&°C");
    const TCase cases[] = {
        {"the number takes the place of '&' in the inscription", inscribed,
         TExpected().LabelAt(1, "20°C")},
        {"user texts by label number, the last one repeated",
         TSettings(inscribed).Labels(ftUserText, "lo|mid|hi"),
         TExpected().Labels({"lo", "mid", "hi", "hi", "hi", "hi"})},
        {"no figures: the long ticks stay, without labels",
         TSettings(inscribed).Labels(ftNoFigs, "lo|mid|hi"), TExpected().Labels({}).Ticks(27)},
    };
    for (const TCase& c : cases)
        Check(c);
}

TEST(ScaleNumericWalk, UnitStepsEndOnAFallingRange) {
    // MinTicks 0 gives unit steps.
    const TCase cases[] = {
        {"a falling range walks down to RangeHigh", TSettings(sctYL, 3.5, 0, 0).NoShortTicks(),
         TExpected().LabelValues({3, 2, 1, 0})},
        {"a rising range walks up", TSettings(sctXB, 0, 3, 0).NoShortTicks(),
         TExpected().LabelValues({0, 1, 2, 3})},
        {"no whole number inside the range: no labelled tick beyond its end",
         TSettings(sctXB, 0.5, 0.6, 0), TExpected().Labels({}).Recorded({0.6})},
    };
    for (const TCase& c : cases)
        Check(c);
}

// ---------------------------------------------------------------------------
// Decade walk

std::vector<double> ThreeDecadesDense() {
    std::vector<double> all;
    for (double decade : {1.0, 10.0, 100.0})
        for (int i = 1; i <= 9; ++i)
            all.push_back(i * decade);
    all.push_back(1000);
    return all;
}

TEST(ScaleDecadeWalk, DecadesAndTheirIntermediateTicks) {
    const TCase cases[] = {
        {"three decades with MinTicks 3: the decades only", TSettings(sctXB, 1, 1000, 3).Log(),
         TExpected().Labels({"1", "10", "100", "1000"}).Recorded({1, 10, 100, 1000})},
        {"dense (MinTicks 4 > 3.5): 2 and 5 labelled, the rest short",
         TSettings(sctXB, 1, 1000, 4).Log(),
         TExpected()
             .Labels({"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"})
             .Recorded(ThreeDecadesDense())},
        {"dense without short ticks: the labelled ticks only",
         TSettings(sctXB, 1, 1000, 4).Log().NoShortTicks(),
         TExpected().Recorded({1, 2, 5, 10, 20, 50, 100, 200, 500, 1000})},
    };
    for (const TCase& c : cases)
        Check(c);
}

TEST(ScaleDecadeWalk, LabelFormats) {
    const TCase cases[] = {
        {"less than a decade: the numeric walk", TSettings(sctYL, 2, 8, 3).Log(),
         TExpected().Labels({"2.0", "3.0", "4.0", "5.0", "6.0", "7.0", "8.0"})},
        {"automatic decimals follow the lower bound; trailing zeros go",
         TSettings(sctYL, 0.01, 10, 3).Log(), TExpected().Labels({"0.01", "0.1", "1", "10"})},
        {"DecPlaces -3: decade exponents", TSettings(sctXB, 1, 1e6, 3).Log().Decimals(-3),
         TExpected().Labels({"0", "1", "2", "3", "4", "5", "6"})},
        {"DecPlaces -3, dense: the exponent at each decade, 2 and 5 unlabelled",
         TSettings(sctXB, 0.01, 1, 10).Log().Decimals(-3),
         TExpected().LabelAt(0, "-2").LabelAt(1, "")},
    };
    for (const TCase& c : cases)
        Check(c);
}

// ---------------------------------------------------------------------------
// Time walk

TEST(ScaleTimeWalk, TimeOfDayLabels) {
    const TCase cases[] = {
        {"an hour with MinTicks 3: labels every 20 minutes, short ticks every 200 s",
         TSettings(sctXB, 0, 3600, 3).Labels(ftTime),
         TExpected()
             .Labels({" 00:00:00", " 00:20:00", " 00:40:00", " 01:00:00"})
             .Recorded(Series(0, 200, 3600))},
        {"vertical: the 19 short and the 4 labelled ticks recorded",
         TSettings(sctYL, 0, 3600, 3).Labels(ftTime),
         TExpected().Recorded(Joined(Series(0, 200, 3600), Series(0, 1200, 3600)))},
        {"steps of a second or less show milliseconds", TSettings(sctXB, 0, 1, 3).Labels(ftTime),
         TExpected().LabelAt(1, " 00:00:00.200").LabelAt(-1, " 00:00:01.000")},
    };
    for (const TCase& c : cases)
        Check(c);
}

TEST(ScaleTimeWalk, DeclinesWhenNoStepFits) {
    const TCase cases[] = {
        {"a tick interval of a day: the numeric walk, whose zero on a span above 100000 reads "
         "0.0 whatever the decimals",
         TSettings(sctXB, 0, 2 * 86400, 2).Labels(ftTime),
         TExpected().Labels({"0.0", "50000.0000", "100000.0000", "150000.0000"})},
        {"no tick count: the time walk declines instead of dividing by zero",
         TSettings(sctXB, 0, 5, 0).Labels(ftTime).NoShortTicks(),
         TExpected().Labels({"0.0000", "1.0000", "2.0000", "3.0000", "4.0000", "5.0000"})},
    };
    for (const TCase& c : cases)
        Check(c);
}

// ---------------------------------------------------------------------------
// Painting: the events, pixels and records of the list

// What one drawing reported: the labels (value and text as composed), the values and points
// of every drawn tick, and the event order ("T" tick drawn, "L" before label).
struct TDrawing {
    struct TLabel {
        double Value;
        QString Text;
    };
    std::vector<TLabel> Labels;
    std::vector<double> Drawn;
    std::vector<std::pair<int, int>> Points;
    QString Order;
    std::vector<double> Recorded;
    int NumTicks = 0;
};

TDrawing Draw(TScale& scale) {
    TDrawing d;
    scale.OnScaleTickDrawn = [&](TObject*, TCanvas*, TScaleType, double v, int x, int y) {
        d.Drawn.push_back(v);
        d.Points.emplace_back(x, y);
        d.Order += u'T';
    };
    scale.OnBeforeTickLabel = [&](TObject*, TScaleType, double v, QString& text) {
        d.Labels.push_back({v, text});
        d.Order += u'L';
    };
    scale.ForcePaint();
    scale.OnScaleTickDrawn = nullptr;
    scale.OnBeforeTickLabel = nullptr;
    d.NumTicks = scale.NumTicks();
    for (int i = 1; i <= scale.NumTicks(); ++i)
        d.Recorded.push_back(scale.TickPos(i));
    return d;
}

TEST(ScalePainting, FiresTheEventsOfTheTickListInItsOrder) {
    struct TPaintCase {
        const char* Why;
        TSettings Settings;
    };
    const TPaintCase cases[] = {
        {"numeric, horizontal: labels before their tick events", TSettings(sctXB, 0, 100, 3)},
        {"numeric, vertical: tick events before their labels", TSettings(sctYR, 0, 100, 3)},
        {"numeric, top scale, user texts", TSettings(sctXT, 0, 100, 3).Labels(ftUserText, "a|b")},
        {"decades, dense", TSettings(sctYL, 1, 1000, 4).Log()},
        {"decades, falling", TSettings(sctXB, 1000, 1, 3).Log()},
        {"time of day", TSettings(sctXB, 0, 3600, 3).Labels(ftTime)},
        {"date-time hours with date lines", TSettings(sctYL, 0, 1, 3).Labels(ftDateTime)},
        {"date-time years", TSettings(sctXT, 33000, 44000, 3).Labels(ftDateTime)},
    };
    for (const TPaintCase& c : cases) {
        SCOPED_TRACE(c.Why);
        auto scale = Scale(c.Settings);
        const TScaleTicks ticks = scale->Ticks();
        ASSERT_FALSE(ticks.Ticks.empty());
        const bool vertical = c.Settings.Type == sctYL || c.Settings.Type == sctYR;
        // The events each tick of the list stands for, in order.
        QString order;
        std::vector<TDrawing::TLabel> labels;
        std::vector<int> pixels;
        for (const TScaleTick& t : ticks.Ticks) {
            const bool tickFirst = t.Order == TTickEventOrder::TickFirst;
            if (tickFirst)
                order += u'T';
            for (const auto& text : {t.Label, t.DateLine})
                if (text) {
                    order += u'L';
                    labels.push_back({t.Value, *text});
                }
            if (!tickFirst)
                order += u'T';
            pixels.push_back(t.Pixel);
        }
        const TDrawing d = Draw(*scale);
        EXPECT_EQ(d.Order, order);
        ASSERT_EQ(d.Labels.size(), labels.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(d.Labels[i].Value, labels[i].Value) << "label " << i;
            EXPECT_EQ(d.Labels[i].Text, labels[i].Text) << "label " << i;
        }
        // The tick event's point: along the axis the list's pixel, across it the base line.
        ASSERT_EQ(d.Points.size(), pixels.size());
        const auto [baseX, baseY] = d.Points.front();
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const auto [x, y] = d.Points[i];
            EXPECT_EQ(vertical ? y : x, pixels[i]) << "tick " << i;
            EXPECT_EQ(vertical ? x : y, vertical ? baseX : baseY) << "tick " << i;
        }
        EXPECT_EQ(d.Recorded, Recorded(ticks));
    }
}

TEST(ScaleNumericWalk, BeyondTheRecordLimitTicksAreDrawnNotRecorded) {
    auto s = Scale(sctYL, 0, 300, 0);
    s->SetShortTicks(false);
    const TDrawing d = Draw(*s);
    EXPECT_EQ(d.Drawn.size(), 301u);
    EXPECT_EQ(d.NumTicks, 250);
    EXPECT_EQ(s->TickPos(250), 249);
    EXPECT_EQ(s->TickPos(0), 0);
    EXPECT_EQ(s->TickPos(251), 0);
}

TEST(ScaleNumericWalk, RangesWithoutNumbersOrOfHugeSpanEnd) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TRangeCase {
        double Lo, Hi;
        int MinTicks;
        const char* Why;
    };
    const TRangeCase cases[] = {
        {nan, 1.0, 3, "an end that is no number"},
        {0.0, inf, 3, "an infinite end"},
        {-1e308, 1e308, 3, "a span beyond the largest double"},
        {0.0, 1e300, 0, "unit steps over a huge rising range"},
        {1e300, 0.0, 0, "unit steps over a huge falling range"},
        {-inf, inf, 0, "unit steps over both infinities"},
    };
    for (const TRangeCase& c : cases) {
        for (TFigType label : {ftNum, ftTime}) {
            SCOPED_TRACE(c.Why);
            SCOPED_TRACE(label == ftNum ? "numbers" : "times");
            auto s = Scale(sctXB, c.Lo, c.Hi, c.MinTicks);
            s->SetLabelType(label);
            const TDrawing d = Draw(*s);
            EXPECT_LE(d.NumTicks, 250);
            EXPECT_LE(d.Drawn.size(), 20000u);
        }
    }
}

TEST(ScaleDecadeWalk, ANonPositiveLogarithmicRangeDrawsNoTicks) {
    auto s = std::make_unique<TScale>();
    s->BeginLoading();
    s->SetLogarithmic(true);
    s->SetRange(-10, 100);
    s->Loaded();
    ASSERT_TRUE(s->Logarithmic());
    bool after = false;
    s->OnAfterScaleRendered = [&](TObject*, TCanvas*) { after = true; };
    const TDrawing d = Draw(*s);
    EXPECT_TRUE(after);
    EXPECT_TRUE(d.Drawn.empty());
    EXPECT_EQ(d.NumTicks, 0);
    EXPECT_TRUE(s->Ticks().Ticks.empty());
}

TEST(ScaleEvents, OrderOfTheTickEvents) {
    enum TPart { Whole, Start, End };
    struct TOrderCase {
        const char* Why;
        TSettings Settings;
        TPart Part; // of the drawing's event order that is checked
        const char* Expected;
    };
    const TOrderCase cases[] = {
        {"vertical numeric: the tick, then its label", TSettings(sctYL, 0, 100, 3).NoShortTicks(),
         Whole, "TLTLTLTLTLTL"},
        {"horizontal numeric: the label, then its tick", TSettings(sctXB, 0, 100, 3).NoShortTicks(),
         Whole, "LTLTLTLTLTLT"},
        {"decades: the tick before its label", TSettings(sctXB, 1, 1000, 4).Log(), Start,
         "TLTLTTTL"},
        {"time: the label first, then its tick event", TSettings(sctXB, 0, 3600, 3).Labels(ftTime),
         End, "TLT"},
    };
    for (const TOrderCase& c : cases) {
        SCOPED_TRACE(c.Why);
        const QString order = Draw(*Scale(c.Settings)).Order;
        const qsizetype n = qsizetype(std::strlen(c.Expected));
        const QString part = c.Part == Whole   ? order
                             : c.Part == Start ? order.left(n)
                                               : order.right(n);
        EXPECT_EQ(part, c.Expected);
    }

    auto horizontal = Scale(sctXB, 0, 100, 3);
    horizontal->SetShortTicks(false);
    QString order;
    horizontal->OnBeforeScaleRendered = [&](TObject*, TCanvas*) { order += u'B'; };
    horizontal->OnScaleTickDrawn = [&](TObject*, TCanvas*, TScaleType, double, int, int) {
        order += u'T';
    };
    horizontal->OnAfterScaleRendered = [&](TObject*, TCanvas*) { order += u'A'; };
    horizontal->ForcePaint();
    EXPECT_EQ(order, "BTTTTTTA");
}

} // namespace
