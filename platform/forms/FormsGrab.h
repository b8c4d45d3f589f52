#pragma once
// Pictures of windows: renders a window (or any widget) as it would appear, also on the
// offscreen platform and when it is not shown, for tests and for reviewing the look.

#include <QImage>
#include <QString>

class QWidget;

// The window's picture (its client area, without the frame).
QImage GrabWindow(QWidget* window);
// Writes the picture as a PNG file; false when the file cannot be written.
bool GrabWindowToPng(QWidget* window, const QString& fileName);
