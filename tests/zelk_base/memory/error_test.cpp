/*
 * Checks that ZELK_TRY unwraps a value or returns its error from the enclosing function, and pins
 * the exact text debug_form gives.
 */
#include "zelk/base/error.hpp"

#include <gtest/gtest.h>

namespace zelk {
namespace {

Result<int> half(int n) {
    if (n % 2) return Error::bad_input("odd");
    return n / 2;
}

Result<int> quarter(int n) {
    int h = ZELK_TRY(half(n));
    return ZELK_TRY(half(h));
}

TEST(Result, TryPassesTheFirstErrorUp) {
    EXPECT_EQ(quarter(8).value(), 2);
    // 6 halves to 3, which is odd, so the error comes out of the second ZELK_TRY.
    auto r = quarter(6);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), Error::bad_input("odd"));
}

TEST(Error, DebugForms) {
    EXPECT_EQ(debug_form(Error::bad_input("past \"it\"")), "BadInput(\"past \\\"it\\\"\")");
    EXPECT_EQ(debug_form(Error::fatal(0x80000003u, "no car")),
              "Fatal(FatalError { code: 0x80000003, message: \"no car\" })");
    EXPECT_EQ(debug_form(Error::recoverable("back")), "Recoverable(Recover(\"back\"))");
}

}  // namespace
}  // namespace zelk
