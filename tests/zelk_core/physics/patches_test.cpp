// The physics patches over a fresh physics record and blocks store.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/core/physics/patches.hpp"

namespace zelk::physics {
namespace {

// gtest builds a new fixture object for each test, so both images are freshly initialised there. A
// test that wants a second clean start has to run init itself.
class PatchesTest : public ::testing::Test {
  protected:
    PatchesTest() {
        blocks::PhysicsRecord::init(record_.all_mut());
        blocks::BlocksStore::init(store_.all_mut());
    }
    void apply() { patches(record_, store_, 100.0f); }
    // Surface records are 48 bytes apart and their float factors start at byte 20. For example,
    // surface(4, 2) reads byte 4 * 48 + 20 + 8 = 220.
    float surface(std::size_t kind, std::size_t factor) const { return record_.f32(kind * 48 + 20 + 4 * factor); }
    float v(std::size_t k) const { return store_.f32(patch::factors + 4 * k); }

    Image<blocks::PhysicsRecord::size> record_;
    Image<blocks::BlocksStore::size> store_;
};

TEST_F(PatchesTest, BuiltInParametersResetTheDefaultsOnce) {
    apply();
    EXPECT_EQ(record_.f32(1744), 9.8f);
    for (std::size_t kind = 1; kind <= 12; ++kind) {
        // The bits are compared because 0x3F666667 is the float just above 0.9f, which is
        // 0x3F666666. Kind 0 below still holds 0.9f itself, so the two cases differ by one unit in
        // the last place.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(surface(kind, 1)), 0x3F666667u) << kind;
        EXPECT_EQ(surface(kind, 2), kind == 4 || kind == 11 ? 1.2f : 1.7f) << kind;
    }
    EXPECT_EQ(surface(0, 1), 0.9f);  // kinds 0 and 13..15 untouched
    EXPECT_EQ(record_.f32(368), 10.0f);
    EXPECT_EQ(record_.f32(416), 10.0f);
    for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(v(k), 1.0f) << k;
    EXPECT_EQ(store_.i32(patch::applied), 1);

    // Applied: a second call changes nothing, even with new parameters.
    auto record_before = record_;
    // The copy gets the same new parameters as the live store, so a difference after the call can
    // only come from the call itself.
    auto store_before = store_;
    store_.set_i32(patch::on, 1);
    store_before.set_i32(patch::on, 1);
    store_.set_i32(patch::gravity_percent, 150);
    store_before.set_i32(patch::gravity_percent, 150);
    apply();
    EXPECT_EQ(record_, record_before);
    EXPECT_EQ(store_, store_before);
}

TEST_F(PatchesTest, GravityAndSurfaceFactorsWhenOn) {
    store_.set_i32(patch::on, 1);
    store_.set_i32(patch::gravity_percent, 150);
    store_.set_i32(patch::first_factor_percent, 50);
    // Byte 4 is the second percent of the group. Kind 1 therefore gets 0.5 * 2.0 = 1.0, while kind
    // 2 keeps the bare first factor of 0.5.
    store_.set_i32(patch::group_percents + 4, 200);  // V6 scales surface kind 1
    apply();
    // The single-precision product 1.5 * 9.8f lies halfway between two floats and rounds to the
    // even one, just above 14.7f.
    EXPECT_EQ(record_.f32(1744), 1.5f * 9.8f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(record_.f32(1744)), 0x416B3334u);
    EXPECT_EQ(surface(1, 0), static_cast<float>(0.5 * (2.0 * 1.0)));
    EXPECT_EQ(surface(2, 0), 0.5f);
    EXPECT_EQ(surface(2, 2), 1.7f);  // all other percents 100 keep the default
    EXPECT_EQ(record_.f32(368), 0.0f);  // pair switch 0 clears the pair values
    EXPECT_EQ(record_.f32(416), 0.0f);
}

TEST_F(PatchesTest, ParametersAreClampedAndWrittenBack) {
    struct Case {
        std::size_t at;
        std::int32_t given, kept;
    };
    const Case cases[] = {{patch::gravity_percent, 5, 10},   {patch::gravity_percent, 500, 200},
                          {patch::first_setting, 1, 4},      {patch::first_setting, 99, 16},
                          {patch::second_setting, -3, 0},    {patch::second_setting, 200000, 100000},
                          {patch::pair_switch, 7, 1},        {patch::pair_switch, -7, 0},
                          {patch::group_percents + 16, 0, 10}};
    for (const Case& c : cases) {
        // The applied word set by the previous case would turn the next call into a no-op and
        // leave its parameter unclamped, so the store starts over for every case.
        blocks::BlocksStore::init(store_.all_mut());
        store_.set_i32(c.at, c.given);
        apply();
        EXPECT_EQ(store_.i32(c.at), c.kept) << c.at << " " << c.given;
    }
}

TEST_F(PatchesTest, SecondSettingAboveHundredSetsItsFactorEvenWhenOff) {
    store_.set_i32(patch::second_setting, 250);
    apply();
    EXPECT_EQ(v(1), 2.5f);
    EXPECT_EQ(v(0), 1.0f);
    EXPECT_EQ(record_.f32(1744), 9.8f);

    // Without this reset the applied word would make the second call do nothing.
    blocks::BlocksStore::init(store_.all_mut());
    store_.set_i32(patch::on, 1);
    // 7 is clamped to 1, so the pair values stay at 10 where a switch of 0 would clear them.
    store_.set_i32(patch::pair_switch, 7);
    apply();
    EXPECT_EQ(record_.f32(368), 10.0f);
}

}  // namespace
}  // namespace zelk::physics
