// The screen object: font list, cursor slots and the program-wide pointer shape.

#include "GraphicsScreen.h"

#include <QFontDatabase>
#include <QGuiApplication>

QStringList TScreen::Fonts() const {
    QStringList families = QFontDatabase::families();
    families.sort();
    return families;
}

QCursor TScreen::Cursors(TCursor index) const {
    switch (index) {
    case crArrow:
        return QCursor(Qt::ArrowCursor);
    case crCross:
        return QCursor(Qt::CrossCursor);
    case crIBeam:
        return QCursor(Qt::IBeamCursor);
    case crSizeAll:
        return QCursor(Qt::SizeAllCursor);
    case crHourGlass:
        return QCursor(Qt::WaitCursor);
    case crAppStart:
        return QCursor(Qt::BusyCursor);
    case crHandPoint:
        return QCursor(Qt::PointingHandCursor);
    default:
        break;
    }
    const auto it = FSlots.find(index);
    return it != FSlots.end() ? it->second : QCursor(Qt::ArrowCursor);
}

void TScreen::SetCursors(TCursor index, const QCursor& cursor) {
    FSlots[index] = cursor;
}

void TScreen::SetCursor(TCursor cursor) {
    if (cursor == FCursor)
        return;
    const bool had = FCursor != crDefault;
    FCursor = cursor;
    if (!qGuiApp)
        return;
    if (cursor == crDefault) {
        if (had)
            QGuiApplication::restoreOverrideCursor();
    } else if (had) {
        QGuiApplication::changeOverrideCursor(Cursors(cursor));
    } else {
        QGuiApplication::setOverrideCursor(Cursors(cursor));
    }
}

TScreen* Screen() {
    static TScreen screen;
    return &screen;
}
