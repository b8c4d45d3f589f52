// Dud_rchart: the item store: both item containers with their long texts, the per-kind counts,
// the class visibility and the container-level switches.

#include "Dud_rchart.h"
#include "Dud_rchart_detail.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Single items

namespace {

bool InRange(int idx, int count) {
    return idx >= 0 && idx < count;
}

using dud_rchart_detail::IsTextItem;

TrcChartItem NoItem() {
    TrcChartItem item;
    TCustomRChart::ClearChartItem(item);
    return item;
}

} // namespace

void TCustomRChart::ClearChartItem(TrcChartItem& item) {
    ClearRcChartItem(item);
}

TrcChartItem TCustomRChart::GetChartItem(int idx) const {
    return InRange(idx, FNumChartItems) ? FDataContainer[std::size_t(idx)] : NoItem();
}

void TCustomRChart::SetChartItem(int idx, const TrcChartItem& item) {
    if (InRange(idx, FNumChartItems))
        FDataContainer[std::size_t(idx)] = item;
}

TrcChartItem TCustomRChart::GetAnnoItem(int idx) const {
    return InRange(idx, FNumAnnoItems) ? FAnnoContainer[std::size_t(idx)] : NoItem();
}

void TCustomRChart::SetAnnoItem(int idx, const TrcChartItem& item) {
    if (InRange(idx, FNumAnnoItems))
        FAnnoContainer[std::size_t(idx)] = item;
}

// ---------------------------------------------------------------------------
// Long texts

QString TCustomRChart::ItemFullText(const TrcChartItem& Item, const TLongTextArray& LongTexts,
                                    int NumLongTexts) {
    if (Item.LWid >= 1 && Item.LWid <= std::min(NumLongTexts, MaxLongTexts))
        return LongTexts[Item.LWid];
    return Item.Text.ToString();
}

void TCustomRChart::PutItemText(TrcChartItem& Item, const QString& txt, bool Annotation) {
    TLongTextArray& texts = Annotation ? FLongTextsAnno : FLongTextsData;
    int& used = Annotation ? FNumLongTextsAnno : FNumLongTextsData;
    Item.Text.Assign(txt);
    const bool hasSlot = Item.LWid >= 1 && Item.LWid <= std::min(used, MaxLongTexts);
    if (txt.size() <= ItemShortTextLen) {
        // A slot the item had stays used: slots are never handed out twice.
        Item.LWid = 0;
    } else if (hasSlot) {
        texts[Item.LWid] = txt;
    } else if (used < MaxLongTexts) {
        ++used;
        texts[used] = txt;
        Item.LWid = used;
    } else {
        // The table is full: the item keeps its first 15 characters only.
        Item.LWid = 0;
    }
}

QString TCustomRChart::GetDataLongText(int idx) const {
    if (!InRange(idx, FNumChartItems))
        return QString();
    const TrcChartItem& item = FDataContainer[std::size_t(idx)];
    return IsTextItem(item) ? ItemFullText(item, FLongTextsData, FNumLongTextsData) : QString();
}

void TCustomRChart::SetDataLongText(int idx, const QString& txt) {
    if (!InRange(idx, FNumChartItems))
        return;
    TrcChartItem& item = FDataContainer[std::size_t(idx)];
    if (IsTextItem(item))
        PutItemText(item, txt, false);
}

QString TCustomRChart::GetAnnoLongText(int idx) const {
    if (!InRange(idx, FNumAnnoItems))
        return QString();
    const TrcChartItem& item = FAnnoContainer[std::size_t(idx)];
    return IsTextItem(item) ? ItemFullText(item, FLongTextsAnno, FNumLongTextsAnno) : QString();
}

void TCustomRChart::SetAnnoLongText(int idx, const QString& txt) {
    if (!InRange(idx, FNumAnnoItems))
        return;
    TrcChartItem& item = FAnnoContainer[std::size_t(idx)];
    if (IsTextItem(item))
        PutItemText(item, txt, true);
}

// ---------------------------------------------------------------------------
// Counts and kinds

int TCustomRChart::GetItemCount(TrcItem it) const {
    return it < NumItemKinds ? FItemCount[it] : 0;
}

TrcItem TCustomRChart::GetTypeOfFirstItem() const {
    return FNumChartItems > 0 ? TrcItem(FDataContainer.front().ItemKind) : tkNone;
}

TrcItem TCustomRChart::GetTypeOfLastItem() const {
    return FNumChartItems > 0 ? TrcItem(FDataContainer[std::size_t(FNumChartItems - 1)].ItemKind)
                              : tkNone;
}

// ---------------------------------------------------------------------------
// Switches

void TCustomRChart::SetAllocSize(int a) {
    if (a >= 1 && a <= 1000000)
        FAllocSize = a;
}

void TCustomRChart::SetAnnoMode(bool value) {
    FAnnoMode = value;
    Paint();
}

void TCustomRChart::SetAnnoBelow(bool value) {
    FAnnoBelowChart = value;
    Paint();
}

void TCustomRChart::SetAnnoTextOnTop(bool value) {
    FAnnoTextOnTop = value;
    Paint();
}

void TCustomRChart::SetAnnosVisible(bool value) {
    FAnnosVisible = value;
    FInvalidDataBmp = true;
    Paint();
}

void TCustomRChart::SetDataTag(int value) {
    FDataTag = value;
}

bool TCustomRChart::GetClassVisib(std::uint8_t cnum) const {
    return FItClassVisib[cnum];
}

void TCustomRChart::SetClassVisib(std::uint8_t cnum, bool value) {
    if (FItClassVisib[cnum] == value)
        return;
    FItClassVisib[cnum] = value;
    Paint();
}

bool TCustomRChart::GetAnnoClassVisib(std::uint8_t cnum) const {
    return FAnnoClassVisib[cnum];
}

void TCustomRChart::SetAnnoClassVisib(std::uint8_t cnum, bool value) {
    if (FAnnoClassVisib[cnum] == value)
        return;
    FAnnoClassVisib[cnum] = value;
    Paint();
}

void TCustomRChart::SetClassDefault(std::uint8_t a) {
    // 255 is the "any class" wildcard of the searches.
    if (a != 255)
        RcClassDefault = a;
}

// ---------------------------------------------------------------------------
// Appending

TrcChartItem TCustomRChart::NewItem(TrcItem ItemKind, TCoordMode CoordMode) const {
    TrcChartItem item{};
    item.ItemKind = ItemKind;
    item.Layer = FActiveLayer;
    item.ItemClass = RcClassDefault;
    item.Color = RcDataCol;
    item.PenStyle = RcPenStyle;
    item.Tag = FDataTag;
    // Data items are in world units of their layer whatever overload made them.
    item.CoordMode = FAnnoMode ? CoordMode : cmAllWorld;
    return item;
}

void TCustomRChart::AppendItem(const TrcChartItem& Item) {
    TRcItemContainer& items = FAnnoMode ? FAnnoContainer : FDataContainer;
    int& count = FAnnoMode ? FNumAnnoItems : FNumChartItems;
    int& allocated = FAnnoMode ? FNumAllocAnno : FNumAllocData;
    if (count >= allocated) {
        allocated += FAllocSize;
        items.resize(std::size_t(allocated));
    }
    items[std::size_t(count)] = Item;
    ++count;
    if (!FAnnoMode) {
        ++FItemCount[Item.ItemKind];
        AdjustCanInfoOfSharedCharts();
    }
}

// ---------------------------------------------------------------------------
// Clearing

namespace {

// An emptied container keeps one placeholder slot, with nothing in use or allocated; its long
// texts go with its items.
void EmptyContainer(TRcItemContainer& items, int& count, int& allocated, TLongTextArray& texts,
                    int& numTexts) {
    items.assign(1, TrcChartItem{});
    count = 0;
    allocated = 0;
    texts.Clear();
    numTexts = 0;
}

} // namespace

void TCustomRChart::ClearGraf() {
    // The data long texts are emptied too: no item refers to them any more, and keeping them
    // would use up the 50 slots over repeated clears.
    EmptyContainer(FDataContainer, FNumChartItems, FNumAllocData, FLongTextsData,
                   FNumLongTextsData);
    FItemCount.fill(0);
    FNumMTrace = 0;
    FLastElemOnShow = 0;
    FGrafBmp->SetSize(std::max(0, DataAreaWidth()), std::max(0, DataAreaHeight()));
    InitGraf(FGrafBmp->Canvas(), 0, 0, FGrafBmp->Width(), FGrafBmp->Height());
    AdjustCanInfoOfSharedCharts();
}

void TCustomRChart::ClearAnnotations() {
    EmptyContainer(FAnnoContainer, FNumAnnoItems, FNumAllocAnno, FLongTextsAnno, FNumLongTextsAnno);
    Paint();
}
