// Lines, figures and pixels of the canvas.

#include "GraphicsCanvas.h"
#include "GraphicsCanvasCut.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Cuts the segment a-b to the square |x|, |y| <= bound (Liang-Barsky); false when nothing is left.
bool ClipSegment(double& ax, double& ay, double& bx, double& by, double bound) {
    QPointF a(ax, ay), b(bx, by);
    if (!CanvasCut::Segment(a, b, QRectF(QPointF(-bound, -bound), QPointF(bound, bound))))
        return false;
    ax = a.x();
    ay = a.y();
    bx = b.x();
    by = b.y();
    return true;
}

QRectF BoundsOf(const TPoint* points, int count) {
    int l = points[0].x(), r = l, t = points[0].y(), b = t;
    for (int i = 1; i < count; ++i) {
        l = std::min(l, points[i].x());
        r = std::max(r, points[i].x());
        t = std::min(t, points[i].y());
        b = std::max(b, points[i].y());
    }
    return QRectF(l, t, double(r) - l + 1, double(b) - t + 1);
}
} // namespace

void TCanvas::Figure(QRectF logicalBounds, const std::function<void(QPainter&)>& draw) {
    if (FPen.Mode() == pmXor && FDev.Image)
        XorFigure(logicalBounds, draw);
    else
        draw(FPainter);
    Changed();
}

// Draws the figure into a transparent mask of its device bounds, then exclusive-ors the
// mask's colours into the picture: each covered pixel changes exactly once.
void TCanvas::XorFigure(QRectF logicalBounds, const std::function<void(QPainter&)>& draw) {
    const int margin = FPen.Width() + 2;
    const QRect box = FTransform.mapRect(logicalBounds)
                          .toAlignedRect()
                          .adjusted(-margin, -margin, margin, margin) &
                      DeviceBounds();
    if (box.isEmpty())
        return;
    QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setTransform(FTransform * QTransform::fromTranslate(-box.x(), -box.y()));
        p.setPen(FPainter.pen());
        p.setBrush(FPainter.brush());
        draw(p);
    }
    for (int y = 0; y < box.height(); ++y) {
        const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        QRgb* d = reinterpret_cast<QRgb*>(FDev.Image->scanLine(box.y() + y)) + box.x();
        for (int x = 0; x < box.width(); ++x)
            if (m[x] >> 24)
                d[x] ^= (m[x] & 0xFFFFFF);
    }
}

// Qt draws a one-pixel line over the half-open range [lower end, upper end) of its major axis,
// whichever way it runs. A line running towards lower coordinates is therefore handed over as
// the same geometric line moved one step along its major axis: it then covers its start and
// leaves out its end, as every line here does.
static void DrawSegment(QPainter& p, TPoint from, TPoint to) {
    const int dx = to.x() - from.x(), dy = to.y() - from.y();
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    if ((xMajor ? dx : dy) >= 0) {
        p.drawLine(from, to);
        return;
    }
    const QPointF step = xMajor ? QPointF(1, double(dy) / dx) : QPointF(double(dx) / dy, 1);
    p.drawLine(QLineF(QPointF(to) + step, QPointF(from) + step));
}

void TCanvas::LineTo(int x, int y) {
    TPoint from = FPenPos, to(x, y);
    FPenPos = to;
    if (!Prepare(TUse::Line))
        return;
    if (!Safe(from.x(), from.y()) || !Safe(x, y)) {
        double ax = from.x(), ay = from.y(), bx = x, by = y;
        if (!ClipSegment(ax, ay, bx, by, FSafe))
            return;
        from = TPoint(int(std::lround(ax)), int(std::lround(ay)));
        to = TPoint(int(std::lround(bx)), int(std::lround(by)));
    }
    if (!FDev.Image) {
        // A vector device: the line from point to point.
        if (const auto cut = CutArea()) {
            const QPointF ends[2] = {from, to};
            CanvasCut::Polyline(FPainter, *cut, ends, 2);
            Changed();
            return;
        }
        FPainter.drawLine(from, to);
        Changed();
        return;
    }
    if (FPen.Mode() == pmCopy) {
        DrawSegment(FPainter, from, to);
        Changed();
        return;
    }
    const TPoint ends[2] = {from, to};
    Figure(BoundsOf(ends, 2), [&](QPainter& p) { DrawSegment(p, from, to); });
}

// Segment by segment: each covers its start, so every point but the last is drawn once.
void TCanvas::Polyline(const TPoint* points, int count) {
    if (count < 2 || !points || !Prepare(TUse::Line))
        return;
    bool safe = true;
    for (int i = 0; i < count && safe; ++i)
        safe = Safe(points[i].x(), points[i].y());
    if (const auto cut = CutArea()) {
        const std::vector<QPointF> exact(points, points + count);
        CanvasCut::Polyline(FPainter, *cut, exact.data(), count);
        Changed();
        return;
    }
    if (!FDev.Image && safe) {
        // A vector device: one path through the points.
        FPainter.drawPolyline(points, count);
        Changed();
        return;
    }
    if (safe) {
        // A solid pen draws every segment alike whether it is handed over alone or with the
        // others, so the segments go to Qt in two calls; a dashed pen restarts its pattern on
        // every segment, which only separate calls keep. With a solid pen, runs of straight
        // segments along one row or column also join: a line covers its start and leaves out
        // its end, so [a, b) and [b, c) in one row cover exactly what [a, c) covers.
        const TPenStyle style = FPen.Style();
        const bool solid =
            FPen.Width() > 1 || style == psSolid || style == psInsideFrame || style == psUserStyle;
        const auto draw = [&](QPainter& p) {
            if (!solid) {
                for (int i = 1; i < count; ++i)
                    DrawSegment(p, points[i - 1], points[i]);
                return;
            }
            static thread_local std::vector<QLine> forward;
            static thread_local std::vector<QLineF> backward;
            forward.clear();
            backward.clear();
            // Adds a line running towards higher coordinates, joined to the previous one when
            // both lie in one row or column and meet.
            const auto add = [&](TPoint a, TPoint b) {
                if (!forward.empty() && a != b) {
                    QLine& last = forward.back();
                    const bool column = a.x() == b.x() && last.x1() == a.x() &&
                                        last.x2() == a.x() && last.y1() != last.y2();
                    const bool row = a.y() == b.y() && last.y1() == a.y() && last.y2() == a.y() &&
                                     last.x1() != last.x2();
                    if (column || row) {
                        if (last.p2() == a) {
                            last.setP2(b);
                            return;
                        }
                        if (b == last.p1()) {
                            last.setP1(a);
                            return;
                        }
                    }
                }
                forward.emplace_back(a, b);
            };
            for (int i = 1; i < count; ++i) {
                const TPoint from = points[i - 1], to = points[i];
                const int dx = to.x() - from.x(), dy = to.y() - from.y();
                const bool xMajor = std::abs(dx) >= std::abs(dy);
                if ((xMajor ? dx : dy) >= 0) {
                    add(from, to);
                } else if ((xMajor ? dy : dx) == 0) {
                    // Straight back along a row or column: the same pixels one step further on.
                    const TPoint step = xMajor ? TPoint(1, 0) : TPoint(0, 1);
                    add(to + step, from + step);
                } else {
                    const QPointF step =
                        xMajor ? QPointF(1, double(dy) / dx) : QPointF(double(dx) / dy, 1);
                    backward.emplace_back(QPointF(to) + step, QPointF(from) + step);
                }
            }
            if (!forward.empty())
                p.drawLines(forward.data(), int(forward.size()));
            if (!backward.empty())
                p.drawLines(backward.data(), int(backward.size()));
        };
        if (FPen.Mode() == pmCopy) {
            draw(FPainter);
            Changed();
        } else {
            Figure(BoundsOf(points, count), draw);
        }
        return;
    }
    // Far points: each segment is cut to the safe square on its own.
    const TPoint pos = FPenPos;
    for (int i = 1; i < count; ++i) {
        FPenPos = points[i - 1];
        LineTo(points[i].x(), points[i].y());
    }
    FPenPos = pos;
}

bool TCanvas::CutFigure(const std::function<QPainterPath()>& Outline, bool filled) {
    const auto cut = CutArea();
    if (!cut || !CanvasCut::Figure(FPainter, *cut, Outline(), filled))
        return false;
    Changed();
    return true;
}

void TCanvas::Polygon(const TPoint* points, int count) {
    if (count < 2 || !points || !Prepare(TUse::Figure))
        return;
    std::vector<TPoint> pulled(points, points + count);
    for (TPoint& p : pulled)
        p = TPoint(Clamp(p.x()), Clamp(p.y()));
    if (CutFigure(
            [&] {
                QPainterPath figure;
                figure.addPolygon(QPolygonF(QPolygon(QList<QPoint>(pulled.begin(), pulled.end()))));
                figure.closeSubpath();
                return figure;
            },
            true))
        return;
    Figure(BoundsOf(pulled.data(), count),
           [&](QPainter& p) { p.drawPolygon(pulled.data(), count); });
}

// The corners of a figure's box in order and pulled in to the safe bound; false when the box
// is empty. outline is the box Qt strokes: a stroked QRect covers its size plus the pen, so
// the outline lands on Right - 1 and Bottom - 1 (inset to keep a wide psInsideFrame pen in).
bool TCanvas::FigureBox(int& x1, int& y1, int& x2, int& y2, QRect& outline) const {
    x1 = Clamp(x1), x2 = Clamp(x2), y1 = Clamp(y1), y2 = Clamp(y2);
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x1 == x2 || y1 == y2)
        return false;
    outline = QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    const int inset = FPen.Style() == psInsideFrame ? FPen.Width() / 2 : 0;
    if (inset > 0)
        outline.adjust(inset, inset, -inset, -inset);
    return true;
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    QRect box;
    if (!FigureBox(x1, y1, x2, y2, box))
        return;
    if (!FDev.Image && FBrush.Style() == bsSolid && FPen.Width() == 1 &&
        (FPen.Style() == psSolid || FPen.Style() == psInsideFrame) &&
        FPen.Color() == FBrush.Color()) {
        // Outlined in its own fill colour: the box filled alone, which every renderer covers
        // exactly (Qt's draws the corners of a one-pixel outline a fifth short).
        FillRect({x1, y1, x2, y2});
        return;
    }
    if (!Prepare(TUse::Figure))
        return;
    if (CutFigure(
            [&] {
                QPainterPath figure;
                figure.addRect(QRectF(box));
                return figure;
            },
            true))
        return;
    Figure(QRectF(x1, y1, x2 - x1, y2 - y1), [&](QPainter& p) { p.drawRect(box); });
}

void TCanvas::FillRect(const TRect& r) {
    int x1 = Clamp(r.Left), x2 = Clamp(r.Right), y1 = Clamp(r.Top), y2 = Clamp(r.Bottom);
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x1 == x2 || y1 == y2 || FBrush.Style() == bsClear || !Prepare(TUse::Fill))
        return;
    QRectF area(x1, y1, x2 - x1, y2 - y1);
    if (const auto cut = CutArea())
        if ((area &= *cut).isEmpty())
            return;
    FPainter.fillRect(area, QColor(ColorToQRgb(FBrush.Color())));
    Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    QRect box;
    if (!FigureBox(x1, y1, x2, y2, box) || !Prepare(TUse::Figure))
        return;
    if (CutFigure(
            [&] {
                QPainterPath figure;
                figure.addEllipse(QRectF(box));
                return figure;
            },
            true))
        return;
    Figure(QRectF(x1, y1, x2 - x1, y2 - y1), [&](QPainter& p) { p.drawEllipse(box); });
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    ArcFigure(false, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    ArcFigure(true, x1, y1, x2, y2, x3, y3, x4, y4);
}

// Qt measures arc angles counter-clockwise from three o'clock on the circle the ellipse is
// stretched from; a radial point (x, y) gives that angle after undoing the stretch.
void TCanvas::ArcFigure(bool pie, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    QRect box;
    if (!FigureBox(x1, y1, x2, y2, box) || !Prepare(pie ? TUse::Figure : TUse::Line))
        return;
    const double cx = x1 + (x2 - x1 - 1) / 2.0, cy = y1 + (y2 - y1 - 1) / 2.0;
    const double rx = std::max(0.5, (x2 - x1 - 1) / 2.0), ry = std::max(0.5, (y2 - y1 - 1) / 2.0);
    const auto angle = [&](int x, int y) {
        return std::atan2(-(double(y) - cy) / ry, (double(x) - cx) / rx) * 180.0 / M_PI;
    };
    const double a1 = angle(x3, y3);
    double span = std::fmod(angle(x4, y4) - a1 + 720.0, 360.0);
    if (span < 1.0 / 32)
        span = 360.0; // equal radial lines: the whole ellipse
    const int start = int(std::lround(a1 * 16)), span16 = int(std::lround(span * 16));
    if (CutFigure(
            [&] {
                QPainterPath figure;
                if (pie)
                    figure.moveTo(QRectF(box).center());
                else
                    figure.arcMoveTo(QRectF(box), start / 16.0);
                figure.arcTo(QRectF(box), start / 16.0, span16 / 16.0);
                if (pie)
                    figure.closeSubpath();
                return figure;
            },
            pie))
        return;
    Figure(QRectF(x1, y1, x2 - x1, y2 - y1), [&](QPainter& p) {
        if (pie)
            p.drawPie(box, start, span16);
        else
            p.drawArc(box, start, span16);
    });
}

TColor TCanvas::Pixels(int x, int y) {
    if (!FDev.Image || FDev.Image->isNull())
        return 0xFFFFFFFF;
    const TPoint d = LogicalToDevice(TPoint(x, y));
    if (!DeviceBounds().contains(d))
        return 0xFFFFFFFF;
    return QRgbToColor(reinterpret_cast<const QRgb*>(FDev.Image->constScanLine(d.y()))[d.x()]);
}

void TCanvas::SetPixels(int x, int y, TColor color) {
    if (FDev.Image) {
        if (FDev.Image->isNull())
            return;
        const TPoint d = LogicalToDevice(TPoint(x, y));
        if (!DeviceBounds().contains(d))
            return;
        reinterpret_cast<QRgb*>(FDev.Image->scanLine(d.y()))[d.x()] = ColorToQRgb(color);
    } else {
        if (!Safe(x, y) || !Prepare(TUse::Fill))
            return;
        const auto cut = CutArea();
        if (cut && !cut->contains(QRectF(x, y, 1, 1)))
            return;
        FPainter.fillRect(QRect(x, y, 1, 1), QColor(ColorToQRgb(color)));
    }
    Changed();
}
