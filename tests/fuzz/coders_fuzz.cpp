// Fuzz target: the run-length decoder, the base-85 decoder and the UU string
// decoder on any input, and each coder's round trip, which must give the
// input back. Option byte: bits 0-3 the run-length block length - 1.

#include "FuzzTarget.h"

#include "Dud_dstruct.h"
#include "Dud_stringl.h"

#include <QBuffer>

namespace {

[[noreturn]] void Fail() {
    __builtin_trap();
}

// Takes every waiting block of the coder into out.
void Drain(TRLEncoder& coder, TBytes& block, QByteArray& out, bool more) {
    if (!more)
        return;
    coder.GetResult(block);
    out.append(reinterpret_cast<const char*>(block.data()), coder.BufLeng());
}

} // namespace

SORVAN_FUZZ_TARGET(coders) {
    const sorvan_fuzz::TInput in(data, size);
    const QByteArray& bytes = in.Rest;

    // Run-length: decode anything; encode and decode back.
    TRLEncoder coder;
    coder.SetBufLeng(1 + (in.Options & 15));
    TBytes block;
    QByteArray decoded;
    for (char c : bytes)
        Drain(coder, block, decoded, coder.Decode(static_cast<std::uint8_t>(c)));
    for (int n; (n = coder.FlushDecoded(block)) > 0;)
        decoded.append(reinterpret_cast<const char*>(block.data()), n);

    coder.Reset();
    QByteArray encoded;
    const TBytes input(bytes.begin(), bytes.end());
    Drain(coder, block, encoded, coder.Encode(input, static_cast<int>(input.size())));
    while (coder.Encode(input, 0))
        Drain(coder, block, encoded, true);
    for (int n; (n = coder.Finish(block)) > 0;) {
        encoded.append(reinterpret_cast<const char*>(block.data()), n);
        if (n < coder.BufLeng())
            break;
    }
    coder.Reset();
    QByteArray roundTrip;
    for (char c : encoded)
        Drain(coder, block, roundTrip, coder.Decode(static_cast<std::uint8_t>(c)));
    for (int n; (n = coder.FlushDecoded(block)) > 0;)
        roundTrip.append(reinterpret_cast<const char*>(block.data()), n);
    if (roundTrip != bytes)
        Fail();

    // Base-85: decode anything; encode and decode back.
    QByteArray source = bytes, text, back, sink;
    QBuffer src(&source), dst(&sink);
    src.open(QIODevice::ReadOnly);
    dst.open(QIODevice::WriteOnly);
    DecodeASCII85(src, dst);
    src.seek(0);
    QBuffer txt(&text);
    txt.open(QIODevice::WriteOnly);
    EncodeASCII85(src, txt);
    txt.close();
    txt.open(QIODevice::ReadOnly);
    QBuffer out(&back);
    out.open(QIODevice::WriteOnly);
    if (DecodeASCII85(txt, out) != 0 || back != bytes)
        Fail();

    // UU strings: decode anything; short texts go there and back.
    const QString latin = QString::fromLatin1(bytes);
    UUDecodeStr(latin);
    if (latin.size() < 96 && UUDecodeStr(UUEncodeStr(latin)) != latin)
        Fail();
    return 0;
}
