// Pictures of windows.

#include "FormsGrab.h"

#include "OsFiles.h"
#include "RtlExceptions.h"

#include <QBuffer>
#include <QPixmap>
#include <QWidget>

QImage GrabWindow(QWidget* window) {
    if (!window)
        return QImage();
    // A window that was never shown has not laid itself out yet: show it without putting it
    // on the screen for the moment of the picture.
    const bool hidden = window->isWindow() && !window->isVisible();
    const bool offScreen = window->testAttribute(Qt::WA_DontShowOnScreen);
    if (hidden) {
        window->setAttribute(Qt::WA_DontShowOnScreen, true);
        window->show();
    }
    const QImage picture = window->grab().toImage();
    if (hidden) {
        window->hide();
        window->setAttribute(Qt::WA_DontShowOnScreen, offScreen);
    }
    return picture;
}

bool GrabWindowToPng(QWidget* window, const QString& fileName) {
    const QImage picture = GrabWindow(window);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (picture.isNull() || !picture.save(&buffer, "PNG"))
        return false;
    try {
        WriteBytesReplacingFile(fileName, png);
        return true;
    } catch (const EInOutError&) {
        return false; // an earlier file stays whole
    }
}
