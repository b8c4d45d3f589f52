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

// The run time's own codes have their own words, and the system's error numbers keep theirs,
// even those that the codes once shared (a file on a mount whose server is gone: ENOTCONN).
TEST(SysErrorMessage, RunTimeCodesAreNoSystemErrors) {
    const struct {
        int Code;
        const char* Text;
    } cases[] = {
        {rteReadBeyondEnd, "Read beyond end of file"},
        {rteFileNotAssigned, "File not assigned"},
        {rteFileNotOpen, "File not open"},
        {rteFileNotOpenForInput, "File not open for input"},
        {rteFileNotOpenForOutput, "File not open for output"},
        {rteInvalidNumericFormat, "Invalid numeric format"},
        {rteNotARegularFile, "Not a regular file"},
        {rteNotTheUsersFile, "Another account's file in a shared folder"},
        {rteLineTooLong, "Line too long"},
        {ENOTCONN, "Transport endpoint is not connected"},
        {ESHUTDOWN, "Cannot send after transport endpoint shutdown"},
        {ECONNRESET, "Connection reset by peer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(SysErrorMessage(c.Code), c.Text);
    }
    try {
        RaiseInOutError(rteNotTheUsersFile, "temp.txt");
        FAIL() << "no exception";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "Another account's file in a shared folder: \"temp.txt\"");
        EXPECT_EQ(e.ErrorCode, rteNotTheUsersFile);
    }
}

} // namespace
