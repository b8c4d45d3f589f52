// Dud_rchart: searching, counting, hit-testing, marking, scaling and removing stored items, and
// the extremes of the items inside a window.

#include "Dud_math1.h"
#include "Dud_rchart.h"
#include "Dud_rchart_detail.h"
#include "Dud_rchart_pixels.h"

#include <cmath>

using RChartPixels::RoundPix;

namespace {

// Start value of the nearest-item searches and of the window extremes.
constexpr double NoDistance = double(uc_MaxDouble);

bool InItems(int idx, int count) {
    return idx >= 0 && idx < count;
}

// The kind filter of the nearest-item searches, the hit test and marking.
bool KindPasses(TrcItem kind, TrcItem ItemID) {
    switch (ItemID) {
    case tkEverything:
        return true;
    case tkNotMoveTo:
        return kind != tkMoveTo;
    case tkNone:
        return false;
    default:
        return kind == ItemID;
    }
}

// The kind filter of SearchDataItem, SearchAnnoItem and CountAnnos: tkEverything matches every
// kind, any other value exactly that kind.
bool SearchKindPasses(TrcItem kind, TrcItem ItemKind) {
    return ItemKind == tkEverything || kind == ItemKind;
}

bool ClassPasses(int itemClass, int ClassNumber) {
    return ClassNumber == 255 || itemClass == ClassNumber;
}

bool TagPasses(std::int32_t itemTag, int Tag, std::uint32_t TagMask) {
    return TagMask == 0 || (std::uint32_t(itemTag) & TagMask) == (std::uint32_t(Tag) & TagMask);
}

bool SearchPasses(const TrcChartItem& it, int Tag, std::uint32_t TagMask, int ItemClass,
                  TrcItem ItemKind) {
    return TagPasses(it.Tag, Tag, TagMask) && SearchKindPasses(it.ItemKind, ItemKind) &&
           ClassPasses(it.ItemClass, ItemClass);
}

int SearchFrom(const TRcItemContainer& items, int count, int StartIx, int Tag,
               std::uint32_t TagMask, int ItemClass, TrcItem ItemKind) {
    if (StartIx < 0)
        return -1;
    for (int i = StartIx; i < count; ++i)
        if (SearchPasses(items[std::size_t(i)], Tag, TagMask, ItemClass, ItemKind))
            return i;
    return -1;
}

double Sqr(double v) {
    return v * v;
}

// Squared distance from p to the segment a-b.
double SegmentDist2(const TPointDouble& p, const TPointDouble& a, const TPointDouble& b) {
    return Sqr(DistanceToSegment(p, a, b));
}

// Squared distance from p to the rectangle of two corners, in any order.
double RectDist2(const TPoint& p, int x1, int y1, int x2, int y2) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    return Sqr(DistFromRect(p, TRect(x1, y1, x2, y2)));
}

} // namespace

// ---------------------------------------------------------------------------
// Searching and counting

int TCustomRChart::SearchDataItem(int StartIx, int Tag, std::uint32_t TagMask, int ItemClass,
                                  TrcItem ItemKind) const {
    return SearchFrom(FDataContainer, FNumChartItems, StartIx, Tag, TagMask, ItemClass, ItemKind);
}

int TCustomRChart::SearchAnnoItem(int StartIx, int Tag, std::uint32_t TagMask, int ItemClass,
                                  TrcItem ItemKind) const {
    return SearchFrom(FAnnoContainer, FNumAnnoItems, StartIx, Tag, TagMask, ItemClass, ItemKind);
}

int TCustomRChart::CountAnnos(int Tag, std::uint32_t TagMask, int ItemClass,
                              TrcItem ItemKind) const {
    int n = 0;
    for (int i = 0; i < FNumAnnoItems; ++i)
        n += SearchPasses(FAnnoContainer[std::size_t(i)], Tag, TagMask, ItemClass, ItemKind);
    return n;
}

int TCustomRChart::CountAnnoByClass(const std::vector<std::uint8_t>& ClList) const {
    std::array<int, 256> perClass{};
    for (int i = 0; i < FNumAnnoItems; ++i)
        ++perClass[FAnnoContainer[std::size_t(i)].ItemClass];
    int sum = 0;
    for (std::uint8_t c : ClList)
        sum += perClass[c];
    return sum;
}

TLayerSet TCustomRChart::FindUsedLayers() const {
    TLayerSet used;
    for (int i = 0; i < FNumChartItems; ++i) {
        const int layer = FDataContainer[std::size_t(i)].Layer;
        if (dud_rchart_detail::ValidLayer(layer))
            used.Include(layer);
    }
    return used;
}

TrcChartItem TCustomRChart::GetItemParams(int Item) const {
    return GetChartItem(Item);
}

void TCustomRChart::SetItemParams(int Item, const TrcChartItem& ItParams) {
    const TrcItem kind = ItParams.ItemKind;
    if (kind == tkNone || kind == tkEverything || kind >= NumItemKinds)
        return;
    if (!InItems(Item, FNumChartItems))
        return;
    TrcChartItem& it = FDataContainer[std::size_t(Item)];
    if (it.ItemKind < NumItemKinds)
        --FItemCount[it.ItemKind];
    it = ItParams;
    ++FItemCount[kind];
    AdjustCanInfoOfSharedCharts();
}

// ---------------------------------------------------------------------------
// Nearest items

namespace {

// The common loop of the nearest-item searches and the hit test: measure(item, index) gives the
// squared distance of an item (or a negative value when it is not measured); ties keep the
// earlier item.
template <class Measure>
int NearestOf(const TRcItemContainer& items, int count, TrcItem ItemID, std::uint8_t ClassNumber,
              bool VisLayersOnly, const TCustomRChart& chart, double& Dist, Measure measure) {
    double best = NoDistance;
    int found = -1;
    if (ItemID != tkNone) {
        for (int i = 0; i < count; ++i) {
            const TrcChartItem& it = items[std::size_t(i)];
            if (!KindPasses(it.ItemKind, ItemID) || !ClassPasses(it.ItemClass, ClassNumber))
                continue;
            if (VisLayersOnly && !chart.GetLayerVisib(it.Layer))
                continue;
            const double d = measure(it, i);
            if (d >= 0 && d < best) {
                best = d;
                found = i;
            }
        }
    }
    Dist = std::sqrt(best);
    return found;
}

} // namespace

int TCustomRChart::FindNearestItemReal(double mx, double my, TrcItem ItemID,
                                       std::uint8_t ClassNumber, double& Dist) const {
    return FindNearestItemReal(mx, my, ItemID, ClassNumber, false, Dist);
}

int TCustomRChart::FindNearestItemReal(double mx, double my, TrcItem ItemID,
                                       std::uint8_t ClassNumber, bool VisLayersOnly,
                                       double& Dist) const {
    return NearestOf(FDataContainer, FNumChartItems, ItemID, ClassNumber, VisLayersOnly, *this,
                     Dist,
                     [&](const TrcChartItem& it, int) { return Sqr(it.x - mx) + Sqr(it.y - my); });
}

int TCustomRChart::FindNearestItemScreen(double mx, double my, TrcItem ItemID,
                                         std::uint8_t ClassNumber, double& Dist) const {
    return FindNearestItemScreen(mx, my, ItemID, ClassNumber, false, Dist);
}

int TCustomRChart::FindNearestItemScreen(double mx, double my, TrcItem ItemID,
                                         std::uint8_t ClassNumber, bool VisLayersOnly,
                                         double& Dist) const {
    int px = 0, py = 0;
    R2M(FActiveLayer, mx, my, px, py);
    return NearestOf(FDataContainer, FNumChartItems, ItemID, ClassNumber, VisLayersOnly, *this,
                     Dist, [&](const TrcChartItem& it, int) {
                         int ix = 0, iy = 0;
                         R2M(FActiveLayer, it.x, it.y, ix, iy);
                         return Sqr(ix - px) + Sqr(iy - py);
                     });
}

int TCustomRChart::FindNearestItemAlongAxis(double pos, TAxis Axis, TrcItem ItemID,
                                            std::uint8_t ClassNumber, double& dist) const {
    return FindNearestItemAlongAxis(pos, Axis, ItemID, ClassNumber, false, dist);
}

int TCustomRChart::FindNearestItemAlongAxis(double pos, TAxis Axis, TrcItem ItemID,
                                            std::uint8_t ClassNumber, bool VisLayersOnly,
                                            double& dist) const {
    if (Axis != atXAxis && Axis != atYAxis)
        ItemID = tkNone;
    int px = 0, py = 0;
    R2M(FActiveLayer, pos, pos, px, py);
    return NearestOf(FDataContainer, FNumChartItems, ItemID, ClassNumber, VisLayersOnly, *this,
                     dist, [&](const TrcChartItem& it, int) {
                         int ix = 0, iy = 0;
                         R2M(FActiveLayer, it.x, it.y, ix, iy);
                         return Axis == atXAxis ? Sqr(ix - px) : Sqr(iy - py);
                     });
}

// ---------------------------------------------------------------------------
// Annotation hit test

void TCustomRChart::ConvertToScreenCoords(const TrcChartItem& Item, int& x1, int& y1, int& x2,
                                          int& y2) const {
    int wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0;
    R2M(Item.Layer, Item.x, Item.y, wx1, wy1);
    R2M(Item.Layer, Item.x2, Item.y2, wx2, wy2);
    const int sx1 = RoundPix(Item.x + RcLRim), sy1 = RoundPix(Item.y + RcTRim);
    const int sx2 = RoundPix(Item.x2 + RcLRim), sy2 = RoundPix(Item.y2 + RcTRim);
    switch (TCoordMode(Item.CoordMode)) {
    case cmAllScreen:
        x1 = sx1, y1 = sy1, x2 = sx2, y2 = sy2;
        break;
    case cmWorldMainScreenSec:
        x1 = wx1, y1 = wy1, x2 = sx2, y2 = sy2;
        break;
    case cmScreenMainWorldSec:
        x1 = sx1, y1 = sy1, x2 = wx2, y2 = wy2;
        break;
    case cmXScreenYWorld:
        x1 = sx1, y1 = wy1, x2 = sx2, y2 = wy2;
        break;
    case cmXWorldYScreen:
        x1 = wx1, y1 = sy1, x2 = wx2, y2 = sy2;
        break;
    default:
        x1 = wx1, y1 = wy1, x2 = wx2, y2 = wy2;
        break;
    }
}

int TCustomRChart::FindNearestAnnoElem(double mx, double my, TrcItem ItemID,
                                       std::uint8_t ClassNumber, bool VisLayersOnly, double& Dist) {
    int px = 0, py = 0;
    R2M(FActiveLayer, mx, my, px, py);
    const TPoint P(px, py);
    const TPointDouble Pd{double(px), double(py)};
    TCanvas* canvas = FGrafBmp->Canvas();

    // Pixel half-axes of an ellipse or arc: world sizes through the item's layer, pixel sizes
    // as they are.
    auto halfAxes = [&](const TrcChartItem& it, double& a, double& b) {
        const TCoordMode m = it.CoordMode;
        if (m == cmAllScreen || m == cmWorldMainScreenSec) {
            a = std::abs(it.x2);
            b = std::abs(it.y2);
            return;
        }
        int xl = 0, yl = 0, xh = 0, yh = 0;
        R2M(it.Layer, it.x - it.x2, it.y - it.y2, xl, yl);
        R2M(it.Layer, it.x + it.x2, it.y + it.y2, xh, yh);
        a = std::abs(xh - xl) / 2.0;
        b = std::abs(yh - yl) / 2.0;
    };

    auto measure = [&](const TrcChartItem& it, int index) -> double {
        if (ItemID == tkNotMoveTo && it.ItemKind == tkMoveRelPix)
            return -1;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ConvertToScreenCoords(it, x1, y1, x2, y2);
        switch (TrcItem(it.ItemKind)) {
        case tkMarkAt:
        case tkLineto:
            return Sqr(x1 - px) + Sqr(y1 - py);
        case tkLine:
        case tkArrow:
        case tkDoubleArrow:
            return SegmentDist2(Pd, {double(x1), double(y1)}, {double(x2), double(y2)});
        case tkRect:
        case tkRectFrame:
            return RectDist2(P, x1, y1, x2, y2);
        case tk3DBar: {
            const double angle = it.Param1 * M_PI / 180;
            const int dx = RoundPix(std::cos(angle) * it.Param2);
            const int dy = -RoundPix(std::sin(angle) * it.Param2);
            return std::min(RectDist2(P, x1, y1, x2, y2),
                            RectDist2(P, x1 + dx, y1 + dy, x2 + dx, y2 + dy));
        }
        case tkText:
        case tkTextOfs: {
            int ax = x1, ay = y1;
            if (it.ItemKind == tkTextOfs) {
                int wx = 0, wy = 0;
                R2M(it.Layer, it.x, it.y, wx, wy);
                ax = wx + RoundPix(it.x2);
                ay = wy + RoundPix(it.y2);
            }
            QString text = ItemFullText(it, FLongTextsAnno, FNumLongTextsAnno);
            if (OnBeforeRenderText)
                OnBeforeRenderText(this, text, index, true);
            int w = 0, h = 0, lineH = 0;
            CalcTextExtents(text, canvas, w, h, lineH);
            int left = ax;
            if (TAlignment(it.Param3) == taRightJustify)
                left -= w;
            else if (TAlignment(it.Param3) == taCenter)
                left -= w / 2;
            const int top = ay - lineH / 2;
            return RectDist2(P, left, top, left + w, top + h);
        }
        case tkEllipse: {
            double a = 0, b = 0;
            halfAxes(it, a, b);
            const double c = std::sqrt(std::abs(a * a - b * b));
            const double fx = a >= b ? c : 0, fy = a >= b ? 0 : c;
            const double d = std::hypot(px - (x1 - fx), py - (y1 - fy)) +
                             std::hypot(px - (x1 + fx), py - (y1 + fy)) - 2 * std::max(a, b);
            return d > 0 ? d * d : 0;
        }
        case tkRectRelPix:
            return RectDist2(P, x1 - it.Param1, y1 - it.Param2, x1 + it.Param1, y1 + it.Param2);
        case tkMarkEBar: {
            int ax = 0, ay = 0, bx = 0, by = 0;
            if (it.Param1 == orHoriz) {
                R2M(it.Layer, it.x - std::abs(it.x2), it.y, ax, ay);
                R2M(it.Layer, it.x + std::abs(it.y2), it.y, bx, by);
            } else {
                R2M(it.Layer, it.x, it.y - std::abs(it.x2), ax, ay);
                R2M(it.Layer, it.x, it.y + std::abs(it.y2), bx, by);
            }
            return SegmentDist2(Pd, {double(ax), double(ay)}, {double(bx), double(by)});
        }
        case tkLineOffs:
            return SegmentDist2(Pd, {double(x1 + it.Param1), double(y1 + it.Param2)},
                                {double(x2 + it.Param1), double(y2 + it.Param2)});
        case tkArc: {
            const double angle = std::atan2(my - it.y, mx - it.x);
            if (!(angle > it.Param1 / 1e8 && angle < it.Param2 / 1e8))
                return -1;
            double a = 0, b = 0;
            halfAxes(it, a, b);
            TPointDouble nearest{};
            return Sqr(DistFromEllipse(Pd, x1, y1, a, b, nearest));
        }
        case tkLineRelPixOrig:
            return SegmentDist2(Pd, {double(x1), double(y1)},
                                {double(x1 + RoundPix(it.x2)), double(y1 + RoundPix(it.y2))});
        case tkCursorVert:
            return Sqr(x1 - px);
        case tkCursorHoriz:
            return Sqr(y1 - py);
        default:
            return -1;
        }
    };

    return NearestOf(FAnnoContainer, FNumAnnoItems, ItemID, ClassNumber, VisLayersOnly, *this, Dist,
                     measure);
}

// ---------------------------------------------------------------------------
// Marking, recolouring and scaling

void TCustomRChart::MarkAllItems(TrcItem ItemID, std::uint8_t ClassNumber) {
    if (ClassNumber == 255 || ItemID == tkNone)
        return;
    for (int i = 0; i < FNumChartItems; ++i) {
        TrcChartItem& it = FDataContainer[std::size_t(i)];
        if (KindPasses(it.ItemKind, ItemID))
            it.ItemClass = ClassNumber;
    }
    AdjustCanInfoOfSharedCharts();
}

int TCustomRChart::MarkItemsInWindow(double xLo, double YLo, double XHi, double YHi, TrcItem ItemID,
                                     std::uint8_t ClassNumber) {
    if (ClassNumber == 255 || ItemID == tkNone)
        return 0;
    if (xLo > XHi)
        ExChange(xLo, XHi);
    if (YLo > YHi)
        ExChange(YLo, YHi);
    int marked = 0;
    for (int i = 0; i < FNumChartItems; ++i) {
        TrcChartItem& it = FDataContainer[std::size_t(i)];
        if (!KindPasses(it.ItemKind, ItemID))
            continue;
        if (it.x < xLo || it.x > XHi || it.y < YLo || it.y > YHi)
            continue;
        it.ItemClass = ClassNumber;
        ++marked;
    }
    if (marked > 0)
        AdjustCanInfoOfSharedCharts();
    return marked;
}

void TCustomRChart::NewColorOfClassItems(TColor Newcol, std::uint8_t ClassNumber) {
    for (int i = 0; i < FNumChartItems; ++i) {
        TrcChartItem& it = FDataContainer[std::size_t(i)];
        if (ClassPasses(it.ItemClass, ClassNumber))
            it.Color = Newcol;
    }
    AdjustCanInfoOfSharedCharts();
}

namespace {

// Points move by (kx, dx), (ky, dy); the half-axes of ellipses and arcs are sizes, so they are
// only stretched, by |kx| and |ky|.
void ScaleOne(TrcChartItem& it, double kx, double dx, double ky, double dy) {
    it.x = kx * it.x + dx;
    it.y = ky * it.y + dy;
    const TrcItem kind = it.ItemKind;
    if (kind == tkEllipse || kind == tkArc) {
        it.x2 = std::abs(kx) * it.x2;
        it.y2 = std::abs(ky) * it.y2;
    } else if (ItemHasSecondPoint(kind)) {
        it.x2 = kx * it.x2 + dx;
        it.y2 = ky * it.y2 + dy;
    }
}

} // namespace

void TCustomRChart::ScaleItem(int Item, double kx, double dx, double ky, double dy) {
    if (!InItems(Item, FNumChartItems))
        return;
    ScaleOne(FDataContainer[std::size_t(Item)], kx, dx, ky, dy);
    AdjustCanInfoOfSharedCharts();
}

void TCustomRChart::ScaleSelectedItems(double kx, double dx, double ky, double dy,
                                       std::uint8_t ClassNumber) {
    for (int i = 0; i < FNumChartItems; ++i) {
        TrcChartItem& it = FDataContainer[std::size_t(i)];
        if (it.ItemClass == ClassNumber)
            ScaleOne(it, kx, dx, ky, dy);
    }
    AdjustCanInfoOfSharedCharts();
}

void TCustomRChart::ScaleAllItems(double kx, double dx, double ky, double dy) {
    for (int i = 0; i < FNumChartItems; ++i)
        ScaleOne(FDataContainer[std::size_t(i)], kx, dx, ky, dy);
    AdjustCanInfoOfSharedCharts();
}

// ---------------------------------------------------------------------------
// Removing

void TCustomRChart::DropKindCount(TrcItem kind) {
    if (kind < NumItemKinds && FItemCount[kind] > 0)
        --FItemCount[kind];
}

void TCustomRChart::RemoveItem(int Index) {
    if (InItems(Index, FNumChartItems)) {
        if (FNumChartItems == 1) {
            FDataContainer.assign(1, TrcChartItem{});
            FNumChartItems = 0;
            FNumAllocData = 0;
            FItemCount.fill(0);
        } else {
            DropKindCount(FDataContainer[std::size_t(Index)].ItemKind);
            const auto first = FDataContainer.begin() + Index;
            std::copy(first + 1, FDataContainer.begin() + FNumChartItems, first);
            --FNumChartItems;
        }
        FLastElemOnShow = std::min(FLastElemOnShow, std::max(0, FNumChartItems - 1));
    }
    AdjustCanInfoOfSharedCharts();
}

void TCustomRChart::RemoveFirstItem() {
    RemoveItem(0);
}

void TCustomRChart::RemoveLastItem() {
    if (FNumChartItems == 0)
        return;
    RemoveItem(FNumChartItems - 1);
}

int TCustomRChart::RemoveItemsWhere(const std::function<bool(const TrcChartItem&)>& Remove) {
    int kept = 0;
    for (int i = 0; i < FNumChartItems; ++i) {
        const TrcChartItem& it = FDataContainer[std::size_t(i)];
        if (Remove(it)) {
            DropKindCount(it.ItemKind);
            continue;
        }
        if (kept != i)
            FDataContainer[std::size_t(kept)] = it;
        ++kept;
    }
    const int removed = FNumChartItems - kept;
    FNumChartItems = kept;
    FLastElemOnShow = std::min(FLastElemOnShow, std::max(0, FNumChartItems - 1));
    AdjustCanInfoOfSharedCharts();
    return removed;
}

int TCustomRChart::RemoveItemsByClass(std::uint8_t ClassNumber) {
    return RemoveItemsWhere([&](const TrcChartItem& it) { return it.ItemClass == ClassNumber; });
}

int TCustomRChart::RemoveItemsByLayer(int Layer) {
    return RemoveItemsWhere([&](const TrcChartItem& it) { return it.Layer == Layer; });
}

void TCustomRChart::RemoveAnnoItem(int Index) {
    if (!InItems(Index, FNumAnnoItems))
        return;
    if (FNumAnnoItems == 1) {
        FAnnoContainer.assign(1, TrcChartItem{});
        FNumAnnoItems = 0;
        FNumAllocAnno = 0;
        return;
    }
    const auto first = FAnnoContainer.begin() + Index;
    std::copy(first + 1, FAnnoContainer.begin() + FNumAnnoItems, first);
    --FNumAnnoItems;
}

// ---------------------------------------------------------------------------
// Extremes inside a window

void TCustomRChart::FindMinMax(int Layer, double RangeLoX, double RangeLoY, double RangeHiX,
                               double RangeHiY, double& MinX, double& MinY, double& MaxX,
                               double& MaxY) const {
    LLCalcMinMax(Layer, RangeLoX, RangeLoY, RangeHiX, RangeHiY, MinX, MinY, MaxX, MaxY);
}

void TCustomRChart::LLCalcMinMax(int Layer, double RangeLoX, double RangeLoY, double RangeHiX,
                                 double RangeHiY, double& MinX, double& MinY, double& MaxX,
                                 double& MaxY) const {
    RChartPixels::TMinMax e;
    auto take = [&](double x, double y) {
        if (x > RangeLoX && x < RangeHiX && y > RangeLoY && y < RangeHiY)
            e.Take(x, y);
    };
    for (int i = 0; i < FNumChartItems; ++i) {
        const TrcChartItem& it = FDataContainer[std::size_t(i)];
        if (Layer != 0 && it.Layer != Layer)
            continue;
        if (ItemIsRelPix(it.ItemKind))
            continue;
        take(it.x, it.y);
        if (ItemHasSecondPoint(it.ItemKind))
            take(it.x2, it.y2);
    }
    MinX = e.MinX, MinY = e.MinY, MaxX = e.MaxX, MaxY = e.MaxY;
}
