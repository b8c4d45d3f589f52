#include "Dud_vector.h"

#include "TestSupport.h"
#include "VectorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

namespace {

template <class V> QString MessageOf(V&& f) {
    try {
        f();
    } catch (const EDudVectorError& e) {
        return e.Message();
    }
    return "no exception";
}

// ---------------------------------------------------------------------------
// Extremes, moments and means

TEST(VectorStats, MinMaxGivesTheFirstOccurrences) {
    const With<TVector> v{3, 1, 4, 1, 5};
    double lo = 0, hi = 0;
    int loIx = 0, hiIx = 0;
    v.MinMax(0, 0, lo, hi, loIx, hiIx);
    EXPECT_EQ(std::tie(lo, loIx, hi, hiIx), std::make_tuple(1.0, 2, 5.0, 5));
    v.MinMax(4, 3, lo, hi, loIx, hiIx);
    EXPECT_EQ(std::tie(lo, loIx, hi, hiIx), std::make_tuple(1.0, 4, 4.0, 3));

    std::int32_t ilo = 0, ihi = 0;
    With<TIntVector>{-5, 7, 7}.MinMax(0, 0, ilo, ihi, loIx, hiIx);
    EXPECT_EQ(std::tie(ilo, loIx, ihi, hiIx), std::make_tuple(-5, 1, 7, 2));
    // The extreme values of the type are found too.
    With<TIntVector>{INT_MIN, INT_MIN}.MinMax(0, 0, ilo, ihi, loIx, hiIx);
    EXPECT_EQ(std::tie(ilo, loIx, ihi, hiIx), std::make_tuple(INT_MIN, 1, INT_MIN, 1));
    With<TIntVector>{INT_MAX}.MinMax(0, 0, ilo, ihi);
    EXPECT_EQ(std::tie(ilo, ihi), std::make_tuple(INT_MAX, INT_MAX));
}

TEST(VectorStats, MeanVarGivesVarianceOneBelowThreeValues) {
    const struct {
        std::vector<double> values;
        double mean, variance;
    } cases[] = {{{2, 4}, 3, 1},
                 {{2, 4, 6}, 4, 4},
                 {{7}, 7, 1},
                 {{5, 5, 5}, 5, 0},
                 {{1e9 + 1, 1e9 + 2, 1e9 + 3}, 1e9 + 2, 1}};
    for (const auto& c : cases) {
        TVector v;
        v.Resize(static_cast<int>(c.values.size()));
        v.CopyFromArray(c.values, 1);
        double mean = 0, variance = 0;
        v.MeanVar(0, 0, mean, variance);
        EXPECT_DOUBLE_EQ(mean, c.mean) << c.values.size();
        EXPECT_DOUBLE_EQ(variance, c.variance) << c.values.size();
    }
    double mean = 0, variance = 0;
    With<TIntVector>{100000, 100002, 100004}.MeanVar(0, 0, mean, variance);
    EXPECT_EQ(mean, 100002);
    EXPECT_EQ(variance, 4);
}

TEST(VectorStats, CentringAndStandardisingFireNoEvent) {
    With<TVector> v{1, 2, 3};
    int changes = 0;
    v.OnChange = [&](TObject*) { ++changes; };
    double mean = 0, stddev = 0;
    v.Standardize(mean, stddev);
    EXPECT_EQ(std::tie(mean, stddev), std::make_tuple(2.0, 1.0));
    EXPECT_EQ(Values(v), (std::vector<double>{-1, 0, 1}));

    With<TVector> two{5, 7};
    two.Standardize(mean, stddev);
    EXPECT_EQ(stddev, 1);
    EXPECT_EQ(Values(two), (std::vector<double>{-1, 1}));

    With<TVector> c{1, 2, 6};
    EXPECT_EQ(c.MeanCenter(), 3);
    EXPECT_EQ(Values(c), (std::vector<double>{-2, -1, 3}));

    With<TVector> q{1, 2, 3, 4, 5};
    double median = 0, diff = 0;
    q.QNormalize(25, median, diff);
    EXPECT_EQ(std::tie(median, diff), std::make_tuple(3.0, 1.0));
    EXPECT_EQ(Values(q), (std::vector<double>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(changes, 0);
}

TEST(VectorStats, GeometricAndHarmonicMeans) {
    EXPECT_EQ((With<TVector>{1, 0, 4}.GeometricMean(0, 0)), 0);
    EXPECT_DOUBLE_EQ((With<TVector>{2, 8}.GeometricMean(0, 0)), 4);
    EXPECT_DOUBLE_EQ((With<TVector>{2, 3, 6}.HarmonicMean(0, 0)), 3);
    EXPECT_DOUBLE_EQ((With<TIntVector>{2, 8}.GeometricMean(0, 0)), 4);
    EXPECT_EQ(MessageOf([] {
                  With<TVector>{1, -1}.GeometricMean(0, 0);
              }),
              "Component \"V\": negative argument passed to GeometricMean");
    EXPECT_EQ(MessageOf([] {
                  With<TVector>{1, 0}.HarmonicMean(0, 0);
              }),
              "Component \"V\": negative or zero argument passed to HarmonicMean");
}

TEST(VectorStats, SkewnessAndKurtosis) {
    double s = 0, k = 0;
    With<TVector>{1, 2, 3, 4}.SkewKurt(0, 0, s, k);
    EXPECT_NEAR(s, 0, 1e-15);
    EXPECT_DOUBLE_EQ(k, 10.25 / 4 / (25.0 / 9) - 3);
    With<TVector>{1, 2, 3, 4}.SkewKurtSample(0, 0, s, k);
    EXPECT_NEAR(k, -1.2, 1e-13); // the usual sample excess kurtosis
    With<TVector>{1, 2, 10, 4, 5}.SkewKurtSample(0, 0, s, k);
    EXPECT_NEAR(s, 1.184576828007051, 1e-13); // the usual adjusted sample skewness
    With<TVector>{1, 2, 3}.SkewKurtSample(0, 0, s, k);
    EXPECT_EQ(std::tie(s, k), std::make_tuple(0.0, 0.0));
}

TEST(VectorStats, ModeQuartilesAndPercentiles) {
    EXPECT_EQ((With<TVector>{3, 1, 3, 2, 2}.Mode(0, 0)), 2);
    EXPECT_EQ((With<TVector>{5, 4}.Mode(0, 0)), 4);
    EXPECT_EQ((With<TIntVector>{9, 8, 9}.Mode(0, 0)), 9);

    const struct {
        std::vector<double> values;
        double q1, q2, q3;
    } quartiles[] = {{{1, 2, 3}, 1, 2, 3},
                     {{1, 2}, 1, 1.5, 2},
                     {{7, 6, 5, 4, 3, 2, 1}, 2, 4, 6},
                     {{4}, 4, 4, 4},
                     {{1, 2, 3, 4}, 1.25, 2.5, 3.75}};
    for (const auto& c : quartiles) {
        TVector v;
        v.Resize(static_cast<int>(c.values.size()));
        v.CopyFromArray(c.values, 1);
        double q1 = 0, q2 = 0, q3 = 0;
        EXPECT_TRUE(v.Quartiles(0, 0, q1, q2, q3));
        EXPECT_EQ(std::tie(q1, q2, q3), std::tie(c.q1, c.q2, c.q3)) << c.values.size();
    }
    double q1 = 0, q2 = 0, q3 = 0;
    With<TIntVector>{3, 1, 2}.Quartiles(0, 0, q1, q2, q3);
    EXPECT_EQ(std::tie(q1, q2, q3), std::make_tuple(1.0, 2.0, 3.0));

    const With<TVector> v{50, 10, 40, 20, 30};
    const With<TIntVector> iv{50, 10, 40, 20, 30};
    for (const auto& [prob, want] : std::vector<std::pair<double, double>>{
             {0, 10}, {25, 20}, {60, 34}, {100, 50}, {150, 50}, {-5, 10}}) {
        EXPECT_DOUBLE_EQ(v.Percentile(prob, 0, 0), want) << prob;
        EXPECT_DOUBLE_EQ(iv.Percentile(prob, 0, 0), want) << prob;
    }
    EXPECT_EQ(v.Percentile(50, 2, 2), 10);
}

TEST(VectorStats, PearsonCorrelation) {
    const With<TVector> x{1, 2, 3};
    const With<TVector> up{2, 4, 6};
    const With<TVector> down{3, 2, 1};
    const With<TVector> flat{5, 5, 5};
    const With<TVector> longer{1, 2, 3, 4};
    EXPECT_DOUBLE_EQ(x.PearsonCorrCoeff(&up), 1);
    EXPECT_DOUBLE_EQ(x.PearsonCorrCoeff(&down), -1);
    EXPECT_EQ(x.PearsonCorrCoeff(&flat), 0);
    EXPECT_EQ(x.PearsonCorrCoeff(&longer), 0);
    EXPECT_EQ(x.PearsonCorrCoeff(nullptr), 0);
}

// ---------------------------------------------------------------------------
// Ordering

using Report = std::tuple<int, int, int, int, int>;

TEST(VectorSort, ReportsEveryExchangeWithTheCombGap) {
    With<TVector> v{5, 4, 3, 2, 1};
    std::vector<Report> reports;
    int changes = 0;
    v.OnSortExchange = [&](TObject*, std::uint8_t what, int i, int j, int first, int last) {
        reports.emplace_back(what, i, j, first, last);
    };
    v.OnChange = [&](TObject*) { ++changes; };
    v.SortElems(true, 0, 0);
    EXPECT_EQ(Values(v), (std::vector<double>{1, 2, 3, 4, 5}));
    // Gaps 4 * 10 div 13 = 3, then 2 (nothing to exchange), then 1 twice.
    EXPECT_EQ(reports, (std::vector<Report>{
                           {0, 1, 4, 0, 0}, {0, 2, 5, 0, 0}, {0, 1, 2, 0, 0}, {0, 4, 5, 0, 0}}));
    EXPECT_EQ(changes, 1);
}

TEST(VectorSort, RangesAndDirections) {
    With<TVector> v{9, 8, 7, 6, 5};
    v.SortElems(true, 4, 2);
    EXPECT_EQ(Values(v), (std::vector<double>{9, 6, 7, 8, 5}));
    int changes = 0;
    v.OnChange = [&](TObject*) { ++changes; };
    v.SortElems(true, 3, 3);
    v.SortElems(true, 99, 5);
    EXPECT_EQ(changes, 0);
    With<TVector> d{1, 3, 2};
    d.SortElems(false, 0, 0);
    EXPECT_EQ(Values(d), (std::vector<double>{3, 2, 1}));
    With<TIntVector> iv{2, INT_MIN, INT_MAX, 0};
    iv.SortElems(true, 0, 0);
    EXPECT_EQ(Values(iv), (std::vector<std::int32_t>{INT_MIN, 0, 2, INT_MAX}));

    // Equal keys are never exchanged.
    With<TVector> eq{1, 1, 1};
    int reports = 0;
    eq.OnSortExchange = [&](TObject*, std::uint8_t, int, int, int, int) { ++reports; };
    eq.SortElems(true, 0, 0);
    EXPECT_EQ(reports, 0);
}

TEST(VectorSort, MirrorAndShuffle) {
    With<TVector> v{1, 2, 3, 4};
    v.Mirror();
    EXPECT_EQ(Values(v), (std::vector<double>{4, 3, 2, 1}));
    With<TVector> one{7};
    one.Mirror();
    EXPECT_EQ(one.Elem(1), 7);

    TVector big;
    big.Resize(200);
    for (int i = 1; i <= 200; ++i)
        big.SetVal(i, i);
    int events = 0;
    big.OnChange = [&](TObject*) { ++events; };
    big.OnSortExchange = [&](TObject*, std::uint8_t, int, int, int, int) { ++events; };
    big.ShuffleElems();
    std::vector<double> values = Values(big);
    // 200 random exchanges leave the whole order as it was only with negligible probability
    // (a few given elements may well stay in place).
    EXPECT_FALSE(std::is_sorted(values.begin(), values.end()));
    std::sort(values.begin(), values.end());
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(values[i], i + 1);
    EXPECT_EQ(events, 0);
}

// ---------------------------------------------------------------------------
// Histograms

struct HistogramResult {
    bool ok;
    std::vector<std::int32_t> counts;
    int under, over, maxCnt;
};

template <class V, class B> HistogramResult HistogramOf(const V& v, B first, B last, B width) {
    TIntVector h;
    HistogramResult r{};
    r.ok = v.Histogram(1, v.NrOfElem(), first, last, width, &h, r.under, r.over, r.maxCnt);
    r.counts = Values(h);
    return r;
}

TEST(VectorHistogram, CountsBinsUnderflowAndOverflow) {
    const With<TVector> v{0, 0.5, 1, 9.99, 10, 10.5, 11, -1};
    const HistogramResult r = HistogramOf(v, 0.0, 10.0, 1.0);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.counts, (std::vector<std::int32_t>{2, 1, 0, 0, 0, 0, 0, 0, 0, 1, 2}));
    EXPECT_EQ(std::tie(r.under, r.over, r.maxCnt), std::make_tuple(1, 1, 2));

    EXPECT_FALSE(HistogramOf(v, 0.0, 1000.0, 1.0).ok);
    EXPECT_FALSE(HistogramOf(v, 0.0, 10.0, 0.0).ok);
    EXPECT_FALSE(HistogramOf(v, 0.0, 10.0, -1.0).ok);

    // Three bins cover 0..3, short of LastBin + BinWidth = 3.4: 3.2 overflows.
    const With<TVector> gap{3.2, 2.9, std::nan("")};
    const HistogramResult g = HistogramOf(gap, 0.0, 2.4, 1.0);
    EXPECT_EQ(g.counts, (std::vector<std::int32_t>{0, 0, 1}));
    EXPECT_EQ(std::tie(g.under, g.over), std::make_tuple(0, 1));
}

TEST(VectorHistogram, RefusalLeavesHistoUntouched) {
    const With<TVector> v{1, 2};
    With<TIntVector> h{5, 6, 7};
    int under = -1, over = -1, maxCnt = -1;
    // Refusals leave the histogram and the counters as they were.
    EXPECT_FALSE(v.Histogram(1, 2, 0, 10, 0, &h, under, over, maxCnt));
    EXPECT_FALSE(v.Histogram(1, 2, 0, 1000, 1, &h, under, over, maxCnt));
    EXPECT_EQ(Values(h), (std::vector<std::int32_t>{5, 6, 7}));
    EXPECT_FALSE(v.Histogram(1, 2, 0, 10, 1, nullptr, under, over, maxCnt));
    EXPECT_EQ(std::tie(under, over, maxCnt), std::make_tuple(-1, -1, -1));
    const With<TIntVector> iv{1, 2};
    EXPECT_THROW(iv.Histogram(1, 2, 0, 1000, 1, &h, under, over, maxCnt), EDudVectorError);
    EXPECT_EQ(std::tie(under, over, maxCnt), std::make_tuple(-1, -1, -1));
    EXPECT_EQ(Values(h), (std::vector<std::int32_t>{5, 6, 7}));
    // Indices outside the vector count as zeros.
    EXPECT_TRUE(v.Histogram(0, 3, 0, 2, 1, &h, under, over, maxCnt));
    EXPECT_EQ(Values(h), (std::vector<std::int32_t>{2, 1, 1}));
}

TEST(IntVectorHistogram, IntegerBinsAndTheirLimits) {
    const With<TIntVector> v{0, 2, 3, 8, 9, 11, 12, 13, -1};
    const HistogramResult r = HistogramOf(v, 0, 10, 3);
    EXPECT_EQ(r.counts, (std::vector<std::int32_t>{2, 1, 1, 2}));
    EXPECT_EQ(std::tie(r.under, r.over, r.maxCnt), std::make_tuple(1, 2, 2));

    const HistogramResult w = HistogramOf(v, 0, 3, 0);
    EXPECT_EQ(w.counts, (std::vector<std::int32_t>{1, 0, 1, 1}));

    EXPECT_EQ(MessageOf([&] { HistogramOf(v, 0, 1000, 1); }),
              "Component \"V.Histogram\": invalid number of bins");
    EXPECT_EQ(MessageOf([&] { HistogramOf(v, INT_MIN, INT_MAX, 1); }),
              "Component \"V.Histogram\": invalid number of bins");
}

// ---------------------------------------------------------------------------
// Integration

TEST(VectorIntegrate, RulesAndBounds) {
    const With<TVector> ones{1, 1, 1, 1, 1};
    const With<TVector> ramp{0, 1, 2, 3, 4};
    for (const TIntegMethod m : {imSimple, imTrapezoidal, imSimpson})
        EXPECT_DOUBLE_EQ(ones.Integrate(1, 5, m), 4) << int(m);
    EXPECT_DOUBLE_EQ(ramp.Integrate(1, 5, imTrapezoidal), 8);
    EXPECT_DOUBLE_EQ(ramp.Integrate(1, 5, imSimpson), 8);
    EXPECT_DOUBLE_EQ(ramp.Integrate(1.5, 1.7, imTrapezoidal), 0.12);
    EXPECT_DOUBLE_EQ((With<TVector>{2, 4, 6}.Integrate(1.2, 1.8, imSimple)), 1.8);
    EXPECT_EQ(ramp.Integrate(5, 1, imSimpson), ramp.Integrate(1, 5, imSimpson));
    EXPECT_EQ(ramp.Integrate(-3, 99, imTrapezoidal), ramp.Integrate(1, 5, imTrapezoidal));
    EXPECT_EQ(ramp.Integrate(1, 5, static_cast<TIntegMethod>(7)), 0);

    // Simpson-type rules integrate a cubic exactly over 2 .. 11 sample intervals.
    TVector cubic;
    cubic.Resize(12);
    for (int i = 1; i <= 12; ++i)
        cubic.SetVal(i, std::pow(i - 1.0, 3) - 2 * (i - 1.0));
    for (int last = 3; last <= 12; ++last) {
        const double x = last - 1.0;
        const double exact = std::pow(x, 4) / 4 - x * x;
        EXPECT_NEAR(cubic.Integrate(1, last, imSimpson), exact, 1e-9 * exact) << last;
    }
    // Partial end intervals are trapezoids on interpolated values.
    EXPECT_DOUBLE_EQ(ramp.Integrate(1.5, 4.5, imSimpson), 6);
}

} // namespace
