// The picture of the Moon's phases against its age.

#include "MoonPhasePicture.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const QColor LineInk(0x20, 0x20, 0x20);
const QColor DarkSide(0x3a, 0x3a, 0x46);
const QColor LitSide(0xf2, 0xee, 0xd8);

// The lit part of a disc of radius r at centre c, at phase angle theta (0 new, pi full, 2 pi
// new again; waxing lit on the right as seen from the northern hemisphere).
QPainterPath LitPart(QPointF c, double r, double theta) {
    const bool waxing = theta <= std::numbers::pi;
    QPainterPath half;
    half.moveTo(c.x(), c.y() - r);
    // The half disc on the lit side: from the top, around to the bottom.
    half.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90, waxing ? -180 : 180);
    half.closeSubpath();
    const double a = r * std::abs(std::cos(theta));
    QPainterPath terminator;
    terminator.addEllipse(c, a, r);
    const bool crescent = std::cos(theta) > 0;
    return crescent ? half.subtracted(terminator) : half.united(terminator);
}

} // namespace

QImage MoonPhasePicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    struct TPhase {
        const char* Age;
        double Theta;
    };
    const TPhase phases[] = {{"0", 0},
                             {"7", std::numbers::pi / 2},
                             {"14", std::numbers::pi},
                             {"21", 3 * std::numbers::pi / 2},
                             {"29.5", 2 * std::numbers::pi}};
    const double w = size.width(), h = size.height();
    const double slot = w / 5;
    const double r = std::max(2.0, std::min(slot * 0.36, h * 0.28));
    QFont font = painter.font();
    font.setPixelSize(std::max(8, static_cast<int>(h * 0.13)));
    painter.setFont(font);
    const double axisY = h * 0.72;

    painter.setPen(QPen(LineInk, 1));
    painter.drawLine(QPointF(slot / 2, axisY), QPointF(w - slot / 2, axisY));
    for (int i = 0; i < 5; ++i) {
        const QPointF centre(slot * (i + 0.5), axisY - r - h * 0.06);
        painter.setPen(QPen(LineInk, 1));
        painter.setBrush(DarkSide);
        painter.drawEllipse(centre, r, r);
        painter.setPen(Qt::NoPen);
        painter.setBrush(LitSide);
        painter.drawPath(LitPart(centre, r - 0.5, phases[i].Theta));
        painter.setPen(QPen(LineInk, 1));
        painter.drawLine(QPointF(centre.x(), axisY - 3), QPointF(centre.x(), axisY + 3));
        painter.drawText(QRectF(slot * i, axisY + 4, slot, h - axisY - 4),
                         Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(phases[i].Age));
    }
    font.setPixelSize(std::max(8, static_cast<int>(h * 0.1)));
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, w, h * 0.14), Qt::AlignRight | Qt::AlignTop,
                     QStringLiteral("Moon age (days)"));
    return picture;
}
