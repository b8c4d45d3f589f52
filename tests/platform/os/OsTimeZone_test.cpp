#include "OsTimeZone.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <ctime>

namespace {

QDateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

bool ZoneAvailable(const char* id) {
    return QTimeZone::isTimeZoneIdAvailable(id) && QTimeZone(id).isValid();
}

TEST(QtTimeZone, InformationOfRealZones) {
    const struct {
        const char* id;
        int bias, daylightBias;
        TTransitionRule daylight, standard;
    } cases[] = {
        {"Europe/Rome", -60, -60, {3, 5, 0, 2, 0}, {10, 5, 0, 3, 0}},
        {"America/New_York", 300, -60, {3, 2, 0, 2, 0}, {11, 1, 0, 2, 0}},
        {"Australia/Sydney", -600, -60, {10, 1, 0, 2, 0}, {4, 1, 0, 3, 0}},
        // winter is "daylight" with a negative saving in the zone data
        {"Europe/Dublin", 0, -60, {3, 5, 0, 1, 0}, {10, 5, 0, 2, 0}},
        {"Asia/Tokyo", -540, 0, {}, {}},
        {"Asia/Kolkata", -330, 0, {}, {}},
    };
    for (const auto& c : cases) {
        if (!ZoneAvailable(c.id)) {
            ADD_FAILURE() << "zone data missing: " << c.id;
            continue;
        }
        const TQtTimeZone zone(QTimeZone(c.id), 2024);
        const TTimeZoneInformation info = zone.Information();
        EXPECT_EQ(info.Bias, c.bias) << c.id;
        EXPECT_EQ(info.DaylightBias, c.daylightBias) << c.id;
        EXPECT_EQ(info.DaylightDate, c.daylight) << c.id;
        EXPECT_EQ(info.StandardDate, c.standard) << c.id;
        EXPECT_FALSE(info.StandardName.isEmpty()) << c.id;
        EXPECT_FALSE(info.DaylightName.isEmpty()) << c.id;
        if (c.daylight.Month == 0) {
            EXPECT_EQ(zone.StateAt(Utc(2024, 7, 1)), tzsUnknown) << c.id;
        }
    }
}

TEST(QtTimeZone, StateBiasAndLocalClockOfRome) {
    ASSERT_TRUE(ZoneAvailable("Europe/Rome"));
    const TQtTimeZone rome(QTimeZone("Europe/Rome"), 2024);
    EXPECT_EQ(rome.StateAt(Utc(2024, 1, 15, 12)), tzsStandard);
    EXPECT_EQ(rome.StateAt(Utc(2024, 7, 1, 12)), tzsDaylight);
    EXPECT_EQ(rome.StateAt(Utc(2024, 3, 31, 0, 59, 59)), tzsStandard);
    EXPECT_EQ(rome.StateAt(Utc(2024, 3, 31, 1)), tzsDaylight);
    EXPECT_EQ(rome.StateAt(Utc(2024, 10, 27, 0, 59, 59)), tzsDaylight);
    EXPECT_EQ(rome.StateAt(Utc(2024, 10, 27, 1)), tzsStandard);
    // With daylight time in force UTC is the local clock minus two hours.
    EXPECT_EQ(rome.BiasAt(Utc(2024, 7, 1, 10)), -120);
    EXPECT_EQ(rome.BiasAt(Utc(2024, 1, 1, 10)), -60);
    const QDateTime local = rome.LocalTimeAt(Utc(2024, 7, 1, 10, 30));
    EXPECT_EQ(local.time(), QTime(12, 30));
    EXPECT_EQ(local.date(), QDate(2024, 7, 1));
    EXPECT_EQ(local.toUTC(), Utc(2024, 7, 1, 10, 30));
    EXPECT_NE(rome.Information().StandardName, rome.Information().DaylightName);
}

TEST(RuleTimeZone, AgreesWithTheZoneDataItWasTakenFrom) {
    for (const char* id : {"Europe/Rome", "America/New_York", "Australia/Sydney"}) {
        if (!ZoneAvailable(id)) {
            ADD_FAILURE() << "zone data missing: " << id;
            continue;
        }
        const TQtTimeZone real(QTimeZone(id), 2024);
        const TRuleTimeZone rules(real.Information());
        int mismatches = 0;
        for (QDateTime t = Utc(2024, 1, 1); t < Utc(2025, 1, 1); t = t.addSecs(1800))
            mismatches += rules.StateAt(t) != real.StateAt(t);
        EXPECT_EQ(mismatches, 0) << id;
    }
    const TRuleTimeZone none(TTimeZoneInformation{-540, "Tokyo", {}, "Tokyo", {}, 0});
    EXPECT_EQ(none.StateAt(Utc(2024, 7, 1)), tzsUnknown);
    EXPECT_EQ(none.BiasAt(Utc(2024, 7, 1)), -540);
}

TEST(CurrentTimeZone, InjectedZoneAndBack) {
    TTimeZoneInformation rome;
    rome.Bias = -60;
    rome.DaylightBias = -60;
    rome.StandardName = "W. Europe Standard Time";
    rome.DaylightName = "W. Europe Daylight Time";
    rome.DaylightDate = {3, 5, 0, 2, 0};
    rome.StandardDate = {10, 5, 0, 3, 0};
    SetTimeZone(std::make_shared<TRuleTimeZone>(rome));
    TTimeZoneInformation info;
    EXPECT_EQ(GetTimeZoneInformation(info, Utc(2024, 8, 1)), tzsDaylight);
    EXPECT_EQ(info, rome);
    EXPECT_EQ(GetTimeZoneInformation(info, Utc(2024, 12, 1)), tzsStandard);
    SetTimeZone(nullptr);
    EXPECT_EQ(&CurrentTimeZone(), &SystemTimeZone());
}

// The capture must happen under the computer's zone and survive the program's
// own TZ=UTC. The check runs in a child process started in Europe/Rome.
TEST(SystemTimeZone, CapturedZoneSurvivesTzUtc) {
    if (qEnvironmentVariableIsSet("SORVAN_TZ_CHILD")) {
        SetProcessTimeZoneToUtc();
        // The process now runs in UTC ...
        std::time_t t = 1719835200; // 2024-07-01 12:00 UTC
        std::tm tm{};
        localtime_r(&t, &tm);
        EXPECT_EQ(tm.tm_hour, 12);
        EXPECT_EQ(QTimeZone::systemTimeZone().offsetFromUtc(Utc(2024, 7, 1)), 0);
        // ... while the captured zone is still Rome's.
        const TTimeZoneInformation info = SystemTimeZone().Information();
        EXPECT_EQ(info.Bias, -60);
        EXPECT_EQ(info.DaylightBias, -60);
        EXPECT_EQ(info.DaylightDate, (TTransitionRule{3, 5, 0, 2, 0}));
        EXPECT_EQ(info.StandardDate, (TTransitionRule{10, 5, 0, 3, 0}));
        EXPECT_EQ(SystemTimeZone().StateAt(Utc(2024, 7, 1)), tzsDaylight);
        EXPECT_EQ(SystemTimeZone().StateAt(Utc(2024, 1, 1)), tzsStandard);
        EXPECT_EQ(&CurrentTimeZone(), &SystemTimeZone());
        return;
    }
    if (!QFileInfo::exists("/usr/share/zoneinfo/Europe/Rome"))
        GTEST_SKIP() << "no zone data for Europe/Rome";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TZ", "Europe/Rome");
    env.insert("SORVAN_TZ_CHILD", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=SystemTimeZone.CapturedZoneSurvivesTzUtc"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace
