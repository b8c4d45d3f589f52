#pragma once
// Mouse moves without a button for widget tests: QTest moves the platform pointer for those,
// which the offscreen platform does not turn into events; this sends the move itself.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

inline void MoveWithoutButton(QWidget* w, QPoint pos,
                              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                  modifiers);
    QCoreApplication::sendEvent(w, &e);
}
