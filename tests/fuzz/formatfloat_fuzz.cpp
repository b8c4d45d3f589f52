// Fuzz target: FormatFloat pictures. The first eight bytes give the value
// (any bit pattern, so infinities and NaNs too), the rest the picture.

#include "FuzzTarget.h"

#include "RtlNumText.h"

#include <cstring>

SORVAN_FUZZ_TARGET(formatfloat) {
    double value = 0;
    const std::size_t head = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, head);
    const QString picture = QString::fromLatin1(reinterpret_cast<const char*>(data) + head,
                                                static_cast<qsizetype>(size - head));
    FormatFloat(picture, value);
    FormatFloat(picture, -value);
    FormatFloat(picture, 0.0);
    FloatToStr(value);
    FormatGeneral(value, static_cast<int>(size % 20));
    return 0;
}
