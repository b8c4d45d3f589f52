// The timer: Interval 0 stops it, a positive one runs it; ticks run guarded and never overlap.

#include "FormsTimer.h"
#include "RtlExceptions.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <QtTest/QTest>

TEST_F(TWindowTest, TimerRunsWhileItsIntervalIsPositive) {
    QObject owner;
    TTimer timer(&owner);
    EXPECT_EQ(timer.Interval(), 1000);
    int ticks = 0;
    timer.OnTimer = [&](QObject* sender) {
        EXPECT_EQ(sender, &timer);
        ++ticks;
    };
    timer.SetInterval(0);
    QTest::qWait(60);
    EXPECT_EQ(ticks, 0);

    timer.SetInterval(5);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 5000);
    timer.SetInterval(0);
    const int stopped = ticks;
    QTest::qWait(60);
    EXPECT_EQ(ticks, stopped);
}

TEST_F(TWindowTest, TimerSkipsTicksWhileItsHandlerRunsAndShowsItsErrors) {
    TTimer timer;
    timer.SetInterval(2);
    int running = 0;
    int mostAtOnce = 0;
    int ticks = 0;
    timer.OnTimer = [&](QObject*) {
        ++running;
        mostAtOnce = std::max(mostAtOnce, running);
        ++ticks;
        if (ticks == 1)
            QTest::qWait(50); // a nested loop, as a modal box in a tick would run
        --running;
        if (ticks == 2)
            throw EMathError("Invalid floating point operation");
    };
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 4, 5000);
    timer.SetInterval(0);
    EXPECT_EQ(mostAtOnce, 1);
    EXPECT_EQ(Dialogs.Texts(), QStringList({"Invalid floating point operation"}));
}
