// Fuzz target: the number scanners of text (ScanFPNum and its validity tests,
// the integer scanners, the strict run-time conversions) and of streams.
// Option byte: bit 0 UTF-8 text, bits 1-2 the separator mode, bit 3 no exponent.

#include "FuzzTarget.h"

#include "Dud_math1.h"
#include "Dud_streams.h"
#include "RtlNumText.h"

#include <QBuffer>

SORVAN_FUZZ_TARGET(numtext) {
    const sorvan_fuzz::TInput in(data, size);
    const QString text = sorvan_fuzz::Text(in.Rest, in.Options & 1);
    const int separatorMode = 1 + ((in.Options >> 1) & 3) % 3;
    const bool exponent = !(in.Options & 8);

    for (int start : {0, 1, 2, static_cast<int>(text.size())}) {
        int position = start;
        ScanFPNum(text, exponent, separatorMode, position);
        position = start;
        ScanDecimal(text, position);
        position = start;
        ScanHex(text, position);
        position = start;
        ScanOctal(text, position);
        position = start;
        ScanBin(text, position);
    }
    for (TDecPSep sep : {dsSystem, dsDot, dsComma, dsBoth}) {
        IsValidDouble(text, exponent, sep);
        IsValidFPNum(text, sep);
    }
    IsValidDecInt(text);
    IsValidHex(text);
    IsValidOct(text);
    IsValidBin(text);
    StrToIntDefault(text, 0);
    double d = 0;
    std::int32_t i = 0;
    std::int64_t l = 0;
    bool b = false;
    TryStrToFloat(text, d);
    TryStrToInt(text, i);
    TryStrToInt64(text, l);
    TryStrToBool(text, b);

    QByteArray bytes = in.Rest;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    while (!stream.atEnd())
        ScanStreamFPNum(stream, exponent, separatorMode);
    stream.seek(0);
    while (!stream.atEnd())
        ScanStreamDecimal(stream);
    return 0;
}
