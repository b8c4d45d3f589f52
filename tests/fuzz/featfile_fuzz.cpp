// Fuzz target: the feature-matrix file (TFeatureMatrix::LoadFromOpenFile). A
// file that reads must not hold more cells than its length allows; the typed
// accessors run over its first cells; what it holds (up to 65,536 cells) is
// saved (SaveToOpenFile) and must read back with the same counts and give the
// same text when saved again. Option byte: none.

#include "FuzzTarget.h"

#include "Dud_dstruct.h"
#include "RtlTextFile.h"

#include <QFile>

#include <algorithm>

namespace {

QByteArray SavedText(const TFeatureMatrix& m, TTextFile& f) {
    f.Rewrite();
    m.SaveToOpenFile(f);
    f.Close();
    QFile saved(f.FileName());
    return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
}

int Loaded(TFeatureMatrix& m, TTextFile& f) {
    f.Reset();
    const int status = m.LoadFromOpenFile(f);
    f.Close();
    return status;
}

// Every typed reading of a cell either converts or raises the unit's or the
// conversion error.
void ReadCell(const TFeatureMatrix& m, int fix, int obj) {
    const auto attempt = [](auto read) {
        try {
            read();
        } catch (const EDudDStructError&) {
        } catch (const EConvertError&) {
        }
    };
    attempt([&] { m.GetFeatValStr(fix, obj); });
    attempt([&] { m.GetFeatValInt(fix, obj); });
    attempt([&] { m.GetFeatValDouble(fix, obj); });
    attempt([&] { m.GetFeatValTriState(fix, obj); });
}

} // namespace

SORVAN_FUZZ_TARGET(featfile) {
    const sorvan_fuzz::TInput in(data, size);
    TTextFile f(sorvan_fuzz::ScratchFile(in.Rest));
    TFeatureMatrix m;
    if (Loaded(m, f) != 0)
        return 0;
    const long long cells = static_cast<long long>(m.NFeatures()) * m.NObjects();
    if (cells > std::max(64LL * in.Rest.size(), 1LL << 20))
        __builtin_trap();
    for (int fix = 0; fix <= std::min(m.NFeatures(), 8) + 1; ++fix)
        for (int obj = 0; obj <= std::min(m.NObjects(), 8) + 1; ++obj)
            ReadCell(m, fix, obj);
    // The round trip walks every cell three times: large empty tables would
    // only slow the search down.
    if (cells > 65536)
        return 0;

    // What was read is saved and reads back the same: its save gives the same text.
    const QByteArray first = SavedText(m, f);
    TFeatureMatrix back;
    if (Loaded(back, f) != 0 || back.NFeatures() != m.NFeatures() ||
        back.NObjects() != m.NObjects() || SavedText(back, f) != first)
        __builtin_trap();
    return 0;
}
