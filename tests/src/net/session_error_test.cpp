/*
 * Checks that session errors and their 32-bit codes turn into each other without loss, and that
 * each has the right text. A result is also checked as one 64-bit word, whose low half tells
 * success from the error variants.
 */
#include "net/dp_session/error.hpp"

#include <gtest/gtest.h>

namespace zelk::net::dp_session {
namespace {

TEST(SessionErrors, EveryKnownVariantSurvivesItsCodeAndBack) {
    // The cast needs the known kinds to be numbered from 0 without gaps. Variant 5 has another
    // upper half than the rest, because its code is the general Windows one for an invalid
    // argument, 0x80070057.
    for (std::uint32_t v = 0; v < known_error_count; ++v) {
        const SessionError error{static_cast<SessionErrorKind>(v), 0};
        const SessionResult result = SessionResult::failure(error);
        const auto [code, value] = error_code(result);
        EXPECT_EQ(value, 0u);
        EXPECT_EQ(code >> 16, v == 5 ? 0x8007u : 0x8877u) << v;
        const SessionResult back = error_from_code(code, 0);
        EXPECT_EQ(back, result) << v;
        EXPECT_EQ(back.error().variant(), v);
    }
}

TEST(SessionErrors, CodesReadAsTheirTexts) {
    const struct {
        std::uint32_t code;
        std::uint32_t variant;
        std::string_view text;
    } cases[] = {
        {0x887700E1u, 6, "the password is wrong"},
        {0x887700E0u, 14, "the other machine runs another version"},
        {0x80070057u, 5, "the call's parameters are not valid"},
        {0x8877000Au, 0, "only the host may do that"},
        {0x88770140u, 13, "no connection or session yet"},
        {0x1234ABCDu, 15, "error 0x1234abcd"},
        {0x7u, 15, "error 0x7"},
    };
    for (const auto& c : cases) {
        // The 99 must vanish, since a failure has no value. An unknown code becomes variant 15 and
        // keeps its number, which the text shows in hexadecimal without leading zeros.
        const SessionResult result = error_from_code(c.code, 99);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().variant(), c.variant) << c.text;
        EXPECT_EQ(error_text(result.error()), c.text);
        EXPECT_EQ(error_code(result), std::pair(c.code, 0u)) << c.text;
    }
}

TEST(SessionErrors, TheResultWordHoldsTheVariantLowAndTheValueOrCodeHigh) {
    const SessionResult success = error_from_code(0, 7);
    EXPECT_TRUE(success.ok());
    EXPECT_EQ(success.value(), 7u);
    // A low half of 0xFFFFFFFF marks success, with the value above it. A known error is its
    // variant alone, so 0x887700E1 gives 6. An unknown one also needs its code in the high half.
    EXPECT_EQ(success.word, 0x00000007'FFFFFFFFull);
    EXPECT_EQ(error_code(success), std::pair(0u, 7u));
    EXPECT_EQ(error_from_code(0x887700E1u, 7).word, 6u);
    EXPECT_EQ(error_from_code(0xDEADBEEFu, 7).word, 0xDEADBEEF'0000000Full);
    // A result made without arguments is a success with the value 0.
    EXPECT_EQ(SessionResult{}.word, 0xFFFFFFFFull);
}

}  // namespace
}  // namespace zelk::net::dp_session
