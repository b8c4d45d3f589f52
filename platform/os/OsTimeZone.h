#pragma once
// Time-zone information in the form the program reads it: biases in minutes
// with UTC = local time + bias, plus the daylight bias while daylight time is
// in force, the names of standard and daylight time, and the yearly transition
// rules. The process works in UTC (it sets TZ=UTC for itself), so the zone of
// the computer is captured once, through QTimeZone, before that happens and is
// served from here afterwards. Tests inject a zone of their own.

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <memory>

// Which time is in force at an instant: neither (the zone has no daylight
// rules), standard time or daylight time.
enum TTimeZoneState { tzsUnknown = 0, tzsStandard = 1, tzsDaylight = 2 };

// A yearly transition: in month Month (1-12; 0 = no rule) on the Week-th
// (1-5, 5 = the last) DayOfWeek (0 Sunday .. 6 Saturday), at Hour:Minute on
// the local clock that is in force just before the transition.
struct TTransitionRule {
    int Month = 0;
    int Week = 0;
    int DayOfWeek = 0;
    int Hour = 0;
    int Minute = 0;
    bool operator==(const TTransitionRule&) const = default;
};

struct TTimeZoneInformation {
    int Bias = 0; // minutes; UTC = local standard time + Bias
    QString StandardName;
    TTransitionRule StandardDate; // when standard time begins
    QString DaylightName;
    TTransitionRule DaylightDate; // when daylight time begins
    int DaylightBias = 0;         // added to Bias during daylight time
    bool operator==(const TTimeZoneInformation&) const = default;
};

// A time zone as the program sees it.
class TTimeZone {
public:
    virtual ~TTimeZone() = default;
    virtual TTimeZoneInformation Information() const = 0;
    virtual TTimeZoneState StateAt(const QDateTime& instant) const = 0;
    // Minutes to add to the local clock to get UTC at the instant: Bias, plus
    // DaylightBias while daylight time is in force.
    int BiasAt(const QDateTime& instant) const;
    // The instant as the local clock shows it: the same instant with the
    // zone's offset, so date() and time() are the local wall-clock fields.
    QDateTime LocalTimeAt(const QDateTime& instant) const;
};

// A zone taken from QTimeZone: the information describes the transitions of
// the given year (the rules of that year), the state and offsets of any
// instant come from the zone's full history. Standard time is the period with
// the smaller offset, so zones whose data calls winter "daylight" with a
// negative saving still show summer as daylight time.
class TQtTimeZone : public TTimeZone {
public:
    explicit TQtTimeZone(const QTimeZone& zone, int year = QDate::currentDate().year());
    TTimeZoneInformation Information() const override { return FInfo; }
    TTimeZoneState StateAt(const QDateTime& instant) const override;
    const QTimeZone& Zone() const { return FZone; }

private:
    QTimeZone FZone;
    TTimeZoneInformation FInfo;
    bool FHasDaylight = false;
    int FStandardOffset = 0; // seconds ahead of UTC during standard time
};

// A zone defined by its information alone; the state of an instant follows
// the two rules of the instant's year. For tests and for zones given by hand.
class TRuleTimeZone : public TTimeZone {
public:
    explicit TRuleTimeZone(const TTimeZoneInformation& info) : FInfo(info) {}
    TTimeZoneInformation Information() const override { return FInfo; }
    TTimeZoneState StateAt(const QDateTime& instant) const override;

private:
    TTimeZoneInformation FInfo;
};

// The computer's zone, captured on the first call (or by
// CaptureSystemTimeZone) and kept for the life of the process.
const TTimeZone& SystemTimeZone();
void CaptureSystemTimeZone();

// Captures the computer's zone, then sets TZ=UTC for the process, so the C
// library's time conversions apply no offset of their own.
void SetProcessTimeZoneToUtc();

// The zone the program uses: the injected one when set, else the captured
// system zone. SetTimeZone(nullptr) returns to the system zone; a reference
// from CurrentTimeZone() lives until the zone is replaced.
const TTimeZone& CurrentTimeZone();
void SetTimeZone(std::shared_ptr<const TTimeZone> zone);

// The zone's information and its state at an instant (the operating
// system's query, answered from CurrentTimeZone()).
TTimeZoneState GetTimeZoneInformation(TTimeZoneInformation& info, const QDateTime& instant);
