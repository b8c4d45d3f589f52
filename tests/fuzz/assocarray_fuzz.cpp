// Fuzz target: the associative array's element "assocarray"
// (TAssocArray::ReadFromXMLStream). Conversion errors of the values are the
// reader's answer to bad numbers; anything else must not escape. An element
// that reads must not announce more entries than the input holds bytes (or
// 1,024), and must be written (WriteToXMLStream) and read back with the same
// keys and values. Option byte: bit 0 asks for the identifier "vars" instead
// of the first element, bit 1 clears IgnoreCase, bits 2-7 the granularity.

#include "FuzzTarget.h"

#include "Dud_dstruct.h"

#include <QBuffer>

#include <algorithm>

namespace {

bool Read(TAssocArray& a, const QByteArray& bytes, const QString& id) {
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    return a.ReadFromXMLStream(in, id);
}

} // namespace

SORVAN_FUZZ_TARGET(assocarray) {
    const sorvan_fuzz::TInput in(data, size);
    const QString id = in.Options & 1 ? QStringLiteral("vars") : QString();
    TAssocArray a;
    a.SetIgnoreCase(!(in.Options & 2));
    a.SetGranularity(1 + (in.Options >> 2));
    bool read = false;
    try {
        read = Read(a, in.Rest, id);
    } catch (const EConvertError&) {
        return 0;
    }
    if (!read)
        return 0;
    if (a.NumEntries() > std::max<qsizetype>(in.Rest.size(), 1024) || a.Capacity() < a.NumEntries())
        __builtin_trap();
    for (int i = 1; i <= std::min(a.NumEntries(), 16); ++i) {
        a.ResolveAsNumber(a.Keys(i));
        a.ResolveAsInt(a.Keys(i));
        a.ResolveAsString(a.Keys(i));
    }

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    a.WriteToXMLStream(out, true, QStringLiteral("VARS"));
    TAssocArray back;
    if (!Read(back, out.data(), QStringLiteral("Vars")) || back.NumEntries() != a.NumEntries() ||
        back.DataID() != "vars")
        __builtin_trap();
    for (int i = 1; i <= a.NumEntries(); ++i)
        if (back.Keys(i) != a.Keys(i) || !(back.Values(i) == a.Values(i)))
            __builtin_trap();
    return 0;
}
