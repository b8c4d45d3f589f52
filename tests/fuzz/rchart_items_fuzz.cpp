// Fuzz target: the chart's binary item files (ReadRcItemFile, MergeRcItemFile, WriteRcItemFile,
// ItemDescription), the readers behind TCustomRChart::LoadData and LoadAnno. Option byte: bit 0
// reads an annotation file instead of a data file, bit 1 appends, bits 2-7 the items and long
// texts the container holds before (0..63, the texts at most 50).
// A file that reads must hold what its header announced, merge into the container within its
// 50 long-text slots with every text item's slot in use or 0, and write and read back the same
// records.

#include "FuzzTarget.h"

#include "Dud_rchart_item.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool SameRecord(const TrcChartItem& a, const TrcChartItem& b) {
    return std::memcmp(&a.x, &b.x, 4 * sizeof(double)) == 0 && a.Color == b.Color &&
           a.FillColor == b.FillColor && a.ShadowColor == b.ShadowColor &&
           a.HiLightColor == b.HiLightColor && a.PenStyle.Value == b.PenStyle.Value &&
           a.Tag == b.Tag && a.LWid == b.LWid && a.ItemClass == b.ItemClass &&
           a.ItemKind.Value == b.ItemKind.Value && a.Layer == b.Layer && a.Transp == b.Transp &&
           a.FrameStyle.Value == b.FrameStyle.Value && a.Text.ToString() == b.Text.ToString() &&
           a.Param1 == b.Param1 && a.Param2 == b.Param2 && a.Param3 == b.Param3 &&
           a.CoordMode.Value == b.CoordMode.Value;
}

} // namespace

SORVAN_FUZZ_TARGET(rchart_items) {
    const sorvan_fuzz::TInput in(data, size);
    const TrcItemFileKind kind = (in.Options & 1) ? TrcItemFileKind::Anno : TrcItemFileKind::Data;
    const bool append = (in.Options & 2) != 0;
    const int before = in.Options >> 2;
    const QString file = sorvan_fuzz::ScratchFile(in.Rest);

    TrcItemFile read;
    const int result = ReadRcItemFile(file, kind, read);
    Require(result == 0 || result == rcfFileError || result == rcfWrongHeader);
    if (result != 0) {
        Require(read.Items.empty() && read.LongTexts.isEmpty());
        return 0;
    }
    Require(104 * (read.Items.size() + 1) <= std::size_t(in.Rest.size()));
    Require(read.LongTexts.size() <= MaxLongTexts);
    for (const TrcChartItem& it : read.Items) {
        Require(it.Text.Length <= ItemShortTextLen);
        Require(it.PenStyle.Value <= psAlternate && it.FrameStyle.Value <= fsEngraved);
    }

    // Into a container that already holds items and long texts.
    TRcItemContainer items(std::size_t(before) + 1);
    int count = before;
    int allocated = before;
    TLongTextArray texts;
    int numTexts = std::min(before, MaxLongTexts);
    for (int k = 1; k <= numTexts; ++k) texts[k] = QStringLiteral("kept");
    MergeRcItemFile(read, append, {items, count, allocated, texts, numTexts});
    const int kept = append ? before : 0;
    Require(count == kept + int(read.Items.size()) && allocated == count);
    Require(int(items.size()) >= count);
    Require(numTexts >= 0 && numTexts <= MaxLongTexts);
    for (int i = 0; i < count; ++i) {
        const TrcChartItem& it = items[std::size_t(i)];
        if (i >= kept && (it.ItemKind == tkText || it.ItemKind == tkTextOfs))
            Require(it.LWid >= 0 && it.LWid <= numTexts);
        if (i < 256) ItemDescription(it, -1);
    }

    // What was read writes and reads back record for record.
    const QString copy = file + QStringLiteral(".copy");
    TLongTextArray lines;
    for (int k = 1; k <= int(read.LongTexts.size()); ++k) lines[k] = read.LongTexts[k - 1];
    WriteRcItemFile(copy, kind, read.Items.data(), int(read.Items.size()), lines,
                    int(read.LongTexts.size()));
    TrcItemFile again;
    Require(ReadRcItemFile(copy, kind, again) == 0);
    Require(again.Items.size() == read.Items.size());
    Require(again.LongTexts.size() == read.LongTexts.size());
    for (std::size_t i = 0; i < read.Items.size(); ++i)
        Require(SameRecord(read.Items[i], again.Items[i]));
    QFile::remove(copy);
    return 0;
}
