#include "NoiseChart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Three records as the Sun-noise window loads them: entry 0 unused, entry 4 the empty one.
struct TThreeRecords {
    std::vector<float> Frequency{0, 1296, 1420.4f, 1296, 0};
    std::vector<float> Gain{0, 30.5f, 31, 29.25f, 0};
    std::vector<float> Tsys{0, 150, 148.125f, 151, 0};
    std::vector<float> SunFluxK{0, 1500, 2000, 2500, 0};
    std::vector<float> Expected{0, 12.4f, 12.6f, 12.5f, 0};
    std::vector<float> Measured{0, 10.5f, -1.25f, 11, 0};
    std::vector<float> Delta{0, 1.9f, 13.85f, 1.5f, 0};
    std::vector<QString> Date{"", "2025-02-20", "2025-02-21", "2025-02-22", ""};
    std::vector<QString> Comment{"", "clear sky", "rain", "", ""};

    TNoiseRecordView View() const {
        return {Frequency, Gain, Tsys, SunFluxK, Expected, Measured, Delta, Date, Comment, 4};
    }
};

} // namespace

TEST(NoiseChart, RecordUnderTheMouse) {
    struct TCase {
        double X;
        int RecordCount;
        int Record; // 0: none
    };
    const TCase cases[] = {
        {0.5, 4, 0},
        {0.999, 4, 0},
        {1, 4, 1},
        {2.7, 4, 2},
        {3.99, 4, 3},
        // The empty entry after the last record never answers.
        {4, 4, 0},
        {4.5, 4, 0},
        {-2.5, 4, 0},
        {1.5, 1, 0}, // no records at all
        {std::numeric_limits<double>::quiet_NaN(), 4, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.X << ", RecordCount " << c.RecordCount);
        EXPECT_EQ(NoiseRecordAt(c.X, c.RecordCount).value_or(0), c.Record);
    }
}

TEST(NoiseChart, ValuesAndExtremes) {
    const TThreeRecords records;
    const TNoiseRecordView view = records.View();
    EXPECT_EQ(NoisePlotValues(view, npSunFlux), (std::vector<double>{1500, 2000, 2500}));
    EXPECT_EQ(NoisePlotValues(view, npMeasured), (std::vector<double>{10.5, -1.25, 11}));
    EXPECT_EQ(NoisePlotValues(view, npExpectedVsMeasured), NoisePlotValues(view, npMeasured));

    const auto range = [&](TNoisePlotKind kind) {
        const std::vector<double> values = NoisePlotValues(view, kind);
        return NoisePlotExtremes(values, NoiseExtremesStart(kind));
    };
    EXPECT_EQ(range(npSunFlux).Low, 1500);
    EXPECT_EQ(range(npSunFlux).High, 2500);
    EXPECT_EQ(range(npMeasured).Low, -1.25);
    EXPECT_EQ(range(npMeasured).High, 11);
    // Sun flux above the dB kinds' start of 10000 is still found.
    EXPECT_EQ(NoiseExtremesStart(npSunFlux).Low, 1e9);
    EXPECT_EQ(NoiseExtremesStart(npDelta).Low, 1e4);

    // No records: nothing to draw, and the extremes stay at their start (low above high).
    TNoiseRecordView empty = view;
    empty.RecordCount = 1;
    EXPECT_TRUE(NoisePlotValues(empty, npExpected).empty());
    const TNoiseExtremes none = NoisePlotExtremes({}, NoiseExtremesStart(npExpected));
    EXPECT_GT(none.Low, none.High);
    // A record count beyond the arrays reads only what the arrays hold.
    TNoiseRecordView overlong = view;
    overlong.RecordCount = 40;
    EXPECT_EQ(NoisePlotValues(overlong, npDelta).size(), 4u);
}

TEST(NoiseChart, ReadoutTexts) {
    const TThreeRecords records;
    const TNoiseReadout measured = NoiseReadoutOf(records.View(), 2, 12.3456, npMeasured);
    EXPECT_EQ(measured.Sample, "2");
    EXPECT_EQ(measured.Date, "2025-02-21");
    EXPECT_EQ(measured.CrossHairValue, "12.35");
    EXPECT_EQ(measured.Frequency, "1420.4");
    EXPECT_EQ(measured.Gain, "31.00");
    EXPECT_EQ(measured.Tsys, "148.13");
    EXPECT_EQ(measured.Comment, "rain");
    EXPECT_EQ(measured.Row1, "-1.25");
    EXPECT_EQ(measured.Row2, "");

    const TNoiseReadout first = NoiseReadoutOf(records.View(), 1, 0.5, npExpectedVsMeasured);
    EXPECT_EQ(first.CrossHairValue, "00.50");
    EXPECT_EQ(first.Frequency, "1296");
    EXPECT_EQ(first.Row1, "12.40");
    EXPECT_EQ(first.Row2, "10.50");
    EXPECT_EQ(NoiseReadoutOf(records.View(), 3, 0, npSunFlux).Row1, "2500.00");
    EXPECT_EQ(NoiseReadoutOf(records.View(), 3, 0, npDelta).Row1, "1.50");
}
