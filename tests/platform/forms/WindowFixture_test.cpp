#include "WindowTest.h"

#include "FormsControls.h"
#include "TestSupport.h"

namespace {
class PinnedFixture : public TWindowTest {
protected:
    PinnedFixture() {
        FixedNow = EncodeDateTime(2024, 6, 21, 12, 0, 0, 0);
        // Central European rules: UTC+1, daylight +1 h from the last Sunday of March
        // to the last Sunday of October.
        TTimeZoneInformation info;
        info.Bias = -60;
        info.StandardName = "W. Europe Standard Time";
        info.StandardDate = {10, 5, 0, 3, 0};
        info.DaylightName = "W. Europe Daylight Time";
        info.DaylightDate = {3, 5, 0, 2, 0};
        info.DaylightBias = -60;
        FixedZone = std::make_shared<TRuleTimeZone>(info);
    }
};
} // namespace

TEST_F(PinnedFixture, PinsClockAndZoneForTheTest) {
    EXPECT_EQ(Now(), EncodeDateTime(2024, 6, 21, 12, 0, 0, 0));
    EXPECT_EQ(CurrentTimeZone().Information().Bias, -60);
    EXPECT_EQ(CurrentTimeZone().StateAt(QDateTime(QDate(2024, 6, 21), QTime(12, 0), Qt::UTC)),
              tzsDaylight);
    // Controls that start at today's date read the pinned clock.
    EXPECT_EQ(TDateTimePicker().Date(), QDate(2024, 6, 21));
    PinClock(EncodeDate(2000, 1, 6));
    EXPECT_EQ(Now(), EncodeDate(2000, 1, 6));
}
