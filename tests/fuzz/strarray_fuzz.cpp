// Fuzz target: the string-array element "strarray" (TStringArray::ReadFromOpenXMLFile). An
// array must never grow beyond what the input can announce (more columns than the file's bytes
// and StrArrayXmlColumnAllowance, or more cells than its bytes and StrArrayXmlCellAllowance,
// fail the read). An element that reads is
// sorted (every stored row shown once, keys in order), compacted (GarbageCollection) and written
// (WriteToOpenXMLFile); it must write the same as before, and read back into a new array that
// writes the same again. Option byte: bit 0 asks for the identifier "s1" instead of the first
// element, bit 1 fills a 3 x 3 array before reading, bit 2 sorts descending.

#include "FuzzTarget.h"

#include "Dud_dstruct.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"

#include <QFile>

#include <algorithm>

namespace {

// The element the array writes, as bytes: its size and every text, in displayed order.
QByteArray Written(const TStringArray& a, const QString& file) {
    TTextFile f(file);
    f.Rewrite();
    a.WriteToOpenXMLFile(f, true, QStringLiteral("s1"));
    f.Close();
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    return in.readAll();
}

// A-Z folded, as the sort keys are.
QString Folded(QString s) {
    for (QChar& c : s)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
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
    // Any file may announce the allowances of columns and cells (column 0 included); beyond
    // them a column or a cell needs a byte of the input each.
    const long long bytes = in.Rest.size();
    const long long cols = array.NrOfColumns(), rows = array.NrOfRows();
    if (cols > std::max(bytes, StrArrayXmlColumnAllowance) ||
        (cols + 1) * rows > std::max(bytes, StrArrayXmlCellAllowance))
        __builtin_trap();
    // The checks below visit every cell several times; large tables (the reader's bound allows
    // a million cells) are left at the bound check, so the engine keeps its pace.
    if (!read || (array.NrOfColumns() + 1LL) * array.NrOfRows() > 65536)
        return 0;

    // Sorting shows every stored row once, in key order; compaction keeps every text.
    TStringArray sorted;
    sorted.Assign(&array);
    const bool descending = in.Options & 4;
    sorted.Sort(1, 0, !descending);
    std::vector<bool> shown(std::size_t(sorted.NrOfRows()) + 1, false);
    for (int r = 1; r <= sorted.NrOfRows(); ++r) {
        const int p = sorted.SortOrder(r);
        if (p < 1 || p > sorted.NrOfRows() || shown[std::size_t(p)])
            __builtin_trap();
        shown[std::size_t(p)] = true;
        if (r > 1) {
            const QString a = Folded(sorted.Elem(1, r - 1)), b = Folded(sorted.Elem(1, r));
            if (descending ? a < b : b < a)
                __builtin_trap();
        }
    }
    sorted.UnSort();
    sorted.GarbageCollection();
    // A scratch file that cannot be written (a full disk on the shared machine) says nothing
    // about the reader: the input is passed over.
    try {
        const QString out = file + QStringLiteral(".out");
        const QByteArray written = Written(array, out);
        if (Written(sorted, out) != written)
            __builtin_trap();

        TStringArray again;
        TTextFile back(out);
        back.Reset();
        const bool readBack = again.ReadFromOpenXMLFile(back, QStringLiteral("S1"));
        back.Close();
        if (!readBack || Written(again, out) != written)
            __builtin_trap();
    } catch (const EInOutError&) {
        return 0;
    }
    return 0;
}
