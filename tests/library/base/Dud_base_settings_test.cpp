// The crosshair and date/time label settings: clamping, change events and Assign.

#include "Dud_base.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Counts the change events of an object and checks their sender.
struct TEventCounter {
    int Count = 0;
    TObject* Sender = nullptr;
    TNotifyEvent Handler() {
        return [this](TObject* s) {
            ++Count;
            Sender = s;
        };
    }
};

TEST(TCrossHair, NewObjectHoldsZeros) {
    TCrossHair ch;
    EXPECT_EQ(ch.PosX(), 0.0);
    EXPECT_EQ(ch.PosY(), 0.0);
    EXPECT_EQ(ch.Color(), 0u);
    EXPECT_EQ(ch.Mode(), chOff);
    EXPECT_EQ(ch.LineType(), psSolid);
    EXPECT_EQ(ch.LineWid(), 0);
    EXPECT_EQ(ch.Layer(), 0);
    EXPECT_FALSE(ch.OnChange);
}

TEST(TCrossHair, LayerIsClampedTo1To16) {
    TCrossHair ch;
    const struct {
        int set, stored;
    } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {9, 9}, {16, 16}, {17, 16}};
    for (const auto& c : cases) {
        ch.SetCrossHLayer(c.set);
        EXPECT_EQ(ch.Layer(), c.stored) << "set " << c.set;
    }
}

TEST(TCrossHair, EverySetterFiresAlsoWithAnUnchangedValue) {
    TCrossHair ch;
    TEventCounter events;
    ch.OnChange = events.Handler();
    const std::function<void()> setters[] = {
        [&] { ch.SetCrossHPosX(ch.PosX()); },         [&] { ch.SetCrossHPosY(ch.PosY()); },
        [&] { ch.SetCrossHColor(ch.Color()); },       [&] { ch.SetCrossHMode(ch.Mode()); },
        [&] { ch.SetCrossHLineType(ch.LineType()); }, [&] { ch.SetCrossHLineWid(ch.LineWid()); },
        [&] { ch.SetCrossHLayer(ch.Layer()); },
    };
    int expected = 0;
    for (const auto& set : setters) {
        set();
        EXPECT_EQ(events.Count, ++expected);
    }
    EXPECT_EQ(events.Sender, &ch);
}

TEST(TCrossHair, SetPosFiresOnceOnAChangeAndNotOtherwise) {
    TCrossHair ch;
    TEventCounter events;
    ch.OnChange = events.Handler();
    ch.SetPos(0, 0);
    EXPECT_EQ(events.Count, 0);
    ch.SetPos(0, 2.5);
    EXPECT_EQ(events.Count, 1);
    EXPECT_EQ(ch.PosY(), 2.5);
    ch.SetPos(-1, 2.5);
    EXPECT_EQ(events.Count, 2);
    EXPECT_EQ(ch.PosX(), -1.0);
    ch.SetPos(-1, 2.5);
    EXPECT_EQ(events.Count, 2);
}

TEST(TCrossHair, AssignCopiesEveryFieldAndTheHandlerWithoutFiring) {
    TCrossHair source, dest;
    TEventCounter sourceEvents, destEvents;
    source.SetCrossHPosX(1.5);
    source.SetCrossHPosY(-2.25);
    source.SetCrossHColor(clRed);
    source.SetCrossHMode(chCrossBox);
    source.SetCrossHLineType(psDashDot);
    source.SetCrossHLineWid(3);
    source.SetCrossHLayer(7);
    source.OnChange = sourceEvents.Handler();
    dest.OnChange = destEvents.Handler();

    dest.Assign(&source);
    EXPECT_EQ(sourceEvents.Count, 0);
    EXPECT_EQ(destEvents.Count, 0);
    EXPECT_EQ(dest.PosX(), 1.5);
    EXPECT_EQ(dest.PosY(), -2.25);
    EXPECT_EQ(dest.Color(), clRed);
    EXPECT_EQ(dest.Mode(), chCrossBox);
    EXPECT_EQ(dest.LineType(), psDashDot);
    EXPECT_EQ(dest.LineWid(), 3);
    EXPECT_EQ(dest.Layer(), 7);
    // The handler is now the source's.
    dest.SetCrossHLineWid(1);
    EXPECT_EQ(sourceEvents.Count, 1);
    EXPECT_EQ(destEvents.Count, 0);
    EXPECT_EQ(sourceEvents.Sender, &dest);
}

TEST(TDTLabel, NewObjectHoldsZeros) {
    TDTLabel dt;
    EXPECT_EQ(dt.TimeFormat(), tfHHMMSS);
    EXPECT_EQ(dt.DateSeparator(), QChar(0));
    EXPECT_EQ(dt.TimeSeparator(), QChar(0));
    EXPECT_EQ(dt.YearLength(), ylNone);
    EXPECT_FALSE(dt.MonthName());
    EXPECT_EQ(dt.DateOrder(), doMMDDYY);
    EXPECT_EQ(dt.DateForTime(), dtNone);
}

TEST(TDTLabel, FiveSettersFireOnlyOnAChangeTwoAlways) {
    TDTLabel dt;
    TEventCounter events;
    dt.OnChange = events.Handler();
    const struct {
        const char* name;
        std::function<void()> same, other;
        bool firesWhenSame;
    } cases[] = {
        {"DateSeparator", [&] { dt.SetDateSeparator(dt.DateSeparator()); },
         [&] { dt.SetDateSeparator(u'.'); }, false},
        {"TimeSeparator", [&] { dt.SetTimeSeparator(dt.TimeSeparator()); },
         [&] { dt.SetTimeSeparator(u':'); }, false},
        {"YearLength", [&] { dt.SetYearLength(dt.YearLength()); },
         [&] { dt.SetYearLength(ylYYYY); }, false},
        {"MonthName", [&] { dt.SetMonthName(dt.MonthName()); }, [&] { dt.SetMonthName(true); },
         false},
        {"DateForTime", [&] { dt.SetDateForTime(dt.DateForTime()); },
         [&] { dt.SetDateForTime(dtOnePerDay); }, false},
        {"TimeFormat", [&] { dt.SetTimeFormat(dt.TimeFormat()); },
         [&] { dt.SetTimeFormat(tfAMPM); }, true},
        {"DateOrder", [&] { dt.SetDAteOrder(dt.DateOrder()); }, [&] { dt.SetDAteOrder(doYYMMDD); },
         true},
    };
    for (const auto& c : cases) {
        int before = events.Count;
        c.same();
        EXPECT_EQ(events.Count - before, c.firesWhenSame ? 1 : 0) << c.name;
        before = events.Count;
        c.other();
        EXPECT_EQ(events.Count - before, 1) << c.name;
    }
    EXPECT_EQ(events.Sender, &dt);
    EXPECT_EQ(dt.DateSeparator(), QChar(u'.'));
    EXPECT_EQ(dt.TimeSeparator(), QChar(u':'));
    EXPECT_EQ(dt.YearLength(), ylYYYY);
    EXPECT_TRUE(dt.MonthName());
    EXPECT_EQ(dt.DateForTime(), dtOnePerDay);
    EXPECT_EQ(dt.TimeFormat(), tfAMPM);
    EXPECT_EQ(dt.DateOrder(), doYYMMDD);
}

TEST(TDTLabel, AssignCopiesTheSettingsAndTheHandlerWithoutFiring) {
    TDTLabel source, dest;
    TEventCounter sourceEvents, destEvents;
    source.SetTimeFormat(tfHHhMM);
    source.SetDateSeparator(u'/');
    source.SetTimeSeparator(u'h');
    source.SetYearLength(ylYY);
    source.SetMonthName(true);
    source.SetDAteOrder(doDDMMYY);
    source.SetDateForTime(dtAllTicks);
    source.OnChange = sourceEvents.Handler();
    dest.OnChange = destEvents.Handler();

    dest.Assign(&source);
    EXPECT_EQ(sourceEvents.Count + destEvents.Count, 0);
    EXPECT_EQ(dest.TimeFormat(), tfHHhMM);
    EXPECT_EQ(dest.DateSeparator(), QChar(u'/'));
    EXPECT_EQ(dest.TimeSeparator(), QChar(u'h'));
    EXPECT_EQ(dest.YearLength(), ylYY);
    EXPECT_TRUE(dest.MonthName());
    EXPECT_EQ(dest.DateOrder(), doDDMMYY);
    EXPECT_EQ(dest.DateForTime(), dtAllTicks);
    dest.SetTimeFormat(tfAMPM);
    EXPECT_EQ(sourceEvents.Count, 1);
    EXPECT_EQ(destEvents.Count, 0);
}

TEST(SettingsAssign, FromAnotherClassRaisesTheConversionError) {
    TCrossHair ch;
    TDTLabel dt;
    try {
        ch.Assign(&dt);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TDTLabel to a TCrossHair");
    }
    EXPECT_THROW(dt.Assign(&ch), EConvertError);
    EXPECT_THROW(ch.Assign(nullptr), EConvertError);
}

} // namespace
