/*
 * Checks the record that kind_values() fills from one of two table sets: lengths scaled by a unit,
 * angles in radians, and some words passed through untouched. The expected values repeat the
 * arithmetic in double and round once at the final cast, so the comparisons are exact and a
 * rounding in between could show. `extra` and the optional count come back beside the record, and
 * a refused kind must leave the earlier results standing.
 */
#include "effects/kind_values.hpp"

#include <gtest/gtest.h>

namespace zelk::effects {
namespace {

// Both constants are float values written out as doubles; the plain decimals 0.0174532925 and
// 65.536 would give slightly different products.
constexpr double kind_degree = 0.01745329238474369;  // f32 0x3C8EFA35
constexpr double kind_unit = 65.53600311279297;      // f32 0x4283126F

// Each call fills a new section, so nothing carries over from another kind. `count` may be null.
marks::KindRecord kind_record(const KindTableSet& set, std::uint32_t kind, float& extra, std::int32_t* count) {
    InlineSection<marks::KindRecord> record;
    EXPECT_TRUE(kind_values(set, kind, record, extra, count).ok());
    return *record.read();
}

TEST(KindValues, KindSixOfSetAScalesItsReachAndHasNoFarRate) {
    float extra = 0;
    std::int32_t count = 0;
    const marks::KindRecord r = kind_record(kind_set_a(), 6, extra, &count);
    EXPECT_EQ(r.reach, static_cast<float>(40 * kind_unit));
    EXPECT_EQ(r.step, static_cast<float>(40 * kind_unit / 12)) << "the product enters the quotient unrounded";
    EXPECT_EQ(r.angle_rate_far, 0.0f) << "far equals near";
    // The middle of 794 and 864 is 829; it is scaled first and the offset is subtracted
    // afterwards, all before the one rounding.
    EXPECT_EQ(r.mid_y, static_cast<float>(((794.0 - 864.0) * 0.5 + 864.0) * kind_unit - double{std::bit_cast<float>(0x4732A733u)}));
    EXPECT_EQ(r.mid_x, static_cast<float>(((-499.0 + 528.0) * 0.5 - 528.0) * -kind_unit));
    // 794 - 864 = -70, left unscaled, unlike the middle values.
    EXPECT_EQ(r.rise, -70.0f);
    EXPECT_EQ(r.run, -29.0f);
    EXPECT_EQ(r.slot, 40);
    EXPECT_EQ(r.plane_words, (std::array<std::uint32_t, 3>{0x3F800000, 0, 0}));
    EXPECT_EQ(extra, static_cast<float>(2 * kind_unit));
    // The count receives the bit pattern of 12.0f, not the integer 12.
    EXPECT_EQ(count, std::bit_cast<std::int32_t>(12.0f)) << "the steps word as it is";
}

TEST(KindValues, KindZeroOfSetAHasItsFarRateInRadians) {
    // Starts at 1 so that the 0 expected below has to be written by the call.
    float extra = 1;
    const marks::KindRecord r = kind_record(kind_set_a(), 0, extra, nullptr);
    EXPECT_EQ(r.angle_rate_far, static_cast<float>((80.0 / 4000.0) * kind_degree));
    EXPECT_EQ(r.angle_start, static_cast<float>(90 * kind_degree));
    EXPECT_EQ(r.slot, -1);
    EXPECT_EQ(extra, 0.0f);
}

TEST(KindValues, SetBHasItsOwnRows) {
    float extra = 0;
    const marks::KindRecord r = kind_record(kind_set_b(), 21, extra, nullptr);
    EXPECT_EQ(r.near, 10.0f);
    EXPECT_EQ(r.far, 140.0f);
    EXPECT_EQ(r.slot, 42);
    // The same kind has a slot in set A and none, -1, in set B.
    EXPECT_EQ(kind_record(kind_set_b(), 25, extra, nullptr).slot, -1);
    EXPECT_EQ(kind_record(kind_set_a(), 25, extra, nullptr).slot, 40);
}

TEST(KindValues, KindThirtyFourIsPastTheTablesAndWritesNothing) {
    InlineSection<marks::KindRecord> record;
    float extra = 5;
    // Fills the record and `extra` with kind 6 first, so that a write by the refused call would
    // show.
    ASSERT_TRUE(kind_values(kind_set_a(), 6, record, extra, nullptr).ok());
    const marks::KindRecord before = *record.read();
    const Status refused = kind_values(kind_set_a(), 34, record, extra, nullptr);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, kind_past_tables);
    EXPECT_EQ(record.read()->reach, before.reach);
    EXPECT_EQ(record.read()->mid_y, before.mid_y);
    EXPECT_EQ(extra, static_cast<float>(2 * kind_unit));
}

}  // namespace
}  // namespace zelk::effects
