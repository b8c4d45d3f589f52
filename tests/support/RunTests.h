#pragma once
// The test mains' run: GoogleTest's, except that a run whose filter selects no test fails
// (GoogleTest passes it), so that a CTest test whose filter names no test of the executable
// cannot pass without running anything.

#include <cstdio>

#include <gtest/gtest.h>

inline int RunSelectedTests() {
    const int result = RUN_ALL_TESTS();
    if (result == 0 && !GTEST_FLAG_GET(list_tests) &&
        ::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "No test matches the filter \"%s\".\n",
                     GTEST_FLAG_GET(filter).c_str());
        return 1;
    }
    return result;
}
