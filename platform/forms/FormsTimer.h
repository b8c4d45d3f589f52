#pragma once
// A timer with the original framework's rules: an Interval of 0 stops it, a positive one runs
// it at that period (ms). Setting the interval it already has changes nothing; another value
// starts the period afresh. Ticks run OnTimer on the user-interface thread, guarded, and never
// overlap: a tick that falls due while OnTimer still runs (inside a nested event loop) is
// skipped, and missed ticks are not made up.

#include "FormsEvents.h"

#include <QObject>
#include <QTimer>

class TTimer : public QObject {
    Q_OBJECT
public:
    // Runs at 1000 ms from the start, as the original's timers do.
    explicit TTimer(QObject* owner = nullptr);

    int Interval() const { return FInterval; }
    void SetInterval(int interval);

    TControlNotifyEvent OnTimer;

private:
    void Tick();

    QTimer FTimer;
    int FInterval = 1000;
    bool FInTick = false;
};
