// The date-time walk: which walk a range gets, its ticks and labels, date lines, the two
// messages and their placement, and the date and time label texts.

#include "Dud_scale.h"

#include "GraphicsBitmap.h"
#include "RtlDateTime.h"
#include "ScaleTestPictures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace scaletest;

// The scale's initial format: hh:nn, dates dd-mmm-yyyy, a date line per day.
TDTLabel DefaultFormat() {
    TDTLabel f;
    f.SetTimeFormat(tfHHMMSS);
    f.SetDateSeparator(u'-');
    f.SetTimeSeparator(u':');
    f.SetYearLength(ylYYYY);
    f.SetMonthName(true);
    f.SetDateForTime(dtOnePerDay);
    f.SetDAteOrder(doDDMMYY);
    return f;
}

TDateTimeTicks Walk(double lo, double hi, int minTicks, bool vertical = true,
                    bool shortTicks = true, const TDTLabel& format = DefaultFormat()) {
    return DateTimeTicks(lo, hi, minTicks, vertical, shortTicks, format);
}

std::vector<double> Values(const TDateTimeTicks& w, bool labelled) {
    std::vector<double> v;
    for (const auto& t : w.Ticks)
        if (t.Labelled == labelled)
            v.push_back(t.Value);
    return v;
}

QStringList Labels(const TDateTimeTicks& w) {
    QStringList l;
    for (const auto& t : w.Ticks)
        if (t.Labelled)
            l << t.Label;
    return l;
}

QStringList DateLines(const TDateTimeTicks& w) {
    QStringList l;
    for (const auto& t : w.Ticks)
        if (t.WithDate)
            l << t.DateLabel;
    return l;
}

void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9 * (1 + std::fabs(expected[i]))) << "at " << i;
}

std::vector<double> Series(double from, double step, int count) {
    std::vector<double> v;
    for (int i = 0; i < count; ++i)
        v.push_back(from + i * step);
    return v;
}

constexpr double Second = 1.0 / 86400;
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// ---------------------------------------------------------------------------
// Texts

TEST(DateTimeTexts, NegativeValuesAreReadAsAContinuousCount) {
    const QString fmt = QStringLiteral("yyyy-mm-dd hh:nn");
    // -0.75 is 29 December 1899, 06:00: the date-time -1.25.
    EXPECT_EQ(DateTimeLabelStr(fmt, -0.75), FormatDateTime(fmt, -1.25));
    EXPECT_EQ(DateTimeLabelStr(fmt, -0.75), "1899-12-29 06:00");
    EXPECT_EQ(DateTimeLabelStr(fmt, -2), "1899-12-28 00:00");
    EXPECT_EQ(DateTimeLabelStr(fmt, 1e-9), "1899-12-30 00:00");
    EXPECT_EQ(DateTimeLabelStr(fmt, 45000.5), FormatDateTime(fmt, 45000.5));
    // A hair below a negative midnight (a sum of hour steps) is that midnight, not a day early.
    EXPECT_EQ(DateTimeLabelStr(fmt, -1 - 1e-12), "1899-12-29 00:00");
    double sum = -2;
    for (int i = 0; i < 24; ++i)
        sum += 1.0 / 24;
    EXPECT_EQ(DateTimeLabelStr(fmt, sum), "1899-12-29 00:00");
}

TEST(DateTimeTexts, DateLabelTemplates) {
    const double march12 = EncodeDate(2024, 3, 12);
    struct TCase {
        bool MonthName;
        TYearLength Year;
        TDateOrder Order;
        QChar Sep;
        const char* Expected;
    };
    // 'd', 'm' and 'h' are format codes: quoted separators stand as they are.
    const TCase cases[] = {
        {true, ylNone, doMMDDYY, u'-', "Mar-12"},
        {true, ylNone, doYYMMDD, u'-', "Mar-12"},
        {true, ylNone, doDDMMYY, u'-', "12-Mar"},
        {false, ylNone, doDDMMYY, u'd', "12d03"},
        {true, ylYY, doMMDDYY, u'/', "Mar/12/24"},
        {false, ylYYYY, doDDMMYY, u'.', "12.03.2024"},
        {false, ylYYYY, doYYMMDD, u'm', "2024m03m12"},
        {true, ylYYYY, doMMDDYY, u'h', "Marh12h2024"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Expected);
        EXPECT_EQ(DateLabelStr(c.MonthName, c.Year, c.Order, c.Sep, march12), c.Expected);
    }
}

// ---------------------------------------------------------------------------
// The walks

TEST(DateTimeWalk, OneDayInHoursWithDateLines) {
    const TDateTimeTicks w = Walk(0, 1, 3);
    ASSERT_TRUE(w.Message.isEmpty());
    EXPECT_EQ(Labels(w), QStringList({"00:00", "08:00", "16:00", "00:00"}));
    ExpectValues(Values(w, true), {0, 8.0 / 24, 16.0 / 24, 1});
    // Short ticks every 2 hours between them.
    ExpectValues(Values(w, false), {2.0 / 24, 4.0 / 24, 6.0 / 24, 10.0 / 24, 12.0 / 24, 14.0 / 24,
                                    18.0 / 24, 20.0 / 24, 22.0 / 24});
    // One per day: the first label and the next midnight.
    EXPECT_EQ(DateLines(w), QStringList({"30-Dec-1899", "31-Dec-1899"}));

    struct TCase {
        TDateForTime Rule;
        int Lines;
    };
    for (const TCase& c :
         {TCase{dtNone, 0}, TCase{dtOnePerChart, 1}, TCase{dtOnePerDay, 2}, TCase{dtAllTicks, 4}}) {
        TDTLabel f = DefaultFormat();
        f.SetDateForTime(c.Rule);
        EXPECT_EQ(DateLines(Walk(0, 1, 3, /*vertical=*/true, /*shortTicks=*/true, f)).size(),
                  c.Lines)
            << int(c.Rule);
    }
}

TEST(DateTimeWalk, ChoiceOfWalkByTickInterval) {
    // One second: vertical scales go down to hundredths (main 0.2 s, short 0.1 s) ...
    const double t0 = 45000;
    const TDateTimeTicks v = Walk(t0, t0 + Second, 3);
    ASSERT_TRUE(v.Message.isEmpty());
    ExpectValues(Values(v, true), Series(t0, 0.2 * Second, 6));
    EXPECT_EQ(Values(v, false).size(), 5u);
    EXPECT_EQ(Labels(v)[1], DateTimeLabelStr("hh\":\"nn\":\"ss.zz", t0 + 0.2 * Second));
    // ... horizontal ones stop at seconds.
    EXPECT_EQ(Walk(t0, t0 + Second, 3, /*vertical=*/false).Message,
              QStringList({"DateTime range is below 1 second"}));
    EXPECT_TRUE(Walk(t0, t0 + Second, 3, /*vertical=*/false).Ticks.empty());
    EXPECT_EQ(Walk(t0, t0 + 0.02 * Second, 3).Message,
              QStringList({"DateTime", "range is", "below 1", "second"}));

    struct TCase {
        double Span;
        const char* FirstLabel;
        double Step; // between labelled ticks, days
        const char* Why;
    };
    const double jan2000 = EncodeDate(2000, 1, 1);
    const TCase cases[] = {
        {60 * Second, "00:00:00", 20 * Second, "seconds"},
        {3.0 / 24, "00:00", 30.0 / 1440, "minutes: one hour is not above 0.041667 days"},
        {3, "00:00", 0.5, "hours: one day is not above 1"},
        {90, "01-Jan-2000", 28, "days: 90 / 3 = 30 is not above 30"},
        {400, "Jan-2000", 0, "months"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        const TDateTimeTicks w = Walk(jan2000, jan2000 + c.Span, 3);
        ASSERT_FALSE(w.Ticks.empty());
        EXPECT_EQ(Labels(w).front(), c.FirstLabel);
        const std::vector<double> labelled = Values(w, true);
        if (c.Step > 0) {
            EXPECT_NEAR(labelled[1] - labelled[0], c.Step, 1e-9);
        }
    }
}

TEST(DateTimeWalk, TimeLabelFormats) {
    // First two labels from 13:00 of a day, without short ticks.
    const double t0 = 45000 + 13.0 / 24;
    struct TCase {
        double Span;
        TTimeFormat Format;
        const char* First;
        const char* Second;
    };
    const TCase cases[] = {
        {1, tfHHMMSS, "16.00", "00.00"},
        {1, tfHHhMM, "16h", "0h"},
        {1, tfAMPM, "4pm", "12am"},
        {3.0 / 24, tfHHMMSS, "13.00", "13.30"},
        {3.0 / 24, tfHHhMM, "13h00", "13h30"},
        {3.0 / 24, tfAMPM, "1.00pm", "1.30pm"},
        {60 * Second, tfHHMMSS, "13.00.00", "13.00.20"},
        {60 * Second, tfHHhMM, "13h00.00", "13h00.20"},
        {60 * Second, tfAMPM, "1.00.00pm", "1.00.20pm"},
        {Second, tfHHMMSS, "13.00.00.0", "13.00.00.200"},
        {Second, tfAMPM, "1.00.00.0pm", "1.00.00.200pm"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.First);
        TDTLabel f = DefaultFormat();
        f.SetTimeFormat(c.Format);
        f.SetTimeSeparator(u'.'); // quoted: not the hundredths' own '.'
        const QStringList labels =
            Labels(Walk(t0, t0 + c.Span, 3, /*vertical=*/true, /*shortTicks=*/false, f));
        ASSERT_GE(labels.size(), 2);
        EXPECT_EQ(labels[0], c.First);
        EXPECT_EQ(labels[1], c.Second);
    }
}

TEST(DateTimeWalk, DayWalkLabelsEveryMainStepAndShortTicksEveryWeek) {
    const double jan2000 = EncodeDate(2000, 1, 1);
    const TDateTimeTicks w = Walk(jan2000, jan2000 + 90, 3);
    ExpectValues(Values(w, true), Series(jan2000, 28, 4));
    EXPECT_EQ(Labels(w), QStringList({"01-Jan-2000", "29-Jan-2000", "26-Feb-2000", "25-Mar-2000"}));
    EXPECT_EQ(Values(w, false).size(), 9u);
    // The template keeps both separators without a year.
    TDTLabel f = DefaultFormat();
    f.SetDAteOrder(doYYMMDD);
    f.SetYearLength(ylNone);
    const double mar10 = EncodeDate(2012, 3, 10);
    EXPECT_EQ(
        Labels(Walk(mar10, mar10 + 10, 3, /*vertical=*/false, /*shortTicks=*/true, f)).front(),
        "-Mar-10");
}

TEST(DateTimeWalk, MonthWalk) {
    const double jan2000 = EncodeDate(2000, 1, 1);
    const double jan2001 = EncodeDate(2001, 1, 1);
    // A year with MinTicks 3: M = 4 months, short ticks monthly.
    const TDateTimeTicks w = Walk(jan2000, jan2001, 3);
    EXPECT_EQ(Labels(w), QStringList({"Jan-2000", "May-2000", "Sep-2000", "Jan-2001"}));
    EXPECT_EQ(Values(w, false).size(), 9u);
    // Without short ticks the first month of a step that the range starts on is labelled too.
    EXPECT_EQ(Labels(Walk(jan2000, jan2001, 3, /*vertical=*/true, /*shortTicks=*/false)),
              Labels(w));
    const double feb2000 = EncodeDate(2000, 2, 1);
    // (11 months: M = 3)
    EXPECT_EQ(Labels(Walk(feb2000, jan2001, 3, /*vertical=*/true, /*shortTicks=*/false)).front(),
              "Apr-2000");
    TDTLabel f = DefaultFormat();
    f.SetYearLength(ylNone);
    EXPECT_EQ(Labels(Walk(jan2000, jan2001, 3, /*vertical=*/true, /*shortTicks=*/true, f)).front(),
              "Jan-");
}

TEST(DateTimeWalk, YearWalk) {
    const double lo = EncodeDate(2000, 1, 1);
    const double hi = EncodeDate(2030, 1, 1);
    const TDateTimeTicks w = Walk(lo, hi, 3);
    EXPECT_EQ(Labels(w), QStringList({"2000", "2010", "2020", "2030"}));
    ExpectValues(Values(w, false),
                 {EncodeDate(2005, 1, 1), EncodeDate(2015, 1, 1), EncodeDate(2025, 1, 1)});
    // A range starting after 1 January begins with the next step (short 2005, long 2010).
    const TDateTimeTicks later = Walk(lo + 1, EncodeDate(2031, 1, 1), 3);
    EXPECT_EQ(later.Ticks.front().Value, EncodeDate(2005, 1, 1));
    EXPECT_EQ(Labels(later).front(), "2010");

    TDTLabel f = DefaultFormat();
    f.SetYearLength(ylNone);
    const TDateTimeTicks none = Walk(lo, hi, 3, /*vertical=*/true, /*shortTicks=*/true, f);
    EXPECT_EQ(Values(none, true).size(), 4u);
    EXPECT_EQ(Labels(none), QStringList({"", "", "", ""}));
    // Leading zeros go: year 50 reads '50'; two digits stay two digits.
    EXPECT_EQ(Labels(Walk(EncodeDate(50, 1, 1), EncodeDate(60, 1, 1), 3)).front(), "50");
    f.SetYearLength(ylYY);
    EXPECT_EQ(Labels(Walk(lo, hi, 3, /*vertical=*/true, /*shortTicks=*/true, f)),
              QStringList({"00", "10", "20", "30"}));
}

TEST(DateTimeWalk, AWalkReachingTheEndOfTheCalendarEndsThere) {
    const double dec9999 = EncodeDate(9999, 12, 31);
    const TDateTimeTicks w = Walk(EncodeDate(9000, 1, 1), 3000000, 4);
    ASSERT_FALSE(w.Ticks.empty());
    EXPECT_EQ(w.Ticks.back().Value, dec9999);
    EXPECT_LT(w.Ticks.size(), 100u);
    // A range wholly beyond it has no calendar ticks.
    EXPECT_TRUE(Walk(2990000, 3000000, 3).Ticks.empty());
    EXPECT_TRUE(Walk(2999000, 2999500, 3).Ticks.empty());
}

TEST(DateTimeWalk, NegativeRanges) {
    // Hours over 29 December 1899 from its midnight, with and without short ticks.
    for (bool shortTicks : {true, false}) {
        SCOPED_TRACE(shortTicks);
        const TDateTimeTicks w = Walk(-1, 0, 3, /*vertical=*/true, shortTicks);
        ExpectValues(Values(w, true), {-1, -16.0 / 24, -8.0 / 24, 0});
        EXPECT_EQ(Labels(w), QStringList({"00:00", "08:00", "16:00", "00:00"}));
        EXPECT_EQ(DateLines(w), QStringList({"29-Dec-1899", "30-Dec-1899"}));
    }
}

TEST(DateTimeWalk, RefusedRanges) {
    const QStringList invalidV{"invalid", "DateTime", "scale"};
    const QStringList invalidH{"invalid DateTime scale"};
    struct TCase {
        double Lo, Hi;
        const char* Why;
    };
    const TCase cases[] = {
        {10, 5, "reversed"},           {0, 3000001, "beyond day 3000000"},
        {-693594, 0, "before year 1"}, {NaN, 5, "no number"},
        {0, Inf, "infinite"},          {-Inf, Inf, "both infinite"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        EXPECT_EQ(Walk(c.Lo, c.Hi, 3).Message, invalidV);
        EXPECT_EQ(Walk(c.Lo, c.Hi, 3, /*vertical=*/false).Message, invalidH);
        EXPECT_TRUE(Walk(c.Lo, c.Hi, 3).Ticks.empty());
    }
    EXPECT_TRUE(Walk(-693593, 3000000, 3).Message.isEmpty());
    // No tick count: nothing at all, and no division by zero.
    const TDateTimeTicks none = Walk(0, 1, 0);
    EXPECT_TRUE(none.Ticks.empty());
    EXPECT_TRUE(none.Message.isEmpty());
}

// ---------------------------------------------------------------------------
// On the scale

std::unique_ptr<TScale> DateScale(TScaleType type, double lo, double hi) {
    auto scale = std::make_unique<TScale>();
    scale->Font()->SetName(QStringLiteral("DejaVu Sans"));
    scale->Font()->SetHeight(13);
    scale->SetScaleType(type);
    scale->SetColorBackGnd(clWhite);
    scale->SetFrameStyle(fsNone);
    scale->SetLabelType(ftDateTime);
    scale->SetRange(lo, hi);
    return scale;
}

int TextHeight(TScale& scale) {
    TCanvas* cv = scale.Canvas();
    cv->SetFont(*scale.Font());
    return cv->TextHeight(QStringLiteral("T"));
}

TEST(DateTimeScale, TicksAreTheWalkOfTheScaleSettings) {
    // A vertical scale over one day with MinTicks 3 and the initial format.
    auto scale = DateScale(sctYL, 0, 1);
    const TScaleTicks ticks = scale->Ticks();
    const TDateTimeTicks walk = Walk(0, 1, 3);
    EXPECT_TRUE(ticks.Message.isEmpty());
    ASSERT_EQ(ticks.Ticks.size(), walk.Ticks.size());
    for (std::size_t i = 0; i < walk.Ticks.size(); ++i) {
        SCOPED_TRACE(i);
        const TScaleTick& t = ticks.Ticks[i];
        const TDateTimeTick& expected = walk.Ticks[i];
        EXPECT_EQ(t.Value, expected.Value);
        EXPECT_EQ(t.Pixel, scale->ConvertToPixelCoords(expected.Value));
        EXPECT_TRUE(t.Recorded);
        EXPECT_EQ(t.Order, TTickEventOrder::LabelFirst);
        EXPECT_EQ(t.Label, expected.Labelled ? std::optional(expected.Label) : std::nullopt);
        EXPECT_EQ(t.DateLine, expected.WithDate ? std::optional(expected.DateLabel) : std::nullopt);
        EXPECT_GT(t.Length, expected.Labelled ? ticks.Ticks[1].Length : 0); // tick 1 is short
    }
    // A refused range: the walk's message instead of ticks.
    scale->SetRange(5, 2);
    EXPECT_TRUE(scale->Ticks().Ticks.empty());
    EXPECT_EQ(scale->Ticks().Message, QStringList({"invalid", "DateTime", "scale"}));
}

TEST(DateTimeScale, EventsRecordingAndDateLines) {
    auto scale = DateScale(sctYL, 0, 1);
    QString order;
    QStringList labels;
    std::vector<double> labelValues;
    scale->OnScaleTickDrawn = [&](TObject*, TCanvas*, TScaleType, double, int, int) {
        order += u'T';
    };
    scale->OnBeforeTickLabel = [&](TObject*, TScaleType, double v, QString& text) {
        order += u'L';
        labels << text;
        labelValues.push_back(v);
    };
    scale->ForcePaint();
    // Every tick recorded once (4 labelled, 9 short); a labelled tick fires its label, its
    // date line when it has one, and then the tick event.
    EXPECT_EQ(scale->NumTicks(), 13);
    EXPECT_DOUBLE_EQ(scale->TickPos(13), 1);
    EXPECT_EQ(labels,
              QStringList({"00:00", "30-Dec-1899", "08:00", "16:00", "00:00", "31-Dec-1899"}));
    ExpectValues(labelValues, {0, 0, 8.0 / 24, 16.0 / 24, 1, 1});
    EXPECT_TRUE(order.startsWith("LLTTTTLT")) << order.toStdString();
    EXPECT_TRUE(order.endsWith("LLT"));

    // Refusals record nothing.
    scale->SetRangeLow(5);
    scale->SetRangeHigh(2);
    scale->ForcePaint();
    EXPECT_EQ(scale->NumTicks(), 0);
}

// Paints the scale with invisible ticks and base line and returns the ink of its texts; the
// label handler's n-th call (1-based) writes a 40-pixel block, every other label nothing.
QImage TextInk(TScale& scale, int blockCall) {
    scale.SetColorScale(clWhite);
    int calls = 0;
    scale.OnBeforeTickLabel = [&](TObject*, TScaleType, double, QString& text) {
        text = ++calls == blockCall ? Block4 : QString();
    };
    scale.ForcePaint();
    scale.OnBeforeTickLabel = nullptr;
    return scale.Picture().Image();
}

TEST(DateTimeScale, DateLinesLieOneLineBeyondTheTimeLabels) {
    for (TScaleType type : {sctYL, sctYR, sctXT, sctXB}) {
        SCOPED_TRACE(int(type));
        auto scale = DateScale(type, 0, 1);
        scale->SetShortTicks(false);
        const int h = TextHeight(*scale);
        const bool vertical = type == sctYL || type == sctYR;
        // Call 1 is the time label of 0, call 2 its date line.
        const TBox time = Ink(TextInk(*scale, 1), 0, 0, 399, 399);
        const TBox date = Ink(TextInk(*scale, 2), 0, 0, 399, 399);
        ASSERT_FALSE(time.Empty());
        ASSERT_FALSE(date.Empty());
        EXPECT_EQ(date.Left, time.Left);
        EXPECT_EQ(date.Right - date.Left, 39);
        // Vertical: beside the base line (column 20 or 379), tops at y - h div 2 and
        // y - 3 (h div 2) for the row y = 379 of value 0. Horizontal: one text height further
        // from the base line (rows 20 and 379).
        if (type == sctYL) {
            EXPECT_EQ(time.Left, 28);
        } else if (type == sctYR) {
            EXPECT_EQ(time.Right, 379 - 8 - 1);
        } else {
            EXPECT_EQ(time.Left, 2);
        }
        const int shift = vertical ? -2 * (h / 2) : type == sctXT ? h : -h;
        EXPECT_EQ(date.Top - time.Top, shift);
    }
}

TEST(DateTimeScale, MessagesStandAtTheMiddleOfTheRange) {
    struct TCase {
        TScaleType Type;
        double Lo, Hi;
        int Lines;
        const char* Why;
    };
    const TCase cases[] = {
        {sctYL, 5, 2, 3, "reversed"},
        {sctYR, 0, 3000001, 3, "beyond the calendar"},
        {sctYL, 0, 0.02 * Second, 4, "below a hundredth per tick"},
        {sctXB, 45000, 45000 + Second, 1, "below a second per tick"},
        {sctXT, NaN, 5, 1, "no number"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        auto scale = DateScale(c.Type, c.Lo, c.Hi);
        scale->SetRange(c.Lo, c.Hi);
        const int h = TextHeight(*scale);
        const QImage image = TextInk(*scale, 0);
        const TBox ink = Ink(image, 0, 0, 399, 399);
        ASSERT_FALSE(ink.Empty());
        const double mid = (c.Lo + c.Hi) / 2;
        const int centre = std::isfinite(mid) ? scale->ConvertToPixelCoords(mid) : 200;
        if (c.Type == sctYL || c.Type == sctYR) {
            EXPECT_GE(ink.Top, centre - h);
            EXPECT_LE(ink.Bottom, centre + (c.Lines - 1) * h);
            EXPECT_GE(ink.Bottom, centre + (c.Lines - 2) * h);
            if (c.Type == sctYL) {
                EXPECT_NEAR(ink.Left, 20 + 2, 2);
            } else {
                EXPECT_NEAR(ink.Right, 379 - 2 - 1, 2);
            }
        } else {
            const int base = c.Type == sctXT ? 20 : 379;
            EXPECT_GE(ink.Top, base + 7);
            EXPECT_LE(ink.Bottom, base + 7 + h);
            EXPECT_NEAR((ink.Left + ink.Right) / 2.0, centre, 3);
        }
        EXPECT_EQ(scale->NumTicks(), 0);
    }
}

TEST(DateTimeScale, RendersDateTimeScales) {
    auto day = DateScale(sctXB, EncodeDate(2026, 12, 12) + 0.25, EncodeDate(2026, 12, 14));
    day->SetBounds(0, 0, 600, 70);
    day->SetMinTicks(6);
    day->ForcePaint();
    SavePicture(day->Picture().Image(), "scale_datetime_hours");
    EXPECT_GT(day->NumTicks(), 0);

    auto years = DateScale(sctYL, EncodeDate(1990, 6, 1), EncodeDate(2030, 1, 1));
    years->SetBounds(0, 0, 120, 400);
    years->ForcePaint();
    SavePicture(years->Picture().Image(), "scale_datetime_years");

    auto bad = DateScale(sctYL, 10, 5);
    bad->SetBounds(0, 0, 120, 300);
    bad->ForcePaint();
    SavePicture(bad->Picture().Image(), "scale_datetime_invalid");
}

} // namespace
