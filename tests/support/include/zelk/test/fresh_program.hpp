// A test's body run in a fresh program of its own: this test program started again, running this
// test alone up to here. For what a process does once (a first use, a number set once, a record
// left poisoned): neither another test nor an earlier run of this one has done it there, and the
// tests after it find the process as it was. The body's failures fail the test and come with
// its output.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace zelk::test {

inline void in_fresh_program(const std::function<void()>& body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a new program, not a copy of this one
    EXPECT_EXIT(
        {
            body();
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace zelk::test
