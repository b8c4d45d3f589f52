#pragma once
// Cutting to the clip rectangle on a device that records no clip (Qt's SVG generator): what
// lies beyond the clip is left out of the recording itself. Used by the canvas only.
//
// Everything is in the painter's coordinates at the time of drawing, where the clip covers the
// area [left, right) x [top, bottom); strokes are already on the pixel centres there. Fills are
// cut to the area, lines so that their pen stays within it.

#include "GraphicsCanvas.h"

#include <QPainterPath>

#include <optional>

namespace CanvasCut {

// Cuts the segment a-b to the closed box (Liang-Barsky); false when nothing of it is left.
bool Segment(QPointF& a, QPointF& b, const QRectF& box);

// The clip in the painter's coordinates when the canvas has one and its device records none.
std::optional<QRectF> Area(const TCanvasDevice& device, bool hasClip, const QRect& clip,
                           const QTransform& transform);
// The parts of the polyline within the area, as polylines in the painter's pen.
void Polyline(QPainter& p, const QRectF& area, const QPointF* points, int count);
// The figure's fill (when filled) and outline in the painter's brush and pen within the area;
// false when it lies wholly inside (the caller draws it as it is).
bool Figure(QPainter& p, const QRectF& area, const QPainterPath& figure, bool filled);
// A text at box's top-left (baseline ascent below) with an optional background box, within the
// area; false when it lies wholly inside.
bool Text(QPainter& p, const QRectF& area, const QRectF& box, int ascent,
          const std::optional<QColor>& background, const QColor& color, const QString& text);
// A picture's destination and source rectangles cut alike; false when nothing is left.
bool Destination(const QRectF& area, QRectF& dest, QRectF& source);

} // namespace CanvasCut
