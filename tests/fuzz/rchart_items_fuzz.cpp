// Fuzz target: the chart's binary item files (ReadRcItemFile, MergeRcItemFile, EncodeRcItemFile,
// ItemDescription), the readers behind TCustomRChart::LoadData and LoadAnno. Option byte: bit 0
// reads an annotation file instead of a data file, bit 1 appends, bits 2-7 the items and long
// texts the container holds before (0..63, the texts at most 50).
// A file that reads must hold what its header announced, merge into the container within its
// 50 long-text slots with every text item's slot in use or 0, and encode, read back and encode
// again to the same bytes.

#include "FuzzTarget.h"

#include "Dud_rchart_item.h"

#include <QBuffer>

#include <algorithm>
#include <cstdlib>

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// The bytes of an item file holding what was read.
QByteArray Encode(TrcItemFileKind Kind, const TrcItemFile& File) {
    TLongTextArray lines;
    for (int k = 1; k <= int(File.LongTexts.size()); ++k)
        lines[k] = File.LongTexts[k - 1];
    return EncodeRcItemFile(Kind, File.Items.data(), int(File.Items.size()), lines,
                            int(File.LongTexts.size()));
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
    for (int k = 1; k <= numTexts; ++k)
        texts[k] = QStringLiteral("kept");
    MergeRcItemFile(read, append, {items, count, allocated, texts, numTexts});
    const int kept = append ? before : 0;
    Require(count == kept + int(read.Items.size()) && allocated == count);
    Require(int(items.size()) >= count);
    Require(numTexts >= 0 && numTexts <= MaxLongTexts);
    for (int i = 0; i < count; ++i) {
        const TrcChartItem& it = items[std::size_t(i)];
        if (i >= kept && (it.ItemKind == tkText || it.ItemKind == tkTextOfs))
            Require(it.LWid >= 0 && it.LWid <= numTexts);
        if (i < 256)
            ItemDescription(it, -1);
    }

    // What was read encodes, reads back the same and encodes to the same bytes again (in
    // memory: the file writer adds only the replacement file, whose flush to the disk would
    // slow every run).
    QByteArray first = Encode(kind, read);
    QBuffer buffer(&first);
    buffer.open(QIODevice::ReadOnly);
    TrcItemFile again;
    Require(ReadRcItemFile(buffer, kind, again) == 0);
    Require(again.Items.size() == read.Items.size());
    Require(again.LongTexts.size() == read.LongTexts.size());
    Require(Encode(kind, again) == first);
    return 0;
}
