#pragma once
// The picture of the Moon's phases against its age in the Y-factor window: new Moon at 0 and
// 29.5 days, full Moon at 14, the quarters at 7 and 21.

#include <QImage>
#include <QSize>

// The picture at the given size, white background.
QImage MoonPhasePicture(QSize size);
