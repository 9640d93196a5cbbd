/*
 * Checks the cleaning of user and computer names, and a random draw below a bound that steps its
 * caller's state.
 */
#include "system/start/name_parts.hpp"

#include <gtest/gtest.h>

#include "zelk/base/math/random.hpp"

namespace zelk::system {
namespace {

TEST(NameParts, UserAndComputerNames) {
    EXPECT_EQ(user_name_of(nullptr), std::nullopt);
    EXPECT_EQ(user_name_of("  "), std::nullopt);
    EXPECT_EQ(user_name_of("\xFF"), std::nullopt);
    // Outer spaces go, and the two UTF-8 bytes of the accented letter become one.
    EXPECT_EQ(user_name_of(" Ann \xC3\xA9 "), "Ann \xE9");
    EXPECT_EQ(user_name_of(std::string(40, 'u').c_str()), std::string(30, 'u'));
    EXPECT_EQ(machine_name_of(std::string(70, 'h')), std::string(63, 'h'));
    // A bad byte becomes a question mark here, where a user name of only that gives none. The
    // literal is split so that the 1 isn't read into the hex escape.
    EXPECT_EQ(machine_name_of("box\xFF" "1"), "box?1");
    EXPECT_EQ(machine_name_of(" "), std::nullopt);
}

TEST(NameParts, RandomBelow) {
    std::uint32_t word = 0x12345678;
    EXPECT_EQ(random_below(word, 0).error().text, "a random number under 0: the original divides by it");
    EXPECT_EQ(word, 0x12345678u);  // not stepped
    std::uint32_t same = 0x12345678;
    const std::uint32_t expected = math::next_random(same) % 180;
    EXPECT_EQ(*random_below(word, 180), expected);
    EXPECT_EQ(word, same);
}

}  // namespace
}  // namespace zelk::system
