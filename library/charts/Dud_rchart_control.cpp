// Dud_rchart: the chart control's construction, reset, loading, copying, destruction, resize,
// appearance setters, crosshair accessors, event dispatchers and the mouse-move message.

#include "Dud_rchart.h"
#include "Dud_rchart_detail.h"

#include "Dud_colors.h"
#include "FormsEvents.h"
#include "GraphicsScreen.h"

#include <QMouseEvent>
#include <QScopedValueRollback>

#include <algorithm>

// ---------------------------------------------------------------------------
// Construction and destruction

TCustomRChart::TCustomRChart(QWidget* AOwner) : TCustomControl(AOwner) {
    // Painting is suppressed from the start (FSuppressPaint's initial value); the item store's
    // switches and the re-entry flag take their initial values with the members.
    CreateSubObjects();
    TCustomRChart::SetBounds(0, 0, 280, 200);
    RcLRim = 50;
    RcRRim = 10;
    RcTRim = 16;
    RcBRim = 32;
    FNumMTrace = 0;
    FColorMTrace = 0xFFFFFF;
    FMTraceInvert = true;
    FMTrace.assign(MaxMouseTrace, TColoredPoint{});
    FGrafBmp->SetSize(std::max(0, DataAreaWidth()), std::max(0, DataAreaHeight()));
    FChartBmp->SetSize(Width(), Height());
    FTextFont = std::make_unique<TFont>();
    ResetComp();
    // The events start unassigned (std::function members are empty).
}

void TCustomRChart::CreateSubObjects() {
    for (int i = 1; i <= MaxCrossHairs; ++i)
        FCrossHair[i] = std::make_unique<TCrossHair>();
    for (int i = 1; i <= MaxTextLabels; ++i)
        FTextLabels[i] = std::make_unique<TTextLabel>();
    FBakGndFile = std::make_unique<TBakGndImg>();
    FJointLayers = std::make_unique<TJointLayers>(this);
    FGrafBmp = std::make_unique<TBitmap>();
    FChartBmp = std::make_unique<TBitmap>();
    FAuxBmp = std::make_unique<TBitmap>();
    FScaleHost = new QWidget(this);
    FScaleHost->hide();
    for (int i = 1; i <= MaxLayers; ++i) {
        FScalesX[i] = new TScale(FScaleHost);
        FScalePropsX[i] = std::make_unique<TScalePropsHoriz>();
        FScalesY[i] = new TScale(FScaleHost);
        FScalePropsY[i] = std::make_unique<TScalePropsVert>();
    }
    // Window creation (which would let an axis control paint on its own) happens now, once;
    // afterwards the chart decides when they paint. Held from here on, the first sizing does
    // not paint 32 unseen axis pictures once per property it sets.
    for (int i = 1; i <= MaxLayers; ++i) {
        FScalesX[i]->ensurePolished();
        FScalesY[i]->ensurePolished();
        FScalesX[i]->SetSuppressPaint(true);
        FScalesY[i]->SetSuppressPaint(true);
    }
}

TCustomRChart::~TCustomRChart() {
    FDestroying = true;
    DetachFromSharing();
    for (int i = 1; i <= MaxLayers; ++i) {
        FScalePropsX[i]->OnChange = nullptr;
        FScalePropsX[i]->DateFormat()->OnChange = nullptr;
        FScalePropsY[i]->OnChange = nullptr;
        FScalePropsY[i]->DateFormat()->OnChange = nullptr;
    }
    for (int i = 1; i <= MaxCrossHairs; ++i)
        FCrossHair[i]->OnChange = nullptr;
    for (int i = 1; i <= MaxTextLabels; ++i)
        FTextLabels[i]->OnChange = nullptr;
    FBakGndFile->OnChange = nullptr;
    FJointLayers->OnChange = nullptr;
    delete FScaleHost; // and with it the axis controls
    FScaleHost = nullptr;
    FScalesX.fill(nullptr);
    FScalesY.fill(nullptr);
}

void TCustomRChart::DetachFromSharing() {
    LeaveOwner();
    // Users keep the items they display, as their own.
    for (int i = 0; i < FDataUsersNum; ++i)
        if (FDataUsers[i] != nullptr)
            FDataUsers[i]->FUseDataOf = nullptr;
    FDataUsers.fill(nullptr);
    FDataUsersNum = 0;
}

QString TCustomRChart::ClassName() const {
    return TObject::ClassName();
}

// ---------------------------------------------------------------------------
// Reset

void TCustomRChart::ResetComp() {
    FSuppressPaint = true;
    FWasDblClk = false;
    FStdLayout = rcl_X1Bottom_Y1Left;
    FDataContainer.assign(1, TrcChartItem{});
    FNumChartItems = 0;
    FNumAllocData = 0;
    FAnnoContainer.assign(1, TrcChartItem{});
    FNumAnnoItems = 0;
    FNumAllocAnno = 0;
    FLastElemOnShow = 0;
    FAllocSize = 1000;
    RcClassDefault = 0;
    FAvoidDupMarks = false;
    FDupMarksMinD = 1;

    RcDataCol = clBlack;
    RcFillCol = 0xC0C0C0;
    RcPenStyle = psSolid;
    RcLineWid = 1;
    FTranspItems = false;
    FChartFrameCol = clBlack;
    RcChartCol = 0xFFFFFF;
    RcWindCol = clBtnFace;
    RcGridCol = clBlack;
    FShadowColor = clGrayText;
    RcShadowBakCol = clBtnFace;
    RcShadowStyle = ssFlying;
    F3DRim = 0;
    RcGridStyle = gsNone;
    RcGridDx = 0;
    RcGridDy = 0;
    FChartCaption.clear();
    FCaptTrim = 100;
    FCaptPosX = 0;
    FCaptPosY = -15;
    FCaptAlignment = taRightJustify;
    FCaptAnchorX = cahChartRight;
    FCaptAnchorY = cavChartTop;
    FTextFont->Assign(*Font());
    FTextBkStyle = tbClear;
    FTextAlignment = taCenter;
    FMCurFixed = true;
    FPanGridDx = 1.0;
    FPanGridDy = 1.0;
    FPanGridOffsX = 0;
    FPanGridOffsY = 0;
    FColorMTrace = 0xFFFFFF;
    FMTraceInvert = true;
    FActiveLayer = 1;
    FIsometric = false;
    for (int i = 1; i <= MaxLayers; ++i) {
        FLayerVisib[i] = true;
        FMouseAffLayer[i] = i == 1;
    }
    RcXLabelType = ftNum;
    RcYLabelType = ftNum;

    for (int n = 1; n <= MaxCrossHairs; ++n) {
        TCrossHair& ch = *FCrossHair[n];
        ch.OnChange = nullptr;
        ch.SetCrossHPosX(0);
        ch.SetCrossHPosY(0);
        ch.SetCrossHLayer(n);
        ch.SetCrossHColor(clRed);
        ch.SetCrossHMode(chOff);
        ch.SetCrossHLineType(psDashDotDot);
        ch.SetCrossHLineWid(1);
    }
    for (int n = 1; n <= MaxTextLabels; ++n) {
        TTextLabel& tl = *FTextLabels[n];
        tl.OnChange = nullptr;
        tl.SetTxtLblPosX(0);
        tl.SetTxtLblPosY(0);
        tl.SetTxtLblLayer(1);
        tl.SetTxtLblScreenPos(tlamBoth);
        tl.SetTxtLblAlignment(taCenter);
        tl.SetTxtLblVertAlignment(vaBottom);
        tl.SetTxtLblColorBkg(0xFFFFFF);
        tl.SetTxtLblColorBrd(clBlack);
        tl.SetTxtLblShadowDx(3);
        tl.SetTxtLblShadowDy(3);
        tl.SetTxtLblColorShadow(0x808080);
        tl.SetTxtLblTranspar(false);
        tl.SetTxtLblCaption(QString());
        tl.SetTxtLblFont(Font());
        tl.SetTxtLblVisible(false);
        tl.SetTxtLblMode(tlOff);
    }
    FNumLongTextsData = 0;
    FLongTextsData.Clear();
    FNumLongTextsAnno = 0;
    FLongTextsAnno.Clear();
    FBakGndFile->OnChange = nullptr;
    FBakGndFile->SetName(QString());
    FJointLayers->ResetComp();
    FJointLayers->SetOwner(this);
    HookSubObjects();
    FItemCount.fill(0);
    FItClassVisib.fill(true);
    FAnnoClassVisib.fill(true);
    InstallCursors();
    FGrafBmp->SetPixelFormat(pf32bit);
    FAuxBmp->SetSize(10, 10);
    Fxasp = FAuxBmp->Canvas()->AspectX();
    Fyasp = FAuxBmp->Canvas()->AspectY();
    ResetLayers();

    FSuppressPaint = true;
    SetStdLayout(rcl_X1Bottom_Y1Left);
    ClearZoomHistory();
    FZoomRange.fill(0);
    RcMouseAction = maNone;
    LButtonWasDown = false;
    FMAnchorScrX.fill(0);
    FMAnchorScrY.fill(0);
    FMAnchorRcLoX.fill(0);
    FMAnchorRcLoY.fill(0);
    FMAnchorRcHiX.fill(0);
    FMAnchorRcHiY.fill(0);
    LastMouseX = 0;
    LastMouseY = 0;
    FZoomState = zsNormal;
    MouseBoxState = msNormal;
    FAutoRedraw = true;
}

void TCustomRChart::HookSubObjects() {
    auto style = [this](TObject* sender) { StyleChanged(sender); };
    auto scales = [this](TObject* sender) { ScalePropsChanged(sender); };
    for (int n = 1; n <= MaxCrossHairs; ++n)
        FCrossHair[n]->OnChange = style;
    for (int n = 1; n <= MaxTextLabels; ++n)
        FTextLabels[n]->OnChange = style;
    FBakGndFile->OnChange = style;
    FJointLayers->OnChange = style;
    FJointLayers->SetOwner(this);
    for (int i = 1; i <= MaxLayers; ++i) {
        for (TScaleProps* props : {static_cast<TScaleProps*>(FScalePropsX[i].get()),
                                   static_cast<TScaleProps*>(FScalePropsY[i].get())}) {
            props->OnChange = scales;
            props->DateFormat()->OnChange = scales;
        }
        for (TScale* scale : {FScalesX[i], FScalesY[i]}) {
            scale->OnZoomPan = [this](TObject* sender) { ScaleZoomPan(sender); };
            scale->OnScaleTickDrawn = [this](TObject* sender, TCanvas* canvas, TScaleType type,
                                             double pos, int x, int y) {
                DoOnScaleTickDrawn(sender, canvas, type, pos, x, y);
            };
            scale->OnBeforeTickLabel = [this](TObject* sender, TScaleType type, double pos,
                                              QString& label) {
                DoOnBeforeTickLabel(sender, type, pos, label);
            };
            scale->UseForeignCanvas(FChartBmp->Canvas(), 0, 0);
        }
    }
}

void TCustomRChart::ResetLayers() {
    const TScalePropsHoriz defaultsX;
    const TScalePropsVert defaultsY;
    for (int i = 1; i <= MaxLayers; ++i) {
        TScalePropsHoriz& px = *FScalePropsX[i];
        TScalePropsVert& py = *FScalePropsY[i];
        px.Assign(&defaultsX);
        py.Assign(&defaultsY);
        // Layer i: colour i of the basic palette; odd layers bottom and left, even layers top
        // and right; pairs of layers further out by 30 (X) or 50 (Y) pixels.
        const TColor colour = PredefinedColors[i - 1];
        px.SetColorScale(colour);
        py.SetColorScale(colour);
        px.SetScaleType(i % 2 == 1 ? sctXT : sctXB);
        py.SetScaleType(i % 2 == 1 ? sctYR : sctYL);
        px.SetScalePos((i - 1) / 2 * 30);
        py.SetScalePos((i - 1) / 2 * 50);
        const QString layer = QString::number(i);
        struct TAxisSetup {
            TScale* Scale;
            QString Name;
        };
        for (const TAxisSetup& a :
             {TAxisSetup{FScalesX[i], QStringLiteral("RC_FScale_X_") + layer},
              TAxisSetup{FScalesY[i], QStringLiteral("RC_FScale_Y_") + layer}}) {
            a.Scale->SetSuppressPaint(true);
            a.Scale->SetIsHelperComponent(true);
            a.Scale->SetTransparent(true);
            a.Scale->SetColorBackGnd(RcWindCol);
            a.Scale->SetFrameStyle(fsNone);
            a.Scale->SetBounds(0, 0, Width(), Height());
            a.Scale->SetName(a.Name);
        }
        FScalesX[i]->SetMouseAction(maZoom);
    }
    HookSubObjects();
    for (int i = 1; i <= MaxLayers; ++i) {
        SetScaleProps(FScalesX[i], FScalePropsX[i].get());
        SetScaleProps(FScalesY[i], FScalePropsY[i].get());
    }
}

// ---------------------------------------------------------------------------
// Loading, copying

void TCustomRChart::ChangeScale(TFormScale from, TFormScale to) {
    TCustomControl::ChangeScale(from, to);
    const auto scaled = [&](const void* owner, int which, int current) {
        return ScaledLength(owner, which, current, from, to);
    };
    // The margins first: they hold the axes' labels and captions, which grow with the fonts.
    SetLRim(scaled(this, 0, RcLRim));
    SetRRim(scaled(this, 1, RcRRim));
    SetTRim(scaled(this, 2, RcTRim));
    SetBRim(scaled(this, 3, RcBRim));
    SetCaptPosX(scaled(this, 4, FCaptPosX));
    SetCaptPosY(scaled(this, 5, FCaptPosY));
    ScaleDrawingFont(*FTextFont, from, to);
    for (int i = 1; i <= MaxLayers; ++i)
        for (TScaleProps* axis : {static_cast<TScaleProps*>(FScalePropsX[i].get()),
                                  static_cast<TScaleProps*>(FScalePropsY[i].get())}) {
            axis->SetCaptionPosX(scaled(axis, 0, axis->CaptionPosX()));
            axis->SetCaptionPosY(scaled(axis, 1, axis->CaptionPosY()));
            ScaleDrawingFont(*axis->Font(), from, to);
        }
    for (int n = 1; n <= MaxTextLabels; ++n)
        ScaleDrawingFont(*FTextLabels[n]->Font(), from, to);
}

void TCustomRChart::Loaded() {
    TCustomControl::Loaded();
    for (int i = 1; i <= MaxLayers; ++i) {
        SetScaleProps(FScalesX[i], FScalePropsX[i].get());
        FScalePropsX[i]->SetLoaded();
        SetScaleProps(FScalesY[i], FScalePropsY[i].get());
        FScalePropsY[i]->SetLoaded();
    }
    AdjustScaling();
    Paint();
}

void TCustomRChart::AssignTo(TPersistent* Dest) const {
    if (auto* dst = dynamic_cast<TCustomRChart*>(Dest)) {
        dst->Assign(this);
        return;
    }
    TPersistent::AssignTo(Dest);
}

namespace {

// A container of count items sized to whole steps of allocSize, the items copied.
TRcItemContainer CopyContainer(const TRcItemContainer& source, int count, int allocSize) {
    TRcItemContainer copy(std::size_t(allocSize) * std::size_t(count / allocSize + 1));
    std::copy(source.begin(), source.begin() + count, copy.begin());
    return copy;
}

} // namespace

void TCustomRChart::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TCustomRChart*>(Source);
    if (src == nullptr || src == this) {
        if (src == nullptr)
            TPersistent::Assign(Source);
        return;
    }
    // Counts and item store. The copy holds the items as its own: it belongs to no sharing
    // group, whatever group the source belongs to.
    FAllocSize = src->FAllocSize;
    FNumChartItems = src->FNumChartItems;
    FNumAnnoItems = src->FNumAnnoItems;
    FDataContainer = CopyContainer(src->FDataContainer, FNumChartItems, FAllocSize);
    FNumAllocData = int(FDataContainer.size());
    FAnnoContainer = CopyContainer(src->FAnnoContainer, FNumAnnoItems, FAllocSize);
    FNumAllocAnno = int(FAnnoContainer.size());
    FNumLongTextsData = src->FNumLongTextsData;
    FLongTextsData = src->FLongTextsData;
    FNumLongTextsAnno = src->FNumLongTextsAnno;
    FLongTextsAnno = src->FLongTextsAnno;
    FLastElemOnShow = src->FLastElemOnShow;
    FItemCount = src->FItemCount;
    FItClassVisib = src->FItClassVisib;
    FAnnoClassVisib = src->FAnnoClassVisib;
    FAnnoMode = src->FAnnoMode;
    FAnnoBelowChart = src->FAnnoBelowChart;
    FAnnoTextOnTop = src->FAnnoTextOnTop;
    FAnnosVisible = src->FAnnosVisible;
    FDataTag = src->FDataTag;
    RcClassDefault = src->RcClassDefault;
    DetachFromSharing();

    // Layers.
    FActiveLayer = src->FActiveLayer;
    FLayerVisib = src->FLayerVisib;
    FMouseAffLayer = src->FMouseAffLayer;
    FIsometric = src->FIsometric;

    // Transform, geometry, colours.
    Cpkx = src->Cpkx;
    Cpdx = src->Cpdx;
    Cpky = src->Cpky;
    Cpdy = src->Cpdy;
    RcLRim = src->RcLRim;
    RcRRim = src->RcRRim;
    RcTRim = src->RcTRim;
    RcBRim = src->RcBRim;
    F3DRim = src->F3DRim;
    RcShadowStyle = src->RcShadowStyle;
    Fxasp = src->Fxasp;
    Fyasp = src->Fyasp;
    RcDataCol = src->RcDataCol;
    RcFillCol = src->RcFillCol;
    RcChartCol = src->RcChartCol;
    RcWindCol = src->RcWindCol;
    RcGridCol = src->RcGridCol;
    FChartFrameCol = src->FChartFrameCol;
    FShadowColor = src->FShadowColor;
    RcShadowBakCol = src->RcShadowBakCol;
    RcPenStyle = src->RcPenStyle;
    RcLineWid = src->RcLineWid;
    FTranspItems = src->FTranspItems;
    RcGridStyle = src->RcGridStyle;
    RcGridDx = src->RcGridDx;
    RcGridDy = src->RcGridDy;

    // Caption, texts, marks.
    FChartCaption = src->FChartCaption;
    FCaptPosX = src->FCaptPosX;
    FCaptPosY = src->FCaptPosY;
    FCaptAlignment = src->FCaptAlignment;
    FCaptAnchorX = src->FCaptAnchorX;
    FCaptAnchorY = src->FCaptAnchorY;
    FCaptTrim = src->FCaptTrim;
    FTextBkStyle = src->FTextBkStyle;
    FTextAlignment = src->FTextAlignment;
    FAvoidDupMarks = src->FAvoidDupMarks;
    FDupMarksMinD = src->FDupMarksMinD;

    // Mouse, zoom and control state.
    RcMouseAction = src->RcMouseAction;
    FWasDblClk = src->FWasDblClk;
    LButtonWasDown = src->LButtonWasDown;
    MouseBoxState = src->MouseBoxState;
    MouseBoxX1 = src->MouseBoxX1;
    MouseBoxX2 = src->MouseBoxX2;
    MouseBoxY1 = src->MouseBoxY1;
    MouseBoxY2 = src->MouseBoxY2;
    LastMouseX = src->LastMouseX;
    LastMouseY = src->LastMouseY;
    WindAnchorX = src->WindAnchorX;
    WindAnchorY = src->WindAnchorY;
    WindOldCornerX = src->WindOldCornerX;
    WindOldCornerY = src->WindOldCornerY;
    FMAnchorScrX = src->FMAnchorScrX;
    FMAnchorScrY = src->FMAnchorScrY;
    FMAnchorRcLoX = src->FMAnchorRcLoX;
    FMAnchorRcLoY = src->FMAnchorRcLoY;
    FMAnchorRcHiX = src->FMAnchorRcHiX;
    FMAnchorRcHiY = src->FMAnchorRcHiY;
    FMousePosX = src->FMousePosX;
    FMousePosY = src->FMousePosY;
    FMCurFixed = src->FMCurFixed;
    FPanGridDx = src->FPanGridDx;
    FPanGridDy = src->FPanGridDy;
    FPanGridOffsX = src->FPanGridOffsX;
    FPanGridOffsY = src->FPanGridOffsY;
    FMTrace = src->FMTrace;
    FNumMTrace = src->FNumMTrace;
    FColorMTrace = src->FColorMTrace;
    FMTraceInvert = src->FMTraceInvert;
    FZoomState = src->FZoomState;
    FZoomStack = src->FZoomStack;
    FZStackPoi = src->FZStackPoi;
    FZoomRange = src->FZoomRange;
    FStdLayout = src->FStdLayout;
    FAutoRedraw = src->FAutoRedraw;
    FSuppressPaint = src->FSuppressPaint;
    RcXLabelType = src->RcXLabelType;
    RcYLabelType = src->RcYLabelType;

    // Axis controls and settings, and the other owned objects, each by its Assign; then they
    // are hooked to this chart again (Assign copies the source chart's handlers and owner).
    for (int i = 1; i <= MaxLayers; ++i) {
        FScalesX[i]->Assign(src->FScalesX[i]);
        FScalesY[i]->Assign(src->FScalesY[i]);
        FScalePropsX[i]->Assign(src->FScalePropsX[i].get());
        FScalePropsY[i]->Assign(src->FScalePropsY[i].get());
    }
    FBakGndFile->Assign(src->FBakGndFile.get());
    for (int n = 1; n <= MaxCrossHairs; ++n)
        FCrossHair[n]->Assign(src->FCrossHair[n].get());
    for (int n = 1; n <= MaxTextLabels; ++n)
        FTextLabels[n]->Assign(src->FTextLabels[n].get());
    FJointLayers->Assign(src->FJointLayers.get());
    FTextFont->Assign(*src->FTextFont);
    HookSubObjects();

    OnMouseMoveInChart = src->OnMouseMoveInChart;
    OnMouseEnter = src->OnMouseEnter;
    OnMouseLeave = src->OnMouseLeave;
    OnZoomPan = src->OnZoomPan;
    OnSelectRect = src->OnSelectRect;
    OnRubberBand = src->OnRubberBand;
    OnCrossHairMove = src->OnCrossHairMove;
    OnBeforeCrossHairMove = src->OnBeforeCrossHairMove;
    OnTextLabelMove = src->OnTextLabelMove;
    OnScaleTickDrawn = src->OnScaleTickDrawn;
    OnBeforeTickLabel = src->OnBeforeTickLabel;
    OnBeforeRenderChartItem = src->OnBeforeRenderChartItem;
    OnBeforeRenderText = src->OnBeforeRenderText;
    OnBeforeRenderData = src->OnBeforeRenderData;
    OnDataRendered = src->OnDataRendered;
    OnScalesRendered = src->OnScalesRendered;

    ScalePropsChanged(this);
    AdjustScaling();
    Paint();
}

// ---------------------------------------------------------------------------
// Resize

void TCustomRChart::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const QScopedValueRollback<bool> inSetBounds(FInSetBounds, true);
    const QScopedValueRollback<bool> hold(FSuppressPaint, true);
    AHeight = std::max(AHeight, RcTRim + RcBRim + F3DRim + 20);
    AWidth = std::max(AWidth, RcLRim + RcRRim + F3DRim + 80);
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (FScalePropsX[1] != nullptr) {
        for (int i = 1; i <= MaxLayers; ++i) {
            if (FIsometric)
                IsometricYRange(i, DataAreaWidth(), DataAreaHeight());
            SetScaleProps(FScalesX[i], FScalePropsX[i].get());
            FScalesX[i]->SetBounds(0, 0, AWidth, AHeight);
            FScalesX[i]->SetMarginLeft(RcLRim);
            FScalesX[i]->SetMarginRight(RcRRim + F3DRim - 1);
            SetScaleProps(FScalesY[i], FScalePropsY[i].get());
            FScalesY[i]->SetBounds(0, 0, AWidth, AHeight);
            FScalesY[i]->SetMarginTop(RcTRim);
            FScalesY[i]->SetMarginBottom(RcBRim + F3DRim - 1);
        }
    }
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    AdjustScaling();
}

void TCustomRChart::Resize() {
    if (!FInSetBounds)
        SetBounds(Left(), Top(), Width(), Height());
    TCustomControl::Resize();
}

// ---------------------------------------------------------------------------
// Painting switches and appearance setters

void TCustomRChart::RepaintIfAuto() {
    if (FAutoRedraw || Designing())
        Paint();
}

void TCustomRChart::SetSuppressPaint(bool Value) {
    if (Value == FSuppressPaint)
        return;
    FSuppressPaint = Value;
    if (!Value)
        Paint();
}

void TCustomRChart::PaintAfterHold() {
    if (!FSuppressPaint)
        Paint();
}

void TCustomRChart::StyleChanged(TObject*) {
    RepaintIfAuto();
}

void TCustomRChart::SetScaleCol(TColor Value) {
    FChartFrameCol = Value;
    RepaintIfAuto();
}

void TCustomRChart::SetChartCol(TColor Value) {
    RcChartCol = Value;
    RepaintIfAuto();
}

void TCustomRChart::SetWindCol(TColor Value) {
    RcWindCol = Value;
    RepaintIfAuto();
}

void TCustomRChart::SetGridCol(TColor Value) {
    RcGridCol = Value;
    RepaintIfAuto();
}

void TCustomRChart::SetShadowColor(TColor Value) {
    FShadowColor = Value;
    RepaintIfAuto();
}

void TCustomRChart::SetShadowBakColor(TColor Value) {
    RcShadowBakCol = Value;
    RepaintIfAuto();
}

void TCustomRChart::SetChartCaption(const QString& Value) {
    FChartCaption = Value;
    RepaintIfAuto();
}

void TCustomRChart::SetCaptTrim(int Value) {
    FCaptTrim = Value == 0 ? 0 : std::clamp(Value, 5, 100);
    RepaintIfAuto();
}

void TCustomRChart::SetCaptPosX(int Value) {
    FCaptPosX = Value;
    RepaintIfAuto();
}

void TCustomRChart::SetCaptPosY(int Value) {
    FCaptPosY = Value;
    RepaintIfAuto();
}

void TCustomRChart::SetCaptAlignment(TAlignment Value) {
    FCaptAlignment = Value;
    RepaintIfAuto();
}

void TCustomRChart::SetCaptAnchorX(TCaptionAnchorHoriz Value) {
    FCaptAnchorX = Value;
    RepaintIfAuto();
}

void TCustomRChart::SetCaptAnchorY(TCaptionAnchorVert Value) {
    FCaptAnchorY = Value;
    RepaintIfAuto();
}

void TCustomRChart::SetTextFont(const TFont* Value) {
    if (Value != nullptr)
        FTextFont->Assign(*Value);
}

TFontStyles TCustomRChart::TextFontStyle() const {
    return FTextFont->Style();
}

void TCustomRChart::SetTextFontStyle(TFontStyles Value) {
    FTextFont->SetStyle(Value);
}

void TCustomRChart::SetTextAlignment(TAlignment Value) {
    FTextAlignment = Value;
    RepaintIfAuto();
}

void TCustomRChart::SetAvoidDupMarks(bool Value) {
    if (Value == FAvoidDupMarks)
        return;
    FAvoidDupMarks = Value;
    Paint();
}

void TCustomRChart::SetDupMarksMinD(int Value) {
    if (Value == FDupMarksMinD)
        return;
    FDupMarksMinD = std::clamp(Value, 1, 3);
    Paint();
}

// ---------------------------------------------------------------------------
// Crosshairs and mouse trace

void TCustomRChart::SetCrossHair(int ch, const TCrossHair* Value) {
    if (ch < 1 || ch > MaxCrossHairs || Value == nullptr)
        return;
    FCrossHair[ch]->Assign(Value);
    // The owned crosshair keeps reporting to this chart, whatever handler Value had.
    FCrossHair[ch]->OnChange = [this](TObject* sender) { StyleChanged(sender); };
    RepaintIfAuto();
}

double TCustomRChart::GetCHPosX(int chnum) const {
    return chnum >= 1 && chnum <= MaxCrossHairs ? FCrossHair[chnum]->PosX() : 0;
}

double TCustomRChart::GetCHPosY(int chnum) const {
    return chnum >= 1 && chnum <= MaxCrossHairs ? FCrossHair[chnum]->PosY() : 0;
}

void TCustomRChart::SetCHPosX(int chnum, double value) {
    if (chnum < 1 || chnum > MaxCrossHairs)
        return;
    FCrossHair[chnum]->SetCrossHPosX(value);
    ShowCrossHairMove(chnum);
}

void TCustomRChart::SetCHPosY(int chnum, double value) {
    if (chnum < 1 || chnum > MaxCrossHairs)
        return;
    FCrossHair[chnum]->SetCrossHPosY(value);
    ShowCrossHairMove(chnum);
}

void TCustomRChart::ShowCrossHairMove(int chnum) {
    if (FCrossHair[chnum]->Mode() == chOff)
        return;
    // The kept data picture erases the crosshairs; then they are drawn at their places.
    FChartBmp->Canvas()->Draw(RcLRim, RcTRim, FGrafBmp.get());
    DrawFinish(0, 0, FChartBmp.get(), Canvas());
}

TColoredPoint TCustomRChart::GetMTracePoint(int idx) const {
    if (idx >= 1 && idx <= FNumMTrace)
        return FMTrace[std::size_t(idx - 1)];
    TColoredPoint none;
    none.Flag = 0xFFFF;
    return none;
}

void TCustomRChart::ClearMouseTrace() {
    FNumMTrace = 0;
    Paint();
}

// ---------------------------------------------------------------------------
// Event dispatchers

void TCustomRChart::DoZoomPanEvent() {
    if (OnZoomPan)
        OnZoomPan(this);
}

void TCustomRChart::DoSelectRectEvent(int Layer, double LoX, double LoY, double HiX, double HiY) {
    if (OnSelectRect)
        OnSelectRect(this, Layer, LoX, LoY, HiX, HiY);
}

void TCustomRChart::DoRubberBandEvent(int Layer, double LoX, double LoY, double HiX, double HiY) {
    if (OnRubberBand)
        OnRubberBand(this, Layer, LoX, LoY, HiX, HiY);
}

void TCustomRChart::DoCrossHMoveEvent(TCrossHair* WhichCrossHair) {
    if (OnCrossHairMove)
        OnCrossHairMove(this, WhichCrossHair);
}

void TCustomRChart::DoTxtLblMoveEvent(TTextLabel* WhichTextLabel) {
    if (OnTextLabelMove)
        OnTextLabelMove(this, WhichTextLabel);
}

void TCustomRChart::DoOnScaleTickDrawn(TObject*, TCanvas* Canvas, TScaleType ScaleType,
                                       double CurrentTickPos, int ChartX, int ChartY) {
    if (OnScaleTickDrawn)
        OnScaleTickDrawn(this, Canvas, ScaleType, CurrentTickPos, ChartX, ChartY);
}

void TCustomRChart::DoOnBeforeTickLabel(TObject*, TScaleType ScaleType, double CurrentTickPos,
                                        QString& TickLabel) {
    if (OnBeforeTickLabel)
        OnBeforeTickLabel(this, ScaleType, CurrentTickPos, TickLabel);
}

void TCustomRChart::DoOnBeforeRenderChartItem(TObject* Sender, TrcChartItem& ChartItem, int Index,
                                              bool IsAnnotation) {
    if (OnBeforeRenderChartItem)
        OnBeforeRenderChartItem(Sender, ChartItem, Index, IsAnnotation);
}

// ---------------------------------------------------------------------------
// Mouse messages

void TCustomRChart::MouseEnter() {
    TCustomControl::MouseEnter();
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TCustomRChart::MouseLeave() {
    TCustomControl::MouseLeave();
    if (OnMouseLeave)
        OnMouseLeave(this);
}

bool TCustomRChart::focusNextPrevChild(bool) {
    return false;
}

void TCustomRChart::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const TShiftState shift = ShiftOf(event->modifiers(), event->buttons());
    RunGuarded([&] { WMMouseMoveInChart(shift, pos.x(), pos.y()); });
}

void TCustomRChart::WMMouseMoveInChart(TShiftState Shift, int X, int Y) {
    if (MouseMoveActive)
        return;
    const QScopedValueRollback<bool> active(MouseMoveActive, true);
    MouseMove(Shift, X, Y);
    double wx = 0;
    double wy = 0;
    M2R(FActiveLayer, X, Y, wx, wy);
    const bool inChart = InDataArea(X, Y);
    if (OnMouseMoveInChart)
        OnMouseMoveInChart(this, inChart, Shift, wx, wy);
}
