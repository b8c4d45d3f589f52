#include "ObservationPlan.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
// The station of the sky tests: 52.8119 N, 6.39639 E; 2025-02-21 on a clock one hour east of
// Greenwich (UTC = local - 1 hour).
const TObserver Station{52.8119, 6.39639};
const QDate PlanDay(2025, 2, 21);
constexpr std::chrono::seconds ZoneOffset{-3600};

std::array<QString, 24> RowOf(int Code, const TRadioHorizon& Horizon = {}) {
    return PlanRowCells(PlanObjects[static_cast<std::size_t>(Code - 1)].PlanTarget, Station,
                        Horizon, LocalStartOfDate(PlanDay), ZoneOffset);
}
} // namespace

TEST(PlanRowCells, CygnusAIsAboveAllDay) {
    const auto cells = RowOf(3);
    for (int hour = 0; hour < 24; ++hour)
        EXPECT_FALSE(cells[hour].isEmpty()) << hour;
    EXPECT_EQ(cells[0], QStringLiteral("17:6"));
    EXPECT_EQ(cells[11], QStringLiteral("207:77"));
    EXPECT_EQ(cells[23], QStringLiteral("6:4"));
}

TEST(PlanRowCells, SunFromSunriseToSunset) {
    const auto cells = RowOf(2);
    for (int hour : {0, 1, 2, 3, 4, 5, 6, 7, 18, 19, 20, 21, 22, 23})
        EXPECT_TRUE(cells[hour].isEmpty()) << hour << ' ' << cells[hour].toStdString();
    EXPECT_EQ(cells[8], QStringLiteral("111:2"));
    EXPECT_EQ(cells[12], QStringLiteral("167:26"));
    EXPECT_EQ(cells[17], QStringLiteral("242:7"));
}

TEST(PlanRowCells, RaisedSectorHidesTaurusAWhileLow) {
    const auto flat = RowOf(4);
    EXPECT_EQ(flat[13], QStringLiteral("64:8"));
    EXPECT_EQ(flat[14], QStringLiteral("76:17"));
    EXPECT_EQ(flat[15], QStringLiteral("87:26"));

    TRadioHorizon raised;
    raised.HorizonMinElevations[2] = 20;
    const auto cells = RowOf(4, raised);
    EXPECT_TRUE(cells[13].isEmpty());
    EXPECT_TRUE(cells[14].isEmpty());
    EXPECT_EQ(cells[15], QStringLiteral("87:26"));
}

TEST(PlanCellText, RoundsHalfAwayFromZeroAndTestsTheRoundedPosition) {
    const TRadioHorizon flat;
    struct Case {
        double Azimuth, Elevation;
        const char* Text;
    };
    const Case cases[] = {
        {247.4, 11.6, "247:12"}, {10.5, 2.5, "11:3"}, {100, -0.4, "100:0"},
        {100, -0.5, ""},         {359.6, 5, "0:5"},   {359.4, 5, "359:5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanCellText(flat, c.Azimuth, c.Elevation), QString::fromLatin1(c.Text))
            << c.Azimuth << ", " << c.Elevation;
}

TEST(PlanTexts, DateFrequencySnrAndHeaders) {
    EXPECT_EQ(PlanDateText(QDate(2025, 2, 21)), QStringLiteral("2/21/2025"));
    EXPECT_EQ(PlanDateText(QDate(2024, 12, 3)), QStringLiteral("12/3/2024"));
    // The UTC date of the reading, whatever its time of day, plus the offset in days.
    EXPECT_EQ(PlanDate(UtcStartOfDate(QDate(2024, 12, 31)) + std::chrono::seconds{86399}, 1),
              QDate(2025, 1, 1));
    EXPECT_EQ(PlanDate(UtcStartOfDate(QDate(2024, 3, 1)), -1), QDate(2024, 2, 29));
    EXPECT_EQ(DateOf(UtcStartOfDate(QDate(2025, 2, 21))), QDate(2025, 2, 21));
    EXPECT_EQ(DateOf(LocalStartOfDate(QDate(2025, 2, 21))), QDate(2025, 2, 21));

    EXPECT_EQ(PlanFrequencyText(1420), QStringLiteral("1420"));
    EXPECT_EQ(PlanFrequencyText(1420.405), QStringLiteral("1420.405"));

    EXPECT_EQ(PlanSnrText(5.5849), QStringLiteral("6"));
    EXPECT_EQ(PlanSnrText(0.4), QStringLiteral("0"));
    EXPECT_EQ(PlanSnrText(std::numeric_limits<double>::quiet_NaN()), QString());
    EXPECT_EQ(PlanSnrText(std::numeric_limits<double>::infinity()), QString());

    const char* const fixed[] = {"Object", "Detection", "S/N", "   00", "   01"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(PlanHeaderText(c), QString::fromLatin1(fixed[c]));
    EXPECT_EQ(PlanHeaderText(26), QStringLiteral("   23"));
    EXPECT_EQ(PlanColumnWidth(0), 90);
    EXPECT_EQ(PlanColumnWidth(1), 60);
    EXPECT_EQ(PlanColumnWidth(2), 30);
    EXPECT_EQ(PlanColumnWidth(3), 40);
    EXPECT_EQ(PlanColumnWidth(26), 40);
}

TEST(PlanObjects, NamesHeadersAndTargetsInCodeOrder) {
    const char* const names[] = {"Moon",       "Sun",           "Cygnus-A",     "Taurus-A",
                                 "Cassiopeia", "Sagittarius-A", "3C273",        "FRB 20220912A",
                                 "VIRGO A",    "FRB 20201124A", "SGR 1935+2154"};
    for (int i = 0; i < PlanObjectCount; ++i)
        EXPECT_STREQ(PlanObjects[i].Name, names[i]);
    EXPECT_STREQ(PlanObjects[5].Header, "Sgr-A*");
    EXPECT_EQ(PlanObjects[0].Target.Kind, TSkyTarget::skMoon);
    EXPECT_EQ(PlanObjects[1].Target.Kind, TSkyTarget::skSun);
    EXPECT_EQ(PlanObjects[7].PlanTarget.RightAscension, 23.1513467);
    EXPECT_EQ(PlanObjects[7].Target.RightAscension, 23.151346666666665);
    EXPECT_EQ(PlanObjects[9].Target.RightAscension, 5.134);
}
