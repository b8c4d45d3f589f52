// Cutting to the clip on a device that records none (see GraphicsCanvasCut.h).

#include "GraphicsCanvasCut.h"

#include <QPaintEngine>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QPainterPath RectPath(const QRectF& r) {
    QPainterPath path;
    path.addRect(r);
    return path;
}

} // namespace

namespace CanvasCut {

std::optional<QRectF> Area(const TCanvasDevice& device, bool hasClip, const QRect& clip,
                           const QTransform& transform) {
    if (!hasClip || device.Image || !device.Device)
        return std::nullopt;
    const QPaintEngine* engine = device.Device->paintEngine();
    if (!engine || engine->type() != QPaintEngine::SVG)
        return std::nullopt;
    return transform.inverted().mapRect(QRectF(clip));
}

void Polyline(QPainter& p, const QRectF& area, const QPointF* points, int count) {
    // Line centres stay half the pen's width inside the area. A square cap reaches half a unit
    // beyond a line's end, so a cut end is drawn half a unit short of the cut.
    const QPen pen = p.pen();
    const double half = std::max(1.0, pen.widthF()) / 2;
    const QRectF centres = area.adjusted(half, half, -half, -half);
    if (centres.width() < 0 || centres.height() < 0)
        return;
    const double capReach = pen.capStyle() == Qt::SquareCap ? half : 0;
    const auto shorten = [&](QPointF& end, const QPointF& other) {
        const QPointF d = other - end;
        const double length = std::hypot(d.x(), d.y());
        if (length <= capReach)
            return false;
        end += d * (capReach / length);
        return true;
    };
    std::vector<QPointF> run;
    const auto flush = [&] {
        if (run.size() >= 2)
            p.drawPolyline(run.data(), int(run.size()));
        run.clear();
    };
    for (int i = 1; i < count; ++i) {
        QPointF a = points[i - 1], b = points[i];
        if (!CanvasCut::Segment(a, b, centres)) {
            flush();
            continue;
        }
        const bool startCut = a != points[i - 1], endCut = b != points[i];
        if ((startCut && !shorten(a, b)) || (endCut && !shorten(b, a))) {
            flush();
            continue;
        }
        // A segment whose start was not cut goes on from the previous one.
        if (startCut || run.empty() || run.back() != a) {
            flush();
            run.push_back(a);
        }
        run.push_back(b);
        if (endCut)
            flush();
    }
    flush();
}

bool Figure(QPainter& p, const QRectF& area, const QPainterPath& figure, bool filled) {
    const QPen pen = p.pen();
    const bool stroked = pen.style() != Qt::NoPen;
    const QPainterPath outline =
        stroked ? QPainterPathStroker(pen).createStroke(figure) : QPainterPath();
    const QRectF reach = figure.boundingRect() | outline.boundingRect();
    if (area.contains(reach))
        return false;
    if (!reach.intersects(area))
        return true;
    const QPainterPath keep = RectPath(area);
    if (filled && p.brush().style() != Qt::NoBrush)
        p.fillPath(figure.intersected(keep), p.brush());
    if (stroked)
        p.fillPath(outline.intersected(keep), pen.brush());
    return true;
}

bool Text(QPainter& p, const QRectF& area, const QRectF& box, int ascent,
          const std::optional<QColor>& background, const QColor& color, const QString& text) {
    if (area.contains(box))
        return false;
    const QRectF kept = box & area;
    if (kept.isEmpty())
        return true;
    if (background)
        p.fillRect(kept, *background);
    QPainterPath glyphs;
    glyphs.addText(box.left(), box.top() + ascent, p.font(), text);
    p.fillPath(glyphs.intersected(RectPath(area)), color);
    return true;
}

bool Destination(const QRectF& area, QRectF& dest, QRectF& source) {
    if (dest.width() <= 0 || dest.height() <= 0)
        return true;
    const QRectF kept = dest & area;
    if (kept.isEmpty())
        return false;
    const double sx = source.width() / dest.width(), sy = source.height() / dest.height();
    source = QRectF(source.x() + (kept.x() - dest.x()) * sx,
                    source.y() + (kept.y() - dest.y()) * sy, kept.width() * sx, kept.height() * sy);
    dest = kept;
    return true;
}

} // namespace CanvasCut

bool CanvasCut::Segment(QPointF& a, QPointF& b, const QRectF& box) {
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                         box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    if (t0 > 0)
        a = start + t0 * QPointF(dx, dy);
    if (t1 < 1)
        b = start + t1 * QPointF(dx, dy);
    return true;
}
