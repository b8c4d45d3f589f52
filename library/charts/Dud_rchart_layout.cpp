// Dud_rchart: the standard layouts of rims, caption and axes, and the zoom history.

#include "Dud_rchart.h"
#include "Dud_rchart_detail.h"
#include "RtlHandlerHold.h"

#include <QScopedValueRollback>
#include <array>
#include <optional>

namespace {

// One axis of a layout: location (0 bottom/left, 1 top/right), caption position, alignment,
// anchor, ScalePos and visibility.
struct TAxisLayout {
    int Location;
    int CaptionPosX;
    int CaptionPosY;
    TAlignment Alignment;
    TScaleUnitAnchor Anchor;
    int ScalePos;
    bool Visible;
};

// The hidden axes of every layout.
constexpr TAxisLayout HiddenX{0, 10, 100, taCenter, uaSclCenter, 0, false};
constexpr TAxisLayout HiddenY{0, 10, 100, taRightJustify, uaSclTopLft, 0, false};

struct TLayoutRow {
    int BRim, TRim, LRim, RRim;
    int CaptPosX, CaptPosY;
    TAlignment CaptAlignment;
    TCaptionAnchorHoriz CaptAnchorX;
    TCaptionAnchorVert CaptAnchorY;
    std::array<TAxisLayout, 4> X; // layers 1..4
    std::array<TAxisLayout, 4> Y;
};

constexpr TAxisLayout X1Std{0, 0, 22, taCenter, uaSclCenter, 0, true};
constexpr TAxisLayout Y1Std{0, 0, -16, taLeftJustify, uaSclTopLft, 0, true};
constexpr TAxisLayout YLeft(int scalePos) {
    return TAxisLayout{0, 0, -23, taRightJustify, uaSclTopLft, scalePos, true};
}

constexpr TLayoutRow LayoutRows[] = {
    // rcl_X1Bottom_Y1Left
    {40,
     20,
     50,
     20,
     0,
     -16,
     taRightJustify,
     cahChartRight,
     cavChartTop,
     {X1Std, HiddenX, HiddenX, HiddenX},
     {Y1Std, HiddenY, HiddenY, HiddenY}},
    // rcl_X1Bottom_Y2Left
    {40,
     24,
     100,
     20,
     0,
     -16,
     taRightJustify,
     cahChartRight,
     cavChartTop,
     {X1Std, HiddenX, HiddenX, HiddenX},
     {YLeft(0), YLeft(50), HiddenY, HiddenY}},
    // rcl_X1Bottom_Y3Left
    {40,
     24,
     150,
     20,
     0,
     -16,
     taRightJustify,
     cahChartRight,
     cavChartTop,
     {X1Std, HiddenX, HiddenX, HiddenX},
     {YLeft(0), YLeft(50), YLeft(100), HiddenY}},
    // rcl_X1Bottom_Y4Left
    {40,
     24,
     200,
     20,
     0,
     -16,
     taRightJustify,
     cahChartRight,
     cavChartTop,
     {X1Std, HiddenX, HiddenX, HiddenX},
     {YLeft(0), YLeft(50), YLeft(100), YLeft(150)}},
    // rcl_X1Bottom_Y2Both
    {40,
     24,
     50,
     50,
     0,
     -20,
     taCenter,
     cahChartCenter,
     cavChartTop,
     {X1Std, HiddenX, HiddenX, HiddenX},
     {YLeft(0), {1, 0, -23, taLeftJustify, uaSclTopLft, 0, true}, HiddenY, HiddenY}},
    // rcl_X2Bottom_Y2Left
    {70,
     24,
     100,
     20,
     0,
     -16,
     taRightJustify,
     cahChartRight,
     cavChartTop,
     {TAxisLayout{0, -20, 7, taRightJustify, uaSclTopLft, 0, true},
      TAxisLayout{0, -20, 7, taRightJustify, uaSclTopLft, 30, true}, HiddenX, HiddenX},
     {YLeft(0), YLeft(50), HiddenY, HiddenY}},
    // rcl_X2Both_Y2Both: the hidden Y axes 3 and 4 keep their caption at 0, -23
    {40,
     64,
     50,
     50,
     0,
     -60,
     taCenter,
     cahChartCenter,
     cavChartTop,
     {TAxisLayout{0, 0, 20, taCenter, uaSclCenter, 0, true},
      TAxisLayout{1, 0, -40, taCenter, uaSclCenter, 0, true}, HiddenX, HiddenX},
     {TAxisLayout{0, 0, -40, taRightJustify, uaSclTopLft, 0, true},
      TAxisLayout{1, 0, -40, taLeftJustify, uaSclTopLft, 0, true},
      TAxisLayout{0, 0, -23, taRightJustify, uaSclTopLft, 0, false},
      TAxisLayout{0, 0, -23, taRightJustify, uaSclTopLft, 0, false}}},
};

void ApplyAxis(TScaleProps& p, const TAxisLayout& a) {
    p.SetCaptionPosX(a.CaptionPosX);
    p.SetCaptionPosY(a.CaptionPosY);
    p.SetCaptAlign(a.Alignment);
    p.SetCaptAnchor(a.Anchor);
    p.SetScalePos(a.ScalePos);
    p.SetVisible(a.Visible);
}

} // namespace

void TCustomRChart::SetStdLayout(TrcLayout a) {
    if (a < rcl_X1Bottom_Y1Left || a > rcl_X2Both_Y2Both)
        return;
    const TLayoutRow& row = LayoutRows[a];
    {
        const QScopedValueRollback<bool> hold(FSuppressPaint, true);
        FStdLayout = a;
        SetLRim(row.LRim);
        SetRRim(row.RRim);
        SetTRim(row.TRim);
        SetBRim(row.BRim);
        SetCaptPosX(row.CaptPosX);
        SetCaptPosY(row.CaptPosY);
        SetCaptAlignment(row.CaptAlignment);
        SetCaptAnchorX(row.CaptAnchorX);
        SetCaptAnchorY(row.CaptAnchorY);
        // The settings' own change handlers are held back: every axis control is renewed once
        // at the end, and no range changes.
        std::array<std::optional<THandlerHold<TNotifyEvent>>, 2 * MaxLayers + 2> quiet;
        for (int i = 1; i <= MaxLayers; ++i) {
            quiet[std::size_t(2 * i)].emplace(FScalePropsX[i]->OnChange);
            quiet[std::size_t(2 * i + 1)].emplace(FScalePropsY[i]->OnChange);
        }
        for (int i = 1; i <= MaxLayers; ++i) {
            const TAxisLayout& ax = i <= 4 ? row.X[std::size_t(i - 1)] : HiddenX;
            const TAxisLayout& ay = i <= 4 ? row.Y[std::size_t(i - 1)] : HiddenY;
            TScalePropsHoriz& x = *FScalePropsX[i];
            TScalePropsVert& y = *FScalePropsY[i];
            if (i <= 4) {
                x.SetScaleLoc(ax.Location == 0 ? slBottom : slTop);
                ApplyAxis(x, ax);
                y.SetScaleLoc(ay.Location == 0 ? slLeft : slRight);
                ApplyAxis(y, ay);
            } else {
                x.SetVisible(false);
                y.SetVisible(false);
            }
        }
        for (int i = 1; i <= MaxLayers; ++i) {
            quiet[std::size_t(2 * i)].reset();
            quiet[std::size_t(2 * i + 1)].reset();
            SetScaleProps(FScalesX[i], FScalePropsX[i].get());
            SetScaleProps(FScalesY[i], FScalePropsY[i].get());
        }
    }
    PaintAfterHold();
}

// ---------------------------------------------------------------------------
// Zoom history

namespace {

// The ring slot of the view stored at StackIx (0 the latest, -15 the oldest kept).
int ZoomSlot(int Poi, int StackIx) {
    int j = Poi + StackIx - 1;
    if (j < 1)
        j += ZoomStackDepth;
    return j;
}

bool EmptyEntry(const TRectDouble& r) {
    return r.Left == 0 && r.Top == 0 && r.Right == 0 && r.Bottom == 0;
}

} // namespace

void TCustomRChart::ZoomHistory(int Index) {
    if (Index < -(ZoomStackDepth - 1) || Index > 0)
        return;
    const int j = ZoomSlot(FZStackPoi, Index);
    for (int i = 1; i <= MaxLayers; ++i) {
        const TRectDouble r = FZoomStack[i][j];
        if (EmptyEntry(r))
            continue;
        ForceRange(i, r.Left, r.Bottom, r.Right, r.Top, false, false);
    }
    Paint();
}

void TCustomRChart::ClearZoomHistory() {
    for (auto& layer : FZoomStack)
        layer.fill(TRectDouble{});
    FZStackPoi = 1;
    ZoomStateOnStack();
}

TRectDouble TCustomRChart::GetZoomStackEntry(int Layer, int StackIx) const {
    if (!dud_rchart_detail::ValidLayer(Layer) || StackIx < -(ZoomStackDepth - 1) || StackIx > 0)
        return TRectDouble{};
    return FZoomStack[Layer][ZoomSlot(FZStackPoi, StackIx)];
}
