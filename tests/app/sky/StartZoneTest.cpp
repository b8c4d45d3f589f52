// The clock of a start without a catalogue, on the computer's own clock and in its own zone.
// The zone is read once a process, so each zone runs in a child process of this executable,
// started with TZ naming the zone.

#include "MainWindowTest.h"

#include "DriftScanPlannerWindow.h"
#include "FormsGrid.h"
#include "ObservationPlan.h"
#include "ObservationPlanWindow.h"
#include "SorvanForms.h"
#include "TrackingTables.h"

#include <QFileInfo>
#include <QProcess>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// Set in a child process: the zone it was started in.
const char* const ChildZoneVariable = "SORVAN_START_ZONE";

class TStartInZone : public TMainWindowTest {
protected:
    TStartInZone() {
        FixedNow.reset();  // the computer's clock ...
        FixedZone.reset(); // ... and zone
    }
};

// The instants, in whole seconds, that a reading taken between two others can show.
std::vector<QDateTime> SecondsBetween(const QDateTime& first, const QDateTime& last) {
    std::vector<QDateTime> seconds;
    const qint64 from = first.toSecsSinceEpoch();
    for (qint64 s = from; s <= last.toSecsSinceEpoch(); ++s)
        seconds.push_back(QDateTime::fromSecsSinceEpoch(s, QTimeZone::utc()));
    return seconds;
}

template <class Predicate> bool AnyOf(const std::vector<QDateTime>& instants, Predicate predicate) {
    return std::any_of(instants.begin(), instants.end(), predicate);
}
} // namespace

// The user's steps of the report: a start in a folder with settings but no catalogue, the
// catalogue message answered, "LOAD default", then the drift-scan planner of the plan window.
// The main window's clock shows UTC and the zone's wall clock; the planner's first column is
// ten minutes on, on both clocks. Run as it is, the start happens in the computer's own zone;
// the test below starts it again in other zones.
TEST_F(TStartInZone, WithoutCatalogueInItsOwnZone) {
    const QByteArray zoneName = qgetenv(ChildZoneVariable);
    const QTimeZone zone = zoneName.isEmpty() ? QTimeZone::systemTimeZone() : QTimeZone(zoneName);
    ASSERT_TRUE(zone.isValid()) << zoneName.toStdString();

    WriteSettings();
    const QDateTime before = QDateTime::currentDateTimeUtc();
    ASSERT_EQ(Start(), std::nullopt);
    ASSERT_EQ(Dialogs.Texts().size(), 1); // the catalogue message
    CreateSecondaryForms(*App);
    Form1->Button53->Click(); // "LOAD default"
    ASSERT_EQ(Form1->Timer7->Interval(), 1000);
    Form1->Timer7->OnTimer(Form1->Timer7);
    Form38->Button2->Click(); // "Drift scan planner"
    const QDateTime after = QDateTime::currentDateTimeUtc();
    const std::vector<QDateTime> now = SecondsBetween(before, after);

    const QString utcText = Form1->Label58->Caption();
    const QString localText = Form1->Label72->Caption();
    EXPECT_TRUE(AnyOf(now,
                      [&](const QDateTime& t) {
                          return utcText == AscTime(t) && localText == AscTime(t.toTimeZone(zone));
                      }))
        << "UTC " << utcText.toStdString() << "local " << localText.toStdString() << "expected "
        << AscTime(before).toStdString();
    Form1->SetVisible(true);
    Grab(Form1, QStringLiteral("MainWindow-no-catalogue-") +
                    QString::fromLatin1(zone.id()).replace('/', '-'));

    // The drift scan's column of +10 minutes: the header's local time and every object's cell.
    const TObserver observer{Form1->ObserverLatitude, Form1->ObserverLongitude};
    TStringGrid* grid = Form40->StringGrid1;
    const QString header = grid->Cells(1, 0);
    EXPECT_TRUE(AnyOf(now, [&](const QDateTime& t) {
        return header == DriftScanHeaderText(10, t.addSecs(600).toTimeZone(zone).time());
    })) << header.toStdString();
    for (int code = 1; code <= PlanObjectCount; ++code) {
        const QString cell = grid->Cells(1, code);
        EXPECT_TRUE(AnyOf(now,
                          [&](const QDateTime& t) {
                              const Astral sky =
                                  ComputeSkyTarget(PlanObjects[code - 1].Target, observer.Latitude,
                                                   observer.Longitude,
                                                   std::chrono::sys_seconds{std::chrono::seconds{
                                                       t.addSecs(600).toSecsSinceEpoch()}});
                              return cell ==
                                     DriftScanCellText(PlanHorizon, sky.Azimuth, sky.Elevation);
                          }))
            << PlanObjects[code - 1].Name << ": " << cell.toStdString();
    }
}

// East and west of Greenwich, a zone without daylight time and two whose daylight time falls in
// opposite seasons, so that on any date each side has a zone in daylight time and one not.
TEST(StartInZone, WithoutCatalogueTheClockIsRightEastAndWestWithAndWithoutDaylightTime) {
    const char* const zones[] = {"Asia/Kolkata",    "Australia/Sydney", "Europe/Berlin",
                                 "America/Phoenix", "America/New_York", "America/Santiago"};
    const QDateTime now = QDateTime::currentDateTimeUtc();
    bool daylight[2] = {false, false}, standard[2] = {false, false}; // [west, east]
    std::vector<std::unique_ptr<QProcess>> children;
    for (const char* name : zones) {
        ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/usr/share/zoneinfo/") + name))
            << "no zone data (tzdata) for " << name;
        const QTimeZone zone(name);
        const bool east = zone.offsetFromUtc(now) > 0;
        (zone.isDaylightTime(now) ? daylight : standard)[east] = true;

        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TZ", name);
        env.insert(ChildZoneVariable, name);
        child->setProcessEnvironment(env);
        child->setProcessChannelMode(QProcess::MergedChannels);
        child->start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=TStartInZone.WithoutCatalogueInItsOwnZone"});
        children.push_back(std::move(child));
    }
    EXPECT_TRUE(daylight[0] && daylight[1] && standard[0] && standard[1]);
    for (std::size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(zones[i]);
        QProcess& child = *children[i];
        ASSERT_TRUE(child.waitForFinished(300000));
        const std::string output = QString::fromLocal8Bit(child.readAll()).toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    }
}
