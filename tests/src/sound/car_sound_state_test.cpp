// What the physics step hands the sound: the engine sound revs' approach, the throttle's range,
// the wheel records of a stopped engine, the sound modes' slots, the place seen by the listener,
// the driven wheels' turns and the loudest engine burst.
#include "sound/car_sound_state.hpp"

#include <gtest/gtest.h>

namespace zelk::sound {
namespace {

// The loop sets only the diagonal and counts on `m{}` for the zeros. As the listener's matrix it
// leaves the engine offset (1, 2, 3) unchanged.
x87::Matrix4 identity() {
    x87::Matrix4 m{};
    for (int k = 0; k < 4; ++k) m.at(k, k) = 1.0f;
    return m;
}

TEST(CarSoundState, EngineRevsApproachTheEngineSpeedWithinTheirRange) {
    const struct {
        std::int32_t revs;
        float engine, idle;
        std::int32_t want;
    } cases[] = {{2000, 9000, 800, 3367}, {2000, 100, 800, 2000}, {11900, 20000, 800, 12000}, {3000, 500, 1500, 2707}};
    for (const auto& c : cases) EXPECT_EQ(engine_sound_revs(c.revs, c.engine, c.idle), c.want) << c.revs << " " << c.engine;
}

TEST(CarSoundState, TheObjectTakesTheCarsFiguresSeenFromTheListener) {
    CarSoundInputs in;
    in.engine_speed = 9000;
    in.throttle = 300;
    in.gear = 3;
    in.forward_speed = 10;
    in.speed_scale = 2;
    in.velocity = {3, 4, 0};
    in.road_speed = 8;
    in.road_divisor = 4;
    in.surface_scale = 0.5f;
    in.surface = 5;
    in.position = {110, 20, -30};
    in.listener = {100, 20, -30};
    in.position_scale = 0.5f;
    in.engine_offset = {1, 2, 3};
    in.listener_matrix = identity();
    SoundScratch scratch;
    RaceSoundObject object;
    car_sound_state(in, scratch, object);
    // Worked from the inputs: the speed is 10 * 2 = 20, the road factor 8 / 4 = 2, the surface
    // levels 2 * 0.5 = 1 and the place on x (110 - 100) * 0.5 = 5. A throttle of 300 is held to
    // 256.
    EXPECT_EQ(object.revs, 3367);
    EXPECT_EQ(object.throttle_target, 256);
    EXPECT_EQ(object.gear, 3);
    EXPECT_EQ(object.speed, 20.0f);
    EXPECT_EQ(scratch.speed_magnitude, 10.0f);
    EXPECT_EQ(scratch.road_factor, 2.0f);
    for (const WheelSound& w : object.wheels) EXPECT_EQ((std::array{w.rumble_weight, w.surface_level_0, w.surface_level_1}), (std::array{10.0f, 1.0f, 1.0f}));
    EXPECT_EQ(object.wheels[3].surface_number, 5u);
    EXPECT_EQ(object.position, (std::array<float, 3>{5, 0, 0}));
    EXPECT_EQ(object.layer_offset, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(object.slots[2].trigger & 1, 1) << "sound mode 0 triggers slot 2";

    // The same scratch goes in again with a road factor of 2 left from the first call, so a 0
    // below shows that the stopped engine clears it. The object is new, so no trigger can linger
    // from mode 0.
    in.throttle = -5;
    in.engine_off = true;
    in.sound_mode = 2;
    RaceSoundObject off;
    car_sound_state(in, scratch, off);
    EXPECT_EQ(off.throttle_target, 0);
    EXPECT_EQ(scratch.road_factor, 0.0f);
    EXPECT_EQ(scratch.road_valid, 0u);
    for (const WheelSound& w : off.wheels)
        EXPECT_EQ((std::array{w.rumble_weight, w.surface_level_0, w.surface_level_1}), (std::array{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(off.slots[2].trigger | off.slots[3].trigger, 0) << "sound mode 2 triggers no slot";

    in.sound_mode = 1;
    RaceSoundObject other;
    car_sound_state(in, scratch, other);
    EXPECT_EQ(other.slots[3].trigger & 1, 1);
}

TEST(CarSoundState, DrivenWheelsAndTheLoudestBurst) {
    std::array<std::int32_t, 2> turns{10, 20};
    // The two counters grow in place by 2 and 4. The call returns the 4 just added, not the new
    // total of 24.
    EXPECT_EQ(driven_wheel_turns(turns, 0.65f, 1.3f, 1, 2, 1), 4);
    EXPECT_EQ(turns, (std::array<std::int32_t, 2>{12, 24}));

    RaceSoundObject object;
    EngineBurst kept;
    share_engine_sound({{1, 2, 3}, 5.0f, 7}, kept, object);
    // A quieter burst, 2 against the kept 5, leaves the kept place and level alone but still
    // replaces the value.
    share_engine_sound({{9, 9, 9}, 2.0f, 8}, kept, object);
    EXPECT_EQ(kept.place, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(kept.level, 5.0f);
    EXPECT_EQ(kept.value, 8) << "the value is the latest call's";
    EXPECT_EQ(object.new_revs_sample, 1);
}

}  // namespace
}  // namespace zelk::sound
