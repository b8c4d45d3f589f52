#pragma once
// What the noise-measurement chart shows of the Sun-noise records: the five plot kinds with
// their layers, colours and texts, the points a kind draws, their extremes, and the readout of
// the record under the mouse. Records are numbered 1..N; the arrays hold entries 0..N + 1
// (entry 0 unused, entry N + 1 empty), as the Sun-noise window loads them.

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

enum TNoisePlotKind { npSunFlux, npExpected, npMeasured, npDelta, npExpectedVsMeasured };
inline constexpr int NoisePlotKindCount = 5;

// A kind's fixed settings. Colours are $BBGGRR. A null caption leaves the axis caption as it is.
struct TNoisePlotStyle {
    int Layer;               // chart layer 1..5
    std::uint32_t DataColor; // of its (measured) line; the expected line is fuchsia
    const char* YCaption;    // vertical axis
    const char* XCaption;    // horizontal axis
    const char* Title;       // Edit2
    const char* UnitLabel;   // Label6
    const char* Row1Label;   // Label13 / Label15
    const char* Row1Unit;
    const char* Row2Label; // Label14 / Label16, null when the kind has one readout row
    const char* Row2Unit;
};
const TNoisePlotStyle& NoisePlotStyle(TNoisePlotKind kind);

inline constexpr std::uint32_t NoiseMeasuredColor = 255;      // red
inline constexpr std::uint32_t NoiseExpectedColor = 16711935; // fuchsia
inline constexpr std::uint32_t NoiseSunFluxColor = 0;         // black
// The mark drawn at every record.
inline constexpr std::uint8_t NoiseMarkShape = 10;

// The record arrays of the Sun-noise window, entries 0..RecordCount (RecordCount = N + 1).
struct TNoiseRecordView {
    std::span<const float> Frequency, Gain, Tsys, SunFluxK, Expected, Measured, Delta;
    std::span<const QString> Date, Comment;
    int RecordCount = 1;
    int Records() const { return RecordCount - 1; }
};

// The values v_1..v_N a single kind draws (entry i - 1 is record i); for expected versus
// measured, the measured ones. Only records that exist in every array are taken.
std::vector<double> NoisePlotValues(const TNoiseRecordView& records, TNoisePlotKind kind);

// The smallest and largest of the values and of from, as the chart's vertical range. The search
// starts from NoiseExtremesStart: the smallest from 10000 (1e9 for the Sun flux), the largest
// from 0.
struct TNoiseExtremes {
    double Low, High;
};
TNoiseExtremes NoisePlotExtremes(std::span<const double> values, TNoiseExtremes from);
// The start of a kind's extremes: {Start, 0}.
TNoiseExtremes NoiseExtremesStart(TNoisePlotKind kind);

// The record under a mouse at world x: records 1..N only, the truncated x; none for x below 1,
// at or beyond N + 1, or not a number.
std::optional<int> NoiseRecordAt(double x, int RecordCount);

// The readout of record k (1..N) with the crosshair at y: Edit1 sample, Edit3 date, Edit4 y
// "00.00", Edit5 frequency (the shortest text of the stored single-precision value), Edit6 gain
// and Edit7 Tsys "#0.00", Edit8 comment, Edit9 and Edit10 the kind's values "#0.00" (Edit10
// only for expected versus measured).
struct TNoiseReadout {
    QString Sample, Date, CrossHairValue, Frequency, Gain, Tsys, Comment, Row1, Row2;
};
TNoiseReadout NoiseReadoutOf(const TNoiseRecordView& records, int k, double y, TNoisePlotKind kind);
