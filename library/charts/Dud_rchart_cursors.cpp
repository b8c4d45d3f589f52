// Dud_rchart: the chart's four pointer pictures (pan hand, zoom window, zoom drag, zoom and pan),
// drawn here and put into the screen's cursor slots 1..4.

#include "Dud_rchart.h"

#include "GraphicsScreen.h"

#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int CursorSize = 32;

struct TCursorPicture {
    QImage Image{CursorSize, CursorSize, QImage::Format_ARGB32};
    QPainter Painter;

    TCursorPicture() {
        Image.fill(Qt::transparent);
        Painter.begin(&Image);
        Painter.setRenderHint(QPainter::Antialiasing, false);
        Painter.setPen(QPen(Qt::black, 1));
        Painter.setBrush(Qt::white);
    }
    QCursor Finish(int hotX, int hotY) {
        Painter.end();
        return QCursor(QPixmap::fromImage(Image), hotX, hotY);
    }
};

// A magnifying glass whose lens is centred at (cx, cy) with radius r, handle to the lower right.
void DrawMagnifier(QPainter& p, int cx, int cy, int r) {
    QPainterPath handle;
    handle.moveTo(cx + r - 1, cy + r - 3);
    handle.lineTo(cx + r + 7, cy + r + 5);
    handle.lineTo(cx + r + 5, cy + r + 7);
    handle.lineTo(cx + r - 3, cy + r - 1);
    handle.closeSubpath();
    p.setBrush(Qt::black);
    p.drawPath(handle);
    p.setBrush(Qt::white);
    p.drawEllipse(QPoint(cx, cy), r, r);
}

// A filled arrow head at (x, y) pointing in direction (dx, dy), one of the four axes.
void DrawArrowHead(QPainter& p, int x, int y, int dx, int dy) {
    const QPoint tip(x, y);
    const QPoint back(x - 3 * dx, y - 3 * dy);
    const QPoint side(3 * dy, 3 * dx);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygon({tip, back + side, back - side}));
}

QCursor HandCursor() {
    TCursorPicture c;
    QPainterPath hand;
    // Four fingers, a thumb on the left and the palm, as one outline.
    hand.moveTo(9, 27);
    hand.lineTo(5, 19);
    hand.lineTo(4, 15);
    hand.lineTo(6, 14);
    hand.lineTo(9, 18);
    hand.lineTo(9, 7);
    hand.lineTo(11, 5);
    hand.lineTo(13, 7);
    hand.lineTo(13, 14);
    hand.lineTo(13, 4);
    hand.lineTo(15, 2);
    hand.lineTo(17, 4);
    hand.lineTo(17, 14);
    hand.lineTo(17, 5);
    hand.lineTo(19, 3);
    hand.lineTo(21, 5);
    hand.lineTo(21, 15);
    hand.lineTo(21, 8);
    hand.lineTo(23, 6);
    hand.lineTo(25, 8);
    hand.lineTo(25, 21);
    hand.lineTo(22, 27);
    hand.closeSubpath();
    c.Painter.drawPath(hand);
    return c.Finish(15, 15);
}

QCursor ZoomWindowCursor() {
    TCursorPicture c;
    // The corner where the window starts is the hot spot, marked by a small cross.
    c.Painter.drawLine(0, 3, 7, 3);
    c.Painter.drawLine(3, 0, 3, 7);
    QPen dotted(Qt::black, 1, Qt::DotLine);
    c.Painter.setPen(dotted);
    c.Painter.setBrush(Qt::NoBrush);
    c.Painter.drawRect(3, 3, 14, 10);
    c.Painter.setPen(QPen(Qt::black, 1));
    DrawMagnifier(c.Painter, 17, 17, 6);
    return c.Finish(3, 3);
}

QCursor ZoomDragCursor() {
    TCursorPicture c;
    DrawMagnifier(c.Painter, 12, 12, 8);
    // Up and down arrows in the lens: drag up to zoom in, down to zoom out.
    c.Painter.drawLine(12, 7, 12, 17);
    DrawArrowHead(c.Painter, 12, 6, 0, -1);
    DrawArrowHead(c.Painter, 12, 18, 0, 1);
    return c.Finish(12, 12);
}

QCursor ZoomPanCursor() {
    TCursorPicture c;
    DrawMagnifier(c.Painter, 12, 12, 8);
    // A four-way arrow in the lens.
    c.Painter.drawLine(7, 12, 17, 12);
    c.Painter.drawLine(12, 7, 12, 17);
    DrawArrowHead(c.Painter, 12, 6, 0, -1);
    DrawArrowHead(c.Painter, 12, 18, 0, 1);
    DrawArrowHead(c.Painter, 6, 12, -1, 0);
    DrawArrowHead(c.Painter, 18, 12, 1, 0);
    return c.Finish(12, 12);
}

} // namespace

void TCustomRChart::InstallCursors() {
    static const QCursor pictures[] = {HandCursor(), ZoomWindowCursor(), ZoomDragCursor(),
                                       ZoomPanCursor()};
    Screen()->SetCursors(crChartHand, pictures[0]);
    Screen()->SetCursors(crChartZoomWin, pictures[1]);
    Screen()->SetCursors(crChartZoomDrag, pictures[2]);
    Screen()->SetCursors(crChartZoomPan, pictures[3]);
}
