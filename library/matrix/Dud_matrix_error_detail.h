#pragma once
// The matrix unit's error channel (see Dud_matrix.h): its memory error, the
// allocations that raise it, and the raise that keeps a caught failure's
// cause. Every block, copy and work array of TMatrix, TIntMatrix, TMat3D and
// TMat4D that can fail to be had goes through here. Not part of the unit's
// interface.

#include "Dud_base.h"

#include "RtlExceptions.h"

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace dud_detail {

// EDudMatrixError "not enough memory on heap", named after Owner.
EDudMatrixError MatrixMemoryError(const TComponent& Owner);

// Raises EDudMatrixError Text, named after Owner, from inside a handler: the
// exception being handled is nested in it (std::rethrow_if_nested reaches
// it), so that its type and error code travel on under the unit's message.
[[noreturn]] void RaiseMatrixErrorFrom(const TComponent& Owner, const char* Text);

// Runs Work, which allocates, and returns what it returns; a failure to
// allocate (std::bad_alloc, or the std::length_error of a container asked for
// an impossible size) raises MatrixMemoryError(Owner) instead. Anything else
// passes unchanged.
template <class TWork> decltype(auto) MatrixAlloc(const TComponent& Owner, TWork&& Work) {
    return MapAllocFailure(std::forward<TWork>(Work),
                           [&Owner] { return MatrixMemoryError(Owner); });
}

// A work array of n value-initialised elements (zeros for numbers), or
// MatrixMemoryError(Owner) when it cannot be had. A negative n is an array that
// cannot be had.
template <class T> std::vector<T> WorkArray(const TComponent& Owner, std::ptrdiff_t n) {
    return MatrixAlloc(Owner, [n] {
        if (n < 0)
            throw std::bad_alloc();
        return std::vector<T>(static_cast<std::size_t>(n));
    });
}

} // namespace dud_detail
