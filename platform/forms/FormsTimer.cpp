// The timer of the forms kit.

#include "FormsTimer.h"

#include <QScopedValueRollback>

TTimer::TTimer(QObject* owner) : QObject(owner) {
    connect(&FTimer, &QTimer::timeout, this, &TTimer::Tick);
    FTimer.start(FInterval);
}

void TTimer::SetInterval(int interval) {
    interval = std::max(0, interval);
    if (interval == FInterval)
        return;
    FInterval = interval;
    if (interval == 0)
        FTimer.stop();
    else
        FTimer.start(interval);
}

void TTimer::Tick() {
    if (FInTick)
        return;
    const QScopedValueRollback<bool> inTick(FInTick, true);
    RunGuarded([this] {
        if (OnTimer)
            OnTimer(this);
    });
}
