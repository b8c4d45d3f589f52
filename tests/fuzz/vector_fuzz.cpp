// Fuzz target: vector text files and stream blocks of TVector and TIntVector
// (LoadFromFile, TVector's with AutoDetect too, and LoadFromStream). Option
// byte: bit 0 the integer vector, bit 1 the stream block instead of the file,
// bit 2 adjusts the size, bit 3 detects a plain list (TVector's file only),
// bits 4-7 the length before, less one.

#include "FuzzTarget.h"
#include "MatrixFuzzSupport.h"

#include "Dud_vector.h"

#include <QBuffer>

namespace {

template <class TVec> void Load(TVec& v, const sorvan_fuzz::TInput& in) {
    const bool adjust = in.Options & 4;
    if (in.Options & 2) {
        QByteArray bytes = in.Rest;
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        v.LoadFromStream(&stream, adjust);
        return;
    }
    const QString file = sorvan_fuzz::ScratchFile(in.Rest);
    if constexpr (std::is_same_v<TVec, TVector>)
        v.LoadFromFile(file, adjust, in.Options & 8);
    else
        v.LoadFromFile(file, adjust);
}

template <class TVec> void Run(const sorvan_fuzz::TInput& in) {
    TVec v;
    const int before = 1 + (in.Options >> 4);
    v.Resize(before);
    Load(v, in);
    sorvan_fuzz::RequireBoundedSize(v.NrOfElem(), before, in.Rest.size());
    (void)v.GetVal(v.NrOfElem());
}

} // namespace

SORVAN_FUZZ_TARGET(vector) {
    const sorvan_fuzz::TInput in(data, size);
    if (in.Options & 1)
        Run<TIntVector>(in);
    else
        Run<TVector>(in);
    return 0;
}
