// Car drawing's fields read from a snapshot table taken of the car blocks.
#include "scene/drawing/car_snapshot_fields.hpp"

#include <gtest/gtest.h>

#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::scene {
namespace {

TEST(CarSnapshotFields, EachFieldComesFromItsCarBlockWord) {
    auto session = session::build_session();
    {
        auto cars = session::car_blocks_mut(*session);
        // Block 3 is filled, not block 0, so a wrong stride between cars would show.
        ImageRef<blocks::car_size> car(cars->data() + 3 * blocks::car_size);
        // Three different negative values, -100, -200 and -300, would show swapped axes or a lost
        // sign.
        for (std::size_t k = 0; k < 3; ++k) car.set_i32(216 + 4 * k, -100 * static_cast<std::int32_t>(k + 1));
        car.set_u32(524, 0x1E0);     // parts present
        car.set_u32(48, 17);         // car kind
        car.set_u32(460, 0x404040);  // light colour
        car.set_u32(2060, 42);       // start slot value
        car.set_f32(336, 1.5f);
        car.set_f32(340, 2.5f);
        car.set_f32(640, 30.0f);     // electrics
        car.set_u32(1644, 9);        // surface noise b
    }
    {
        auto table = session->frame.snapshots.read();
        // Before any snapshot is taken the table has no record to read, even for car 0, and the
        // reader reports that instead of returning zeros.
        EXPECT_EQ(car_snapshot_fields(*table, 0).error().text, race::frame_view::snapshot_absent);
    }
    // The blocks must be filled before this call, as the fields are read from the snapshot table
    // and not from the blocks.
    race::frame_view::take_car_snapshots(*session);
    auto table = session->frame.snapshots.read();
    const auto all = car_snapshot_table(*table);
    ASSERT_TRUE(all.ok()) << all.error().text;
    const CarSnapshotFields& f = (*all)[3];
    EXPECT_EQ(f.position, (std::array<std::int32_t, 3>{-100, -200, -300}));
    EXPECT_EQ(f.parts_present, 0x1E0u);
    EXPECT_EQ(f.car_kind, 17u);
    EXPECT_EQ(f.light_colour, 0x404040u);
    EXPECT_EQ(f.start_slot_value, 42u);
    EXPECT_EQ(f.drive_speed_a, 1.5f);
    EXPECT_EQ(f.drive_speed_b, 2.5f);
    EXPECT_EQ(f.electrics_damage, 30.0f);
    EXPECT_EQ(f.surface_noise_b, 9u);
    // Car 2 was not filled here, so it is compared with its own block's word.
    EXPECT_EQ((*all)[2].car_kind, session::read(session->car_blocks)->u32(2 * blocks::car_size + 48));
    // 8 is the first index past cars 0 to 7.
    EXPECT_EQ(car_snapshot_fields(*table, 8).error().text, race::frame_view::car_past_blocks);
}

}  // namespace
}  // namespace zelk::scene
