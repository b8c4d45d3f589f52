#include "RtlExceptions.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <vector>

namespace {

class EComponentError : public Exception {
public:
    using Exception::Exception;
};

TEST(MapAllocFailure, TurnsAllocationFailuresIntoTheCallersError) {
    auto notEnoughMemory = [] { return EComponentError("not enough memory on heap"); };
    EXPECT_EQ(MapAllocFailure([] { return 42; }, notEnoughMemory), 42);
    EXPECT_THROW(MapAllocFailure([]() -> int { throw std::bad_alloc(); }, notEnoughMemory),
                 EComponentError);
    std::vector<double> v;
    try {
        MapAllocFailure([&] { v.resize(std::numeric_limits<std::size_t>::max() / 2); },
                        notEnoughMemory);
        FAIL() << "no exception";
    } catch (const EComponentError& e) {
        EXPECT_EQ(e.Message(), "not enough memory on heap");
    }
    EXPECT_TRUE(v.empty());
    // Other errors pass unchanged.
    EXPECT_THROW(MapAllocFailure([] { throw EConvertError("x"); }, notEnoughMemory), EConvertError);
    EXPECT_EQ(EOutOfMemory().Message(), "Out of memory");
}

TEST(SysErrorMessage, EnglishTexts) {
    EXPECT_EQ(SysErrorMessage(ENOENT), "File not found");
    EXPECT_EQ(SysErrorMessage(EACCES), "File access denied");
    EXPECT_EQ(SysErrorMessage(ENOSPC), "Disk full");
    EXPECT_EQ(SysErrorMessage(EISDIR), "Is a directory");
    try {
        RaiseInOutError(ENOENT, "ATNF.csv");
        FAIL() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "File not found: \"ATNF.csv\"");
        EXPECT_EQ(e.ErrorCode, ENOENT);
    }
}

} // namespace
