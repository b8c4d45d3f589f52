#pragma once
// The data checksum of the vectors and matrices (CRCofData): one CRC-32
// register per byte lane of the element type, each started at $FFFFFFFF and
// advanced by byte k of every element's little-endian image; the result is the
// complemented registers in order, 8 upper-case hex digits each. Not part of
// any unit's interface.

#include "Dud_dstruct.h"
#include "Dud_math1.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dud_detail {

template <class T> class TLaneCRC {
public:
    TLaneCRC() { FCrc.fill(0xFFFFFFFFu); }
    // Advances the registers by Count elements in order.
    void Add(const T* Elements, std::size_t Count) {
        for (std::size_t i = 0; i < Count; ++i) {
            std::array<std::uint8_t, Lanes> bytes;
            std::memcpy(bytes.data(), &Elements[i], Lanes);
            for (std::size_t k = 0; k < Lanes; ++k)
                FCrc[k] = CalcNextCRC32(bytes[k], FCrc[k]);
        }
    }
    QString Text() const {
        QString text;
        text.reserve(static_cast<qsizetype>(8 * Lanes));
        for (const std::uint32_t r : FCrc)
            text += Hex(static_cast<int>(r ^ 0xFFFFFFFFu), 8);
        return text;
    }

private:
    static constexpr std::size_t Lanes = sizeof(T);
    std::array<std::uint32_t, Lanes> FCrc;
};

} // namespace dud_detail
