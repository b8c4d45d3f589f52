#pragma once
// A chart for tests: counts its paints and opens the fields that tests fill or inspect.

#include "Dud_rchart.h"

class TTestChart : public TCustomRChart {
public:
    // PinnedGeometry: the fixed geometry the pixel tests measure against instead of the
    // standard layout: rims 50, 10, 16, 32, the caption 15 pixels above the data area, the
    // axes of layers 1..4 at their reset places with plain captions, and none of them shown.
    explicit TTestChart(QWidget* AOwner = nullptr, bool PinnedGeometry = true)
        : TCustomRChart(AOwner) {
        if (!PinnedGeometry)
            return;
        SetLRim(50);
        SetRRim(10);
        SetTRim(16);
        SetBRim(32);
        SetCaptPosY(-15);
        for (int i = 1; i <= 4; ++i) {
            for (TScaleProps* p : {static_cast<TScaleProps*>(GetScalePropsX(i)),
                                   static_cast<TScaleProps*>(GetScalePropsY(i))}) {
                p->SetCaptionPosX(0);
                p->SetCaptionPosY(0);
                p->SetCaptAlign(taCenter);
                p->SetCaptAnchor(uaSclTopLft);
                p->SetVisible(false);
            }
            // The axes' reset places: odd layers bottom and left, even ones top and right,
            // each pair further out.
            GetScalePropsX(i)->SetScaleType(i % 2 == 1 ? sctXT : sctXB);
            GetScalePropsY(i)->SetScaleType(i % 2 == 1 ? sctYR : sctYL);
            GetScalePropsX(i)->SetScalePos((i - 1) / 2 * 30);
            GetScalePropsY(i)->SetScalePos((i - 1) / 2 * 50);
        }
        Paints = 0;
    }
    using TCustomRChart::FAllocSize;
    using TCustomRChart::FAnnoContainer;
    using TCustomRChart::FDataContainer;
    using TCustomRChart::FDataUsers;
    using TCustomRChart::FDataUsersNum;
    using TCustomRChart::FItemCount;
    using TCustomRChart::FLastElemOnShow;
    using TCustomRChart::FLongTextsAnno;
    using TCustomRChart::FLongTextsData;
    using TCustomRChart::FMTrace;
    using TCustomRChart::FNumAllocData;
    using TCustomRChart::FNumAnnoItems;
    using TCustomRChart::FNumChartItems;
    using TCustomRChart::FNumLongTextsAnno;
    using TCustomRChart::FNumLongTextsData;
    using TCustomRChart::FNumMTrace;
    using TCustomRChart::FUseDataOf;

    int Paints = 0;

    // Puts count data items of kind tkLine (numbered in x) into the container, as the drawing
    // operations would, with AllocSize steps.
    void FillLines(int count) {
        FDataContainer.assign(std::size_t(AllocSize()) * std::size_t(count / AllocSize() + 1),
                              TrcChartItem{});
        for (int i = 0; i < count; ++i) {
            FDataContainer[std::size_t(i)].ItemKind = tkLine;
            FDataContainer[std::size_t(i)].x = i;
        }
        FNumChartItems = count;
        FNumAllocData = int(FDataContainer.size());
        FItemCount[tkLine] = count;
    }

protected:
    void Paint() override {
        ++Paints;
        TCustomRChart::Paint();
    }
};

// A chart whose window exists: creating the window clears SuppressPaint, as the published chart
// does, so showing it paints. The font of its caption and texts is pinned for pixel checks.
class TWindowChart : public TTestChart {
public:
    explicit TWindowChart(QWidget* AOwner = nullptr, bool PinnedGeometry = true)
        : TTestChart(AOwner, PinnedGeometry) {
        Font()->SetName(QStringLiteral("DejaVu Sans"));
        Font()->SetHeight(13);
    }
    using TCustomRChart::FLastMoveToX;
    using TCustomRChart::FLastMoveToY;
    using TCustomRChart::FNumPPa;
    using TCustomRChart::FPPa;

    // Paints now, raising what the paint raises.
    void PaintNow() { Paint(); }

protected:
    void CreateWnd() override { SetSuppressPaint(false); }
};
