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
    // Advances the registers by Count elements of all-zero bytes without
    // visiting each: a zero byte moves a register by a fixed linear map over
    // GF(2), so Count of them are the product of the map's powers 2^k for the
    // bits k of Count. Short runs are fed byte by byte.
    void AddZeros(std::uint64_t Count) {
        if (Count < 64) {
            for (; Count != 0; --Count)
                for (std::uint32_t& r : FCrc)
                    r = CalcNextCRC32(0, r);
            return;
        }
        const auto& powers = ZeroBytePowers();
        for (std::size_t k = 0; Count != 0; ++k, Count >>= 1)
            if (Count & 1)
                for (std::uint32_t& r : FCrc)
                    r = Apply(powers[k], r);
    }
    QString Text() const {
        QString text;
        text.reserve(static_cast<qsizetype>(8 * Lanes));
        for (const std::uint32_t r : FCrc)
            text += Hex(static_cast<int>(r ^ 0xFFFFFFFFu), 8);
        return text;
    }

private:
    // A linear map of a register: column j is the image of bit j.
    using TBitMatrix = std::array<std::uint32_t, 32>;
    static std::uint32_t Apply(const TBitMatrix& m, std::uint32_t v) {
        std::uint32_t out = 0;
        for (std::size_t j = 0; v != 0; ++j, v >>= 1)
            if (v & 1)
                out ^= m[j];
        return out;
    }
    // Element k: the map of 2^k zero bytes.
    static const std::array<TBitMatrix, 64>& ZeroBytePowers() {
        static const std::array<TBitMatrix, 64> powers = [] {
            std::array<TBitMatrix, 64> p{};
            for (std::size_t j = 0; j < 32; ++j)
                p[0][j] = CalcNextCRC32(0, std::uint32_t{1} << j);
            for (std::size_t k = 1; k < 64; ++k)
                for (std::size_t j = 0; j < 32; ++j)
                    p[k][j] = Apply(p[k - 1], p[k - 1][j]);
            return p;
        }();
        return powers;
    }
    static constexpr std::size_t Lanes = sizeof(T);
    std::array<std::uint32_t, Lanes> FCrc;
};

} // namespace dud_detail
