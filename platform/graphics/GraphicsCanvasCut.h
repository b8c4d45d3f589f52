#pragma once
// Cutting to the clip rectangle on a device that records no clip (Qt's SVG generator): what
// lies beyond the clip is left out of the recording itself. Used by the canvas only.
//
// A vector recording strokes a one-pixel line at integer coordinate k over [k - 0.5, k + 0.5],
// where a raster device sets pixel k, and fills [a, b) where the raster sets pixels a .. b - 1.
// So for a clip covering the pixels L .. R - 1: line centres are cut to [L, R - 1] (a wider pen
// further in by its extra half width), fills to [L, R) and figure outlines to [L - 0.5, R - 0.5).
// On the left and top the outermost half pixel is the one a frame drawn there covers.

#include "GraphicsCanvas.h"

#include <QPainterPath>

#include <optional>

namespace CanvasCut {

// The clip in logical units when the canvas has one and its device records none.
std::optional<QRectF> Area(const TCanvasDevice& device, bool hasClip, const QRect& clip,
                           const QTransform& transform);
// The parts of the polyline within the area, as polylines.
void Polyline(QPainter& p, int penWidth, const QRectF& area, const QPointF* points, int count);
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
