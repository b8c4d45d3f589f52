#pragma once
// Helpers of the vector tests: a vector made from a list of values, and the
// values of a vector as a std::vector.

#include "Dud_vector.h"

#include <initializer_list>
#include <vector>

// Resizes v to the values and stores them, each through SetVal.
template <class V> void SetValues(V& v, std::initializer_list<typename V::TElem> values) {
    v.Resize(static_cast<int>(values.size()));
    int i = 1;
    for (const auto x : values)
        v.SetVal(i++, x);
}

// A TVector or TIntVector named "V" holding the values.
template <class V> struct With : V {
    With(std::initializer_list<typename V::TElem> values) {
        this->SetName("V");
        SetValues(*this, values);
    }
};

// Elements 1..NrOfElem.
template <class V> std::vector<typename V::TElem> Values(const V& v) {
    std::vector<typename V::TElem> out;
    for (int i = 1; i <= v.NrOfElem(); ++i)
        out.push_back(v.Elem(i));
    return out;
}
