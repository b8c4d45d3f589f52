#pragma once
// Dud_rchart: the chart's private rules, each written once: the valid layer range, the data
// area, the logarithmic floor, the isometric span and the depths of the axis bands (private to
// the chart unit's .cpp files; not included by users of Dud_rchart.h).

#include "Dud_axis_map.h"
#include "Dud_rchart.h"

#include <algorithm>
#include <optional>

namespace dud_rchart_detail {

// Layers are numbered 1 .. MaxLayers.
constexpr bool ValidLayer(int layer) {
    return layer >= 1 && layer <= MaxLayers;
}

// A logarithmic axis (or meter) takes no value below this floor: range ends, thresholds and
// pixel transforms all stop here. Its one definition is the axis map's, which the scale shares.
using dud_axis_map::LogAxisFloor;

// The data area in control pixels: columns Left .. Right, rows Top .. Bottom, ends included.
// Right and Bottom lie inside the rims and the shadow.
struct TDataArea {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool Contains(int x, int y) const { return Left <= x && x <= Right && Top <= y && y <= Bottom; }
    // The nearest point of the area; a degenerate area (Right < Left) gives its Left and Top.
    int ClampX(int x) const { return std::max(Left, std::min(x, Right)); }
    int ClampY(int y) const { return std::max(Top, std::min(y, Bottom)); }
    // Pixel columns and rows, ends included (DataAreaWidth and DataAreaHeight).
    int Columns() const { return Right - Left + 1; }
    int Rows() const { return Bottom - Top + 1; }
    // Distance in pixels from the first column (row) to the last: the span that the world
    // range of an axis is mapped onto.
    int SpanX() const { return Right - Left; }
    int SpanY() const { return Bottom - Top; }
};

inline TDataArea DataArea(const TCustomRChart& chart) {
    return {chart.LRim(), chart.TRim(), chart.Width() - chart.RRim() - chart.ShadowWidth(),
            chart.Height() - chart.BRim() - chart.ShadowWidth()};
}

// Half the Y span that shows xSpan world units of X at the same length per unit on a data area
// of w x h pixels with pixel aspect xAsp : yAsp; none when the area has no pixels or an aspect
// is not positive (nothing to keep then).
template <class T> std::optional<T> IsometricHalfSpanY(T xSpan, int w, int h, int xAsp, int yAsp) {
    if (w <= 0 || h <= 0 || xAsp <= 0 || yAsp <= 0)
        return std::nullopt;
    return xSpan * h / w * yAsp / xAsp / 2;
}

// Depths in pixels of the bands beside the axes; they differ on purpose. The hit test
// (DetectScale, which finds the axis a press or double click is on) takes 50 pixels beside a Y
// axis and 40 beside an X axis. A drag, once it has begun on an axis, rescales it within 50
// pixels of either kind, so a pointer that strays a little beyond the X axis's band while
// dragging still moves the axis.
constexpr int HitBandDepthY = 50;
constexpr int HitBandDepthX = 40;
constexpr int DragBandDepth = 50;

// A text item: its text is kept in the item, or in a long-text slot that the item names.
inline bool IsTextItem(const TrcChartItem& item) {
    return item.ItemKind == tkText || item.ItemKind == tkTextOfs;
}

} // namespace dud_rchart_detail
