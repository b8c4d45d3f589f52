#pragma once
// Internals shared by the .cpp files of Dud_vector: the storage allocator and
// the element arithmetic, which wraps in 32 bits for integers. Not part of
// the unit's interface.

#include <cstddef>
#include <cstdint>

namespace dud_detail {

// Allocates the zeroed storage of every vector (calloc semantics: null when
// the block cannot be had). Tests replace it to simulate an exhausted heap.
extern void* (*VectorCalloc)(std::size_t count, std::size_t size);

// Sums, differences and products of elements: plain for doubles, modulo 2^32
// for 32-bit integers (defined wrap-around instead of overflow).
inline double WrapAdd(double a, double b) {
    return a + b;
}
inline double WrapSub(double a, double b) {
    return a - b;
}
inline double WrapMul(double a, double b) {
    return a * b;
}
inline std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

} // namespace dud_detail
