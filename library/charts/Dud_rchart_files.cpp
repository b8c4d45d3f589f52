// Dud_rchart: the chart's item files: data and annotation files, copying annotations from
// another chart, and the description file of the data items.

#include "Dud_rchart.h"
#include "Dud_rchart_detail.h"

#include "OsFiles.h"
#include "RtlTextFile.h"

#include <algorithm>

using dud_rchart_detail::IsTextItem;

void TCustomRChart::SaveData(const QString& FName) {
    WriteRcItemFile(FName, TrcItemFileKind::Data, FDataContainer.data(), FNumChartItems,
                    FLongTextsData, FNumLongTextsData);
}

void TCustomRChart::SaveAnno(const QString& FName) {
    WriteRcItemFile(FName, TrcItemFileKind::Anno, FAnnoContainer.data(), FNumAnnoItems,
                    FLongTextsAnno, FNumLongTextsAnno);
}

int TCustomRChart::LoadData(const QString& FName, bool AppendIt) {
    TrcItemFile file;
    if (const int r = ReadRcItemFile(FName, TrcItemFileKind::Data, file); r != 0)
        return r;
    if (!AppendIt) {
        FItemCount.fill(0);
        FLastElemOnShow = 0;
    }
    MergeRcItemFile(
        file, AppendIt,
        {FDataContainer, FNumChartItems, FNumAllocData, FLongTextsData, FNumLongTextsData});
    for (const TrcChartItem& item : file.Items)
        if (item.ItemKind < NumItemKinds)
            ++FItemCount[item.ItemKind];
    AdjustCanInfoOfSharedCharts();
    Paint();
    return int(file.Items.size());
}

int TCustomRChart::LoadAnno(const QString& FName, bool AppendIt) {
    TrcItemFile file;
    if (const int r = ReadRcItemFile(FName, TrcItemFileKind::Anno, file); r != 0)
        return r;
    if (!AppendIt)
        FLastElemOnShow = 0;
    MergeRcItemFile(
        file, AppendIt,
        {FAnnoContainer, FNumAnnoItems, FNumAllocAnno, FLongTextsAnno, FNumLongTextsAnno});
    Paint();
    return int(file.Items.size());
}

void TCustomRChart::CopyAnnoFrom(const TCustomRChart* SrcChart,
                                 const std::vector<std::uint8_t>& ClassFilter, bool AppendIt) {
    if (SrcChart == nullptr)
        return;
    // Taken first, so that a chart can copy from itself.
    const TRcItemContainer source(SrcChart->FAnnoContainer.begin(),
                                  SrcChart->FAnnoContainer.begin() + SrcChart->FNumAnnoItems);
    const TLongTextArray sourceTexts = SrcChart->FLongTextsAnno;
    const int sourceNumTexts = SrcChart->FNumLongTextsAnno;
    const int reserve =
        ClassFilter.empty() ? int(source.size()) : SrcChart->CountAnnoByClass(ClassFilter);

    if (!AppendIt) {
        FNumAnnoItems = 0;
        FLongTextsAnno.Clear();
        FNumLongTextsAnno = 0;
        FLastElemOnShow = 0;
    }
    const int kept = FNumAnnoItems;
    FAnnoContainer.resize(std::size_t(std::max(1, kept + reserve)));
    FNumAllocAnno = kept + reserve;
    int next = kept;
    for (const TrcChartItem& src : source) {
        if (!ClassFilter.empty() &&
            std::find(ClassFilter.begin(), ClassFilter.end(), src.ItemClass) == ClassFilter.end())
            continue;
        TrcChartItem item = src;
        if (IsTextItem(item) && item.LWid != 0) {
            const bool hasText =
                item.LWid >= 1 && item.LWid <= std::min(sourceNumTexts, MaxLongTexts);
            if (hasText && FNumLongTextsAnno < MaxLongTexts) {
                ++FNumLongTextsAnno;
                FLongTextsAnno[FNumLongTextsAnno] = sourceTexts[item.LWid];
                item.LWid = FNumLongTextsAnno;
            } else {
                // No text to copy, or no free slot: the 15 characters of the item stay.
                item.LWid = 0;
            }
        }
        FAnnoContainer[std::size_t(next++)] = item;
    }
    FNumAnnoItems = next;
    Paint();
}

void TCustomRChart::SaveDataASC(const QString& FName) {
    WriteTextFileReplacing(FName, [this](TTextFile& out) {
        for (int i = 0; i < FNumChartItems; ++i) {
            out.WriteLn();
            out.WriteLn(QStringLiteral("------ item %1 ------").arg(i));
            out.WriteLn(QStringLiteral("  ") + ItemDescription(FDataContainer[std::size_t(i)], -1));
        }
    });
}
