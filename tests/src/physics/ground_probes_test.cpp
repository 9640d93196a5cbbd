/*
 * Checks two steps that turn probe results into something the car step can use. One picks the
 * deepest body point out of a list of depths, and the other turns the four wheels' squeeze words
 * and a drive word into contact flags. Both run on plain values built in the test, without a
 * Session.
 */
#include "physics/ground_probes.hpp"

#include <gtest/gtest.h>

#include <bit>

namespace zelk {
namespace {

TEST(LowestBodyPoint, TheDeepestBodyPointAndItsTies) {
    physics::ProbeDepths depths{};
    depths.fill(1000);
    depths[0] = -50000;  // a wheel point never counts
    depths[6] = -300;
    depths[9] = -300;
    physics::LowestPoint crash;
    ASSERT_TRUE(physics::lowest_body_point(12, 65536.0f, crash, depths).ok());
    EXPECT_EQ(crash.found, 1u);
    // Points 6 and 9 tie at -300 and 6 is reported, so an equal depth does not replace an earlier
    // one.
    EXPECT_EQ(crash.point, 6u);
    EXPECT_EQ(crash.least_depth, -300);
    EXPECT_EQ(crash.deepbody, -300.0f / 65536.0f);

    physics::LowestPoint kept{1, 7, 42, 0.0f};
    ASSERT_TRUE(physics::lowest_body_point(4, 65536.0f, kept, depths).ok());  // wheels only
    EXPECT_EQ(kept.found, 1u);
    EXPECT_EQ(kept.least_depth, 42);

    // crash still holds -300 from the first call, so found 0 below shows that old results are
    // dropped once body points are looked at.
    depths.fill(0x700000);  // none below the start value: not found
    ASSERT_TRUE(physics::lowest_body_point(64, 65536.0f, crash, depths).ok());
    EXPECT_EQ(crash.found, 0u);
    EXPECT_EQ(crash.least_depth, physics::no_depth);

    const Status refused = physics::lowest_body_point(65, 65536.0f, crash, depths);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "more than 0x40 probe points (the depths' room)");
}

TEST(WheelContacts, SqueezeWordsGiveTheFlags) {
    // The squeeze words are raw float bits, so a word of 0x80000000 counts as touching although
    // -0.0f equals zero.
    const std::uint32_t down = std::bit_cast<std::uint32_t>(0.3f);
    const std::uint32_t negative_zero = 0x80000000u;
    using W = physics::WheelContacts;
    struct Case {
        std::array<std::uint32_t, 4> squeeze;
        std::uint32_t drive;
        W expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0, {true, true, true, true}},
        {{down, 0, 0, 0}, 0, {false, true, false, false}},      // front drive with its fronts down
        {{down, 0, 0, 0}, 1, {false, true, false, false}},
        {{0, 0, 0, down}, 0, {true, false, true, false}},      // front drive, fronts off
        {{0, 0, 0, down}, 1, {true, false, false, false}},
        {{negative_zero, 0, 0, 0}, 1, {false, true, false, false}},  // -0.0 touches
    };
    for (const auto& c : cases) EXPECT_EQ(physics::wheel_contacts(c.squeeze, c.drive), c.expected);
}

}  // namespace
}  // namespace zelk
