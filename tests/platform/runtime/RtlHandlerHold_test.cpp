// THandlerHold: the handler is away inside the scope and back after it, also after an
// exception, and replaces whatever was assigned meanwhile.

#include "RtlHandlerHold.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

struct TSource {
    std::function<void(int)> OnChange;
    void Changed(int v) const {
        if (OnChange)
            OnChange(v);
    }
};

} // namespace

TEST(HandlerHold, TheHandlerIsAwayInsideTheScopeAndBackAfterIt) {
    TSource s;
    int calls = 0;
    s.OnChange = [&](int v) { calls += v; };
    {
        const THandlerHold quiet(s.OnChange);
        EXPECT_FALSE(s.OnChange);
        s.Changed(1);
        // A handler put in meanwhile gives way to the held one at the end.
        s.OnChange = [&](int) { calls += 100; };
    }
    s.Changed(2);
    EXPECT_EQ(calls, 2);
}

TEST(HandlerHold, AnExceptionLeavingTheScopeGivesTheHandlerBack) {
    TSource s;
    int calls = 0;
    s.OnChange = [&](int) { ++calls; };
    EXPECT_THROW(
        {
            const THandlerHold quiet(s.OnChange);
            throw std::runtime_error("inside the hold");
        },
        std::runtime_error);
    s.Changed(0);
    EXPECT_EQ(calls, 1);
}

TEST(HandlerHold, HoldsNestAndAnEmptyHandlerStaysEmpty) {
    TSource s;
    {
        const THandlerHold outer(s.OnChange);
        s.OnChange = [](int) {};
        {
            const THandlerHold inner(s.OnChange);
            EXPECT_FALSE(s.OnChange);
        }
        EXPECT_TRUE(s.OnChange); // the inner hold gave back what it took
    }
    EXPECT_FALSE(s.OnChange); // the outer hold gave back the empty handler
}
