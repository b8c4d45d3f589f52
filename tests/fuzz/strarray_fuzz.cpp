// Fuzz target: the string-array element "strarray" (TStringArray::ReadFromOpenXMLFile). An
// array must never grow beyond what the input can announce (a count above the file's bytes and
// 1,024 is refused). An element that reads is sorted, compacted (GarbageCollection) and written
// (WriteToOpenXMLFile), and must read back with the same size and texts. Option byte: bit 0 asks
// for the identifier "s1" instead of the first element, bit 1 fills a 3 x 3 array before reading,
// bit 2 sorts descending.

#include "FuzzTarget.h"

#include "Dud_dstruct.h"
#include "RtlTextFile.h"

#include <algorithm>

namespace {

bool SameTexts(const TStringArray& a, const TStringArray& b) {
    if (a.NrOfColumns() != b.NrOfColumns() || a.NrOfRows() != b.NrOfRows()) return false;
    for (int r = 1; r <= a.NrOfRows(); ++r)
        for (int c = 0; c <= a.NrOfColumns(); ++c)
            if (a.Elem(c, r) != b.Elem(c, r)) return false;
    return true;
}

// A-Z folded, as the sort keys are.
QString Folded(QString s) {
    for (QChar& c : s)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return s;
}

} // namespace

SORVAN_FUZZ_TARGET(strarray) {
    const sorvan_fuzz::TInput in(data, size);
    const QString file = sorvan_fuzz::ScratchFile(in.Rest);
    const QString id = in.Options & 1 ? QStringLiteral("s1") : QString();
    TStringArray array;
    if (in.Options & 2) {
        array.Resize(3, 3);
        array.Fill(QStringLiteral("before"));
    }
    TTextFile f(file);
    f.Reset();
    const bool read = array.ReadFromOpenXMLFile(f, id);
    f.Close();
    const long long limit = std::max<long long>(in.Rest.size(), 1024);
    if (array.NrOfColumns() > std::max(limit, 3LL) || array.NrOfRows() > std::max(limit, 3LL))
        __builtin_trap();
    if (!read) return 0;

    // Sorting shows every stored row once, in key order; compaction keeps every text.
    TStringArray sorted;
    sorted.Assign(&array);
    const bool descending = in.Options & 4;
    sorted.Sort(1, 0, !descending);
    std::vector<bool> shown(std::size_t(sorted.NrOfRows()) + 1, false);
    for (int r = 1; r <= sorted.NrOfRows(); ++r) {
        const int p = sorted.SortOrder(r);
        if (p < 1 || p > sorted.NrOfRows() || shown[std::size_t(p)]) __builtin_trap();
        shown[std::size_t(p)] = true;
        if (r > 1) {
            const QString a = Folded(sorted.Elem(1, r - 1)), b = Folded(sorted.Elem(1, r));
            if (descending ? a < b : b < a) __builtin_trap();
        }
    }
    sorted.UnSort();
    sorted.GarbageCollection();
    if (!SameTexts(array, sorted)) __builtin_trap();

    f.Rewrite();
    array.WriteToOpenXMLFile(f, true, QStringLiteral("s1"));
    f.Close();
    TStringArray again;
    f.Reset();
    if (!again.ReadFromOpenXMLFile(f, QStringLiteral("S1")) || !SameTexts(array, again))
        __builtin_trap();
    f.Close();
    return 0;
}
