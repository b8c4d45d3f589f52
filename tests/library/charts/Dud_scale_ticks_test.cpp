// The scale's tick walks (numeric, decade, time): which values get ticks and labels, what is
// recorded for TickPos, the label texts and the order of the tick events.

#include "Dud_scale.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

struct TLabel {
    double Value;
    QString Text;
};

// What one drawing reported: the labels (value and text as composed), the values of every
// drawn tick, and the event order ("T" tick drawn, "L" before label).
struct TDrawing {
    std::vector<TLabel> Labels;
    std::vector<double> Drawn;
    QString Order;
    std::vector<double> Recorded;
    int NumTicks = 0;

    QStringList Texts() const {
        QStringList t;
        for (const auto& l : Labels)
            t << l.Text;
        return t;
    }
    std::vector<double> LabelValues() const {
        std::vector<double> v;
        for (const auto& l : Labels)
            v.push_back(l.Value);
        return v;
    }
};

std::unique_ptr<TScale> Scale(TScaleType type, double lo, double hi, int minTicks) {
    auto scale = std::make_unique<TScale>();
    scale->SetScaleType(type);
    scale->SetRange(lo, hi);
    scale->SetMinTicks(minTicks);
    return scale;
}

TDrawing Draw(TScale& scale) {
    TDrawing d;
    scale.OnScaleTickDrawn = [&](TObject*, TCanvas*, TScaleType, double v, int, int) {
        d.Drawn.push_back(v);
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

std::vector<double> Series(double from, double step, double to) {
    std::vector<double> v;
    for (double x = from; x <= to + step / 1000; x += step)
        v.push_back(x);
    return v;
}

void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9 * (1 + std::fabs(expected[i]))) << "at " << i;
}

TEST(ScaleNumericWalk, LongTicksEveryStepShortTicksEverySubStep) {
    auto vertical = Scale(sctYL, 0, 100, 3);
    const TDrawing v = Draw(*vertical);
    EXPECT_EQ(v.Texts(), QStringList({"0", "20", "40", "60", "80", "100"}));
    // Vertical: short ticks 0, 5 .. 100, then the labelled ticks again.
    std::vector<double> expected = Series(0, 5, 100);
    for (double x : Series(0, 20, 100))
        expected.push_back(x);
    ExpectValues(v.Recorded, expected);
    EXPECT_EQ(v.NumTicks, 27);

    auto horizontal = Scale(sctXB, 0, 100, 3);
    const TDrawing h = Draw(*horizontal);
    ExpectValues(h.Recorded, Series(0, 5, 100));
    EXPECT_EQ(h.NumTicks, 21);
    EXPECT_EQ(h.Drawn.size(), 27u);

    // Without short ticks a horizontal scale records its labelled ticks.
    horizontal->SetShortTicks(false);
    ExpectValues(Draw(*horizontal).Recorded, Series(0, 20, 100));
}

TEST(ScaleNumericWalk, StepsDecimalsAndExponentLabels) {
    auto s = Scale(sctXB, 0, 1.2, 2);
    s->SetDecPlaces(0);
    const TDrawing d = Draw(*s);
    ExpectValues(d.LabelValues(), {0, 0.5, 1.0});
    EXPECT_EQ(d.Texts(), QStringList({"0", "", "1"}));

    s = Scale(sctXB, 0, 1, 2); // raw step exactly 0.5 gives 0.2
    ExpectValues(Draw(*s).LabelValues(), Series(0, 0.2, 1));
    EXPECT_EQ(Draw(*s).Texts().front(), "0.00");

    s = Scale(sctYL, 0, 2000000, 3);
    EXPECT_EQ(Draw(*s).Texts(),
              QStringList({"0.0", " 5.0E+05", " 1.0E+06", " 1.5E+06", " 2.0E+06"}));
}

TEST(ScaleNumericWalk, AZeroReachedByStepsIsExactlyZero) {
    // -0.7 .. 0.7 in steps of 0.1 from a first tick that is not a whole multiple in binary.
    for (const auto& [lo, hi, ticks] :
         {std::tuple{-0.7, 0.7, 10}, std::tuple{-0.3, 0.9, 6}, std::tuple{-2.1, 0.9, 10}}) {
        for (TScaleType type : {sctXB, sctYL}) {
            auto s = Scale(type, lo, hi, ticks);
            const TDrawing d = Draw(*s);
            int zeros = 0;
            for (const auto& l : d.Labels) {
                if (std::fabs(l.Value) >= 1e-9)
                    continue;
                ++zeros;
                EXPECT_EQ(l.Value, 0.0);
                EXPECT_FALSE(std::signbit(l.Value));
                EXPECT_EQ(l.Text, "0.00");
            }
            EXPECT_EQ(zeros, 1) << lo << ".." << hi;
        }
    }
}

TEST(ScaleNumericWalk, UserTextsAndInscription) {
    auto s = Scale(sctXB, 0, 100, 3);
    s->SetScaleInscript(QString::fromUtf8("&°C"));
    EXPECT_EQ(Draw(*s).Texts().at(1), QString::fromUtf8("20°C"));
    s->SetLabelType(ftUserText);
    s->SetUserTickText("lo|mid|hi");
    EXPECT_EQ(Draw(*s).Texts(), QStringList({"lo", "mid", "hi", "hi", "hi", "hi"}));
    s->SetLabelType(ftNoFigs);
    const TDrawing none = Draw(*s);
    EXPECT_TRUE(none.Labels.empty());
    EXPECT_EQ(none.Drawn.size(), 27u);
}

TEST(ScaleNumericWalk, UnitStepsEndOnAFallingRange) {
    // MinTicks 0 gives unit steps; on a falling range they walk down to RangeHigh.
    auto s = Scale(sctYL, 3.5, 0, 0);
    s->SetShortTicks(false);
    const TDrawing d = Draw(*s);
    ExpectValues(d.LabelValues(), {3, 2, 1, 0});

    s = Scale(sctXB, 0, 3, 0);
    s->SetShortTicks(false);
    ExpectValues(Draw(*s).LabelValues(), {0, 1, 2, 3});

    // No whole number inside the range: no labelled tick beyond its end.
    s = Scale(sctXB, 0.5, 0.6, 0);
    const TDrawing inside = Draw(*s);
    EXPECT_TRUE(inside.Labels.empty());
    ExpectValues(inside.Recorded, {0.6});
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
    for (const auto& [lo, hi, ticks] :
         {std::tuple{nan, 1.0, 3}, std::tuple{0.0, inf, 3}, std::tuple{-1e308, 1e308, 3},
          std::tuple{0.0, 1e300, 0}, std::tuple{1e300, 0.0, 0}, std::tuple{-inf, inf, 0}}) {
        for (TFigType label : {ftNum, ftTime}) {
            auto s = Scale(sctXB, lo, hi, ticks);
            s->SetLabelType(label);
            const TDrawing d = Draw(*s);
            EXPECT_LE(d.NumTicks, 250);
            EXPECT_LE(d.Drawn.size(), 20000u) << lo << ".." << hi;
        }
    }
}

TEST(ScaleDecadeWalk, DecadesAndTheirIntermediateTicks) {
    auto s = Scale(sctXB, 1, 1000, 3);
    s->SetLogarithmic(true);
    TDrawing d = Draw(*s);
    ExpectValues(d.Recorded, {1, 10, 100, 1000});
    EXPECT_EQ(d.Texts(), QStringList({"1", "10", "100", "1000"}));

    s->SetMinTicks(4); // dense: 4 > 3.5
    d = Draw(*s);
    EXPECT_EQ(d.Texts(),
              QStringList({"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000"}));
    std::vector<double> all;
    for (double decade : {1.0, 10.0, 100.0})
        for (int i = 1; i <= 9; ++i)
            all.push_back(i * decade);
    all.push_back(1000);
    ExpectValues(d.Recorded, all);
    EXPECT_EQ(d.Order.left(8), "TLTLTTTL"); // tick drawn before its label

    s->SetShortTicks(false);
    EXPECT_EQ(Draw(*s).Recorded.size(), 10u);
}

TEST(ScaleDecadeWalk, LabelFormats) {
    auto s = Scale(sctYL, 2, 8, 3);
    s->SetLogarithmic(true);
    // Less than a decade: the numeric walk.
    EXPECT_EQ(Draw(*s).Texts(), QStringList({"2.0", "3.0", "4.0", "5.0", "6.0", "7.0", "8.0"}));

    s = Scale(sctYL, 0.01, 10, 3);
    s->SetLogarithmic(true);
    EXPECT_EQ(Draw(*s).Texts(), QStringList({"0.01", "0.1", "1", "10"}));

    s = Scale(sctXB, 1, 1e6, 3);
    s->SetLogarithmic(true);
    s->SetDecPlaces(-3);
    EXPECT_EQ(Draw(*s).Texts(), QStringList({"0", "1", "2", "3", "4", "5", "6"}));

    s = Scale(sctXB, 0.01, 1, 3);
    s->SetLogarithmic(true);
    s->SetDecPlaces(-3);
    s->SetMinTicks(10);
    const QStringList dense = Draw(*s).Texts();
    EXPECT_EQ(dense.first(), "-2");
    EXPECT_EQ(dense.at(1), ""); // 0.02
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
}

TEST(ScaleTimeWalk, TimeOfDayLabels) {
    auto s = Scale(sctXB, 0, 3600, 3);
    s->SetLabelType(ftTime);
    TDrawing d = Draw(*s);
    EXPECT_EQ(d.Texts(), QStringList({" 00:00:00", " 00:20:00", " 00:40:00", " 01:00:00"}));
    ExpectValues(d.Recorded, Series(0, 200, 3600));
    EXPECT_EQ(d.Order.right(3), "TLT"); // label first, then its tick event

    s->SetScaleType(sctYL);
    d = Draw(*s);
    EXPECT_EQ(d.NumTicks, 19 + 4);

    s = Scale(sctXB, 0, 1, 3);
    s->SetLabelType(ftTime);
    d = Draw(*s);
    ASSERT_GE(d.Labels.size(), 2u);
    EXPECT_EQ(d.Texts().at(1), " 00:00:00.200");
    EXPECT_EQ(d.Texts().last(), " 00:00:01.000");
}

TEST(ScaleTimeWalk, DeclinesWhenNoStepFits) {
    auto s = Scale(sctXB, 0, 2 * 86400, 2);
    s->SetLabelType(ftTime);
    const QStringList texts = Draw(*s).Texts();
    // Zero on a span above 100000 reads "0.0" whatever the decimals.
    EXPECT_EQ(texts, QStringList({"0.0", "50000.0000", "100000.0000", "150000.0000"}));

    // No tick count: the time walk declines instead of dividing by zero.
    s = Scale(sctXB, 0, 5, 0);
    s->SetLabelType(ftTime);
    s->SetShortTicks(false);
    EXPECT_EQ(Draw(*s).Texts(),
              QStringList({"0.0000", "1.0000", "2.0000", "3.0000", "4.0000", "5.0000"}));
}

TEST(ScaleEvents, OrderOfTheTickEvents) {
    auto vertical = Scale(sctYL, 0, 100, 3);
    vertical->SetShortTicks(false);
    EXPECT_EQ(Draw(*vertical).Order, "TLTLTLTLTLTL");
    auto horizontal = Scale(sctXB, 0, 100, 3);
    horizontal->SetShortTicks(false);
    EXPECT_EQ(Draw(*horizontal).Order, "LTLTLTLTLTLT");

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
