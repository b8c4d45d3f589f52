#pragma once
// Dud_univconst: the library's shared mathematical constants and range bounds
// as 80-bit extended values, given by their exact bit patterns, the table of
// ln(n!) for n = 0..1000, and the 10-byte image of an extended value that the
// stream and file formats use.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

using Extended = long double;
static_assert(sizeof(long double) == 16 && std::numeric_limits<long double>::digits == 64,
              "Extended must be the x87 80-bit type");

// The 10-byte little-endian image: 64-bit mantissa (explicit leading bit),
// then the 16-bit word of sign and biased exponent (bias 16383).
using TExtendedBytes = std::array<std::uint8_t, 10>;

// Writes the 10-byte image of x to out.
inline void ExtendedToBytes(const Extended& x, std::uint8_t* out) {
    std::memcpy(out, &x, 10); // the x87 image is the first 10 bytes
}

inline TExtendedBytes ExtendedToBytes(const Extended& x) {
    TExtendedBytes out;
    std::memcpy(out.data(), &x, out.size()); // the x87 image is the first 10 bytes
    return out;
}

inline Extended ExtendedFromBytes(const std::uint8_t* bytes) {
    Extended x = 0; // zeroes the six padding bytes too
    std::memcpy(&x, bytes, 10);
    return x;
}

inline Extended ExtendedFromBytes(const TExtendedBytes& bytes) {
    return ExtendedFromBytes(bytes.data());
}

// The extended value with the given sign-and-exponent word and mantissa.
constexpr Extended ExtendedFromWords(std::uint16_t signExp, std::uint64_t mantissa) {
    struct Image {
        std::uint64_t mantissa;
        std::uint16_t signExp;
        std::uint16_t padding[3];
    };
    return std::bit_cast<Extended>(Image{mantissa, signExp, {0, 0, 0}});
}

constexpr Extended uc_e = ExtendedFromWords(0x4000, 0xADF85458A2BB4A9AULL);
constexpr Extended uc_etom1 = ExtendedFromWords(0x3FFD, 0xBC5AB1B16779BE36ULL);
constexpr Extended uc_lg2 = ExtendedFromWords(0x3FFD, 0x9A209A84FBCFF798ULL);
constexpr Extended uc_lg5 = ExtendedFromWords(0x3FFE, 0xB2EFB2BD82180434ULL);
constexpr Extended uc_lge = ExtendedFromWords(0x3FFD, 0xDE5BD8A937287195ULL);
constexpr Extended uc_lgPi = ExtendedFromWords(0x3FFD, 0xFE8A6D98DD1DD807ULL);
constexpr Extended uc_ln10 = ExtendedFromWords(0x4000, 0x935D8DDDAAA8AC17ULL);
constexpr Extended uc_ln2 = ExtendedFromWords(0x3FFE, 0xB17217F7D1CF79ABULL);
constexpr Extended uc_lnPi = ExtendedFromWords(0x3FFF, 0x928682473D0DE85EULL);
constexpr Extended uc_PiH = ExtendedFromWords(0x3FFF, 0xC90FDAA22168C235ULL);
constexpr Extended uc_PiSqr = ExtendedFromWords(0x4002, 0x9DE9E64DF22EF2D2ULL);
constexpr Extended uc_Pitom1 = ExtendedFromWords(0x3FFD, 0xA2F9836E4E441529ULL);
constexpr Extended uc_sqrt2 = ExtendedFromWords(0x3FFF, 0xB504F333F9DE6485ULL);
constexpr Extended uc_sqrt2pi = ExtendedFromWords(0x4000, 0xA06C98FFB1382CB2ULL);
constexpr Extended uc_sqrt2pitom1 = ExtendedFromWords(0x3FFD, 0xCC42299EA1B28468ULL);
constexpr Extended uc_GoldenR = ExtendedFromWords(0x3FFF, 0xCF1BBCDCBFA53E0AULL);
constexpr Extended uc_MinReal = ExtendedFromWords(0x3F7E, 0xFCA0293C42765B07ULL);
constexpr Extended uc_MaxReal = ExtendedFromWords(0x407D, 0xFFC99E3C66FD68D2ULL);
constexpr Extended uc_MinSingle = ExtendedFromWords(0x3F6A, 0x89040A0F4C80569DULL);
constexpr Extended uc_MaxSingle = ExtendedFromWords(0x407E, 0xFFC99E3C66FD68D2ULL);
constexpr Extended uc_MinDouble = ExtendedFromWords(0x3BCD, 0x818995CE7AA0E1B2ULL);
constexpr Extended uc_MaxDouble = ExtendedFromWords(0x43FE, 0xF2168983B9DBB273ULL);
constexpr Extended uc_MinExtended = ExtendedFromWords(0x0000, 0x0000000000000001ULL);
constexpr Extended uc_MaxExtended = ExtendedFromWords(0x7FFE, 0xECB12AED7F5875E1ULL);
constexpr Extended uc_lnMinDouble = ExtendedFromWords(0xC008, 0xBA1B6684AC474500ULL);
constexpr Extended uc_lnMaxDouble = ExtendedFromWords(0x4008, 0xB16E847EE37C422EULL);
constexpr Extended uc_lnMaxExtended = ExtendedFromWords(0x400C, 0xB171C7AB26A28A52ULL);
constexpr Extended uc_lnMinExtended = ExtendedFromWords(0xC00C, 0xB21B457D80BDDC0CULL);
constexpr Extended uc_lnMinReal = ExtendedFromWords(0xC005, 0xB178E32221D34F6DULL);
constexpr Extended uc_lnMaxReal = ExtendedFromWords(0x4005, 0xB00EC6F8CBF2E56FULL);
constexpr Extended uc_lnMinSingle = ExtendedFromWords(0xC005, 0xCE6BF66052006FA1ULL);
constexpr Extended uc_lnMaxSingle = ExtendedFromWords(0x4005, 0xB171AB28BB968462ULL);

// ln(n!) for n = 0..1000, correctly rounded to double.
extern const double uc_LnFactorial[1001];
