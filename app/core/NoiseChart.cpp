// What the noise-measurement chart shows of the Sun-noise records.

#include "NoiseChart.h"

#include "RtlNumText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const TNoisePlotStyle Styles[NoisePlotKindCount] = {
    {1, NoiseSunFluxColor, "kJy", nullptr, " Sun Flow ", " kJy ", "Sun Flow", "kJy ", nullptr,
     nullptr},
    {2, NoiseMeasuredColor, "dB", "Measure #", " Sun Noise expected ", " dB ", "Sun Noise expected",
     "dB ", nullptr, nullptr},
    {3, NoiseMeasuredColor, "dB", "Measure #", " Sun Noise measured ", " dB ", "Sun Noise measured",
     "dB ", nullptr, nullptr},
    {4, NoiseMeasuredColor, "dB", "Measure #", " Delta ", " dB ", "Delta", "dB ", nullptr, nullptr},
    {5, NoiseMeasuredColor, nullptr, nullptr, " Sun noise expected vs. measured ", " dB ",
     "Sun Noise expected", "dB ", "Sun Noise measured", "dB "},
};

std::span<const float> ValuesOf(const TNoiseRecordView& records, TNoisePlotKind kind) {
    switch (kind) {
    case npSunFlux:
        return records.SunFluxK;
    case npExpected:
        return records.Expected;
    case npDelta:
        return records.Delta;
    case npMeasured:
    case npExpectedVsMeasured:
        break;
    }
    return records.Measured;
}

// Record k's entry of an array, 0 where the array is shorter.
template <class T> T EntryOf(std::span<const T> values, int k) {
    return k >= 0 && static_cast<std::size_t>(k) < values.size() ? values[k] : T{};
}

QString Decimals(double value) {
    return FormatFloat("#0.00", value);
}

// The shortest text of a single-precision value (1420.4f reads "1420.4", not the digits of its
// double widening).
QString ShortestText(float value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return FloatToStr(StrToFloat(QString::fromLatin1(digits, int(end - digits))));
}

} // namespace

const TNoisePlotStyle& NoisePlotStyle(TNoisePlotKind kind) {
    return Styles[kind];
}

std::vector<double> NoisePlotValues(const TNoiseRecordView& records, TNoisePlotKind kind) {
    const std::span<const float> values = ValuesOf(records, kind);
    const int n = std::clamp(records.Records(), 0, std::max(0, int(values.size()) - 1));
    std::vector<double> points(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i)
        points[i - 1] = values[i];
    return points;
}

TNoiseExtremes NoiseExtremesStart(TNoisePlotKind kind) {
    return {kind == npSunFlux ? 1000000000.0 : 10000.0, 0};
}

TNoiseExtremes NoisePlotExtremes(std::span<const double> values, TNoiseExtremes from) {
    for (double v : values) {
        from.Low = std::min(from.Low, v);
        from.High = std::max(from.High, v);
    }
    return from;
}

std::optional<int> NoiseRecordAt(double x, int RecordCount) {
    // x >= 1 and x < N + 1 = RecordCount: the empty entry after the last record never answers.
    if (!(x >= 1) || !(x < RecordCount))
        return std::nullopt;
    return static_cast<int>(std::trunc(x));
}

TNoiseReadout NoiseReadoutOf(const TNoiseRecordView& records, int k, double y,
                             TNoisePlotKind kind) {
    TNoiseReadout readout;
    readout.Sample = QString::number(k);
    readout.Date = EntryOf(records.Date, k);
    readout.CrossHairValue = FormatFloat("00.00", y);
    readout.Frequency = ShortestText(EntryOf(records.Frequency, k));
    readout.Gain = Decimals(EntryOf(records.Gain, k));
    readout.Tsys = Decimals(EntryOf(records.Tsys, k));
    readout.Comment = EntryOf(records.Comment, k);
    if (kind == npExpectedVsMeasured) {
        readout.Row1 = Decimals(EntryOf(records.Expected, k));
        readout.Row2 = Decimals(EntryOf(records.Measured, k));
    } else {
        readout.Row1 = Decimals(EntryOf(ValuesOf(records, kind), k));
    }
    return readout;
}
