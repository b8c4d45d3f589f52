#pragma once
// Small value types of the original framework that both the windows and the
// library use.

#include <initializer_list>

// Horizontal alignment of text (list-view columns, text labels).
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// A set of values of a small enumeration (at most 32 values), as the original language's
// "set of": Contains, Include, Exclude, union and comparison.
template <class E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values) {
        for (E v : values)
            FBits |= Bit(v);
    }
    constexpr bool Contains(E v) const { return (FBits & Bit(v)) != 0; }
    constexpr TSet& Include(E v) {
        FBits |= Bit(v);
        return *this;
    }
    constexpr TSet& Exclude(E v) {
        FBits &= ~Bit(v);
        return *this;
    }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr unsigned Bits() const { return FBits; }
    constexpr TSet operator+(TSet other) const { return FromBits(FBits | other.FBits); }
    constexpr TSet operator-(TSet other) const { return FromBits(FBits & ~other.FBits); }
    constexpr bool operator==(const TSet&) const = default;
    static constexpr TSet FromBits(unsigned bits) {
        TSet s;
        s.FBits = bits;
        return s;
    }

private:
    static constexpr unsigned Bit(E v) { return 1u << static_cast<unsigned>(v); }
    unsigned FBits = 0;
};
