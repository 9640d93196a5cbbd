// The surface sounds: the deciding wheel, the sample of a surface, voice and bank, the quieter
// surfaces, and the stop of a pass's sample when the surface changes.
#include "sound/car/surface_sounds.hpp"

#include <gtest/gtest.h>

#include "sound_rig.hpp"

namespace zelk::sound {
namespace {

RaceSoundObject on_surface(std::array<std::uint32_t, 4> surfaces, std::array<float, 4> levels) {
    RaceSoundObject object;
    for (std::size_t k = 0; k < 4; ++k) object.wheels[k] = {1.0f, levels[k], levels[k], surfaces[k]};
    object.position = {1.0f, 0.0f, 0.0f};
    return object;
}

std::vector<std::uint32_t> samples_of(const std::vector<audio::TraceForm>& forms) {
    std::vector<std::uint32_t> samples;
    for (const auto& form : forms) samples.push_back(form[1]);
    return samples;
}

TEST(SurfaceSounds, TheLoudestSideDecidesAndEqualWheelsLetWheelOneDecide) {
    struct Case {
        std::array<float, 4> levels;
        std::uint32_t surface;  // of the deciding wheel
    };
    // Wheels 0..3 lie on surfaces 2, 4, 5 and 10 (sets 0, 2, 4 and 6).
    const Case cases[] = {
        {{1.0f, 1.0f, 1.0f, 1.0f}, 4},  // both balances 0: wheel 1
        {{3.0f, 1.0f, 1.0f, 1.0f}, 2},  // across < 0, along >= 0: wheel 0
        {{1.0f, 1.0f, 1.0f, 3.0f}, 10}, // along < 0, across >= 0: wheel 3
        {{1.0f, 1.0f, 3.0f, 1.0f}, 5},  // both < 0: wheel 2
    };
    for (const Case& c : cases) {
        SoundRig rig;
        RaceSoundObject object = on_surface({2, 4, 5, 10}, c.levels);
        ASSERT_TRUE(surface_sounds(object, rig.step).ok());
        EXPECT_EQ(object.car_surface, c.surface);
    }
}

TEST(SurfaceSounds, SamplesByVoiceBankAndPass) {
    struct Case {
        std::int32_t voice;
        std::uint8_t bank;
        std::uint32_t pass0, pass1;
    };
    const Case cases[] = {{1, 0, 141, 147}, {1, 1, 143, 147}, {-1, 0, 145, 149}, {-2, 0, 144, 148}, {0, 1, 142, 146}};
    for (const Case& c : cases) {
        SoundRig rig;
        RaceSoundObject object = on_surface({2, 2, 2, 2}, {1.0f, 1.0f, 1.0f, 1.0f});
        object.car_voice = c.voice;
        object.engine_full_volume = c.bank;
        ASSERT_TRUE(surface_sounds(object, rig.step).ok());
        EXPECT_EQ(samples_of(rig.sent()), (std::vector<std::uint32_t>{c.pass0, c.pass1})) << c.voice;
    }
}

TEST(SurfaceSounds, LevelsRumbleAndTheQuieterSurfaces) {
    SoundRig rig;
    RaceSoundObject object = on_surface({7, 7, 7, 7}, {0.5f, 0.5f, 0.5f, 0.5f});
    for (WheelSound& wheel : object.wheels) wheel.rumble_weight = 10.0f;
    // Pass 0: (4 x 10 x 0.5) x 0.1 = 2.0, a quarter of it on surface 7.
    ASSERT_TRUE(surface_sounds(object, rig.step).ok());
    EXPECT_EQ(object.surface_rumble, 16);
    EXPECT_FLOAT_EQ(rig.sounds->surface_level, 0.02f);  // pass 1: 2.0 x 0.1, a tenth on surface 7
    EXPECT_EQ(rig.scratch, 0.1f);
    const auto sent = rig.sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][2], 1u);  // loudness 2 x 0.5: volume 1

    object.wheels[1].surface_number = 16;
    EXPECT_EQ(surface_sounds(object, rig.step).error().text, "a surface past the 16 surface sounds");
}

TEST(SurfaceSounds, AChangedSurfaceStopsThePassSampleButTheSameOneDoesNot) {
    SoundRig rig;
    RaceSoundObject object = on_surface({0, 0, 0, 0}, {1.0f, 1.0f, 1.0f, 1.0f});  // set 1
    ASSERT_TRUE(surface_sounds(object, rig.step).ok());
    ASSERT_TRUE(surface_sounds(object, rig.step).ok());
    EXPECT_EQ(samples_of(rig.sent()), (std::vector<std::uint32_t>{150, 156, 150, 156}));
    for (WheelSound& wheel : object.wheels) wheel.surface_number = 1;  // set 3
    ASSERT_TRUE(surface_sounds(object, rig.step).ok());
    const auto sent = rig.sent();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], test::stop_form(150));
    EXPECT_EQ(sent[1][1], 170u);
    EXPECT_EQ(sent[2], test::stop_form(156));
    EXPECT_EQ(sent[3][1], 176u);
}

}  // namespace
}  // namespace zelk::sound
