#pragma once
// Tests that give files to other accounts (chown, a child process as another account) need
// root's rights, which scripts/test and CI give the suite. Run without them, such a test fails,
// saying why, instead of passing without having checked anything.

#include <gtest/gtest.h>

#include <unistd.h>

inline testing::AssertionResult RunsAsRoot() {
    if (::geteuid() == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "this test gives files to other accounts, which needs root's rights: run the "
              "tests as root (scripts/test does)";
}
