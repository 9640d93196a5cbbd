/*
 * Calls sound_tables, start_sounds and stop_sounds on heap-held RaceSounds objects and checks the
 * counts, objects and flags they leave. A SoundSetUp goes into sound_tables, which prepares the
 * tables, gives the sound objects their cars and writes an angle back through its reference. The
 * start and stop calls are handed AudioCalls, whose callables here supply the time and record the
 * command tags. Some tests make several calls on one RaceSounds, so a later expectation can rest
 * on what an earlier call left.
 */
#include "zelk/core/race/race_sounds.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <memory>
#include <vector>

namespace zelk::race {
namespace {

// The first four fields are the set-up; the last three are the expected player_count,
// sound_object_count and player_sound_slots.
struct Counts {
    std::uint32_t players, game_mode;
    bool watch;
    std::size_t list;  // 0: no car list
    std::uint32_t listeners, sounding, shared;
};

TEST(RaceSounds, ListenersAndSoundingCarsFollowTheRace) {
    // One player in mode 2 still gets four sounding cars, and watching gives one player a second
    // listener. With two players, a list of 10 gives 8 sounding cars and a list of 1 still gives
    // 2.
    const Counts cases[] = {
        {1, 0, false, 0, 1, 1, 2}, {2, 0, false, 0, 2, 2, 2}, {3, 0, false, 0, 2, 3, 3}, {4, 0, false, 0, 2, 4, 4},
        {1, 2, false, 0, 1, 4, 2}, {1, 0, true, 0, 2, 2, 2},  {1, 2, true, 0, 2, 4, 2},  {2, 0, false, 10, 2, 8, 2},
        {2, 0, false, 1, 2, 2, 2},
    };
    const std::vector<std::uint32_t> list{11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    for (const Counts& c : cases) {
        auto sounds = std::make_unique<RaceSounds>();
        float angle = 0.0f;
        SoundSetUp set_up;
        set_up.players = c.players;
        set_up.game_mode = c.game_mode;
        set_up.watch = c.watch;
        if (c.list) set_up.car_list = std::span(list).first(c.list);
        ASSERT_TRUE(sound_tables(*sounds, set_up, angle, {}).ok());
        EXPECT_EQ(sounds->player_count, c.listeners) << c.players << " " << c.game_mode << " " << c.list;
        EXPECT_EQ(sounds->sound_object_count, c.sounding) << c.players << " " << c.game_mode << " " << c.list;
        EXPECT_EQ(sounds->player_sound_slots, c.shared) << c.players << " " << c.game_mode << " " << c.list;
        EXPECT_EQ(sounds->mark_by_drivers, c.game_mode == 2 && !c.list) << "the arcade byte";
        EXPECT_EQ(sounds->car_sounds_running, 1);
    }
}

TEST(RaceSounds, ObjectsTakeTheirCarsAndTheTablesArePreparedOnce) {
    auto sounds = std::make_unique<RaceSounds>();
    // Slots 33 and 6 are not filled here, so the values expected of them below are worked out by
    // sound_tables: the 0.25 equals 1 / (14 - 10).
    sounds->car_sound_sets[0][31] = 10;  // integers become floats
    sounds->car_sound_sets[0][32] = 14;
    sounds->car_sound_sets[0][4] = std::bit_cast<std::uint32_t>(1.5f);
    sounds->car_sound_sets[0][5] = 4;
    float angle = 0.0f;
    SoundSetUp three;
    three.players = 3;
    three.car_kinds = {5, 6, 7, 8};
    ASSERT_TRUE(sound_tables(*sounds, three, angle, {}).ok());
    EXPECT_EQ(std::bit_cast<float>(sounds->car_sound_sets[0][33]), 0.25f);
    EXPECT_EQ(std::bit_cast<float>(sounds->car_sound_sets[0][6]), 2.5f);
    EXPECT_EQ(angle, 6.2831817f);
    EXPECT_EQ(sounds->objects[2].read()->car_kind, 7u);
    // Three cars sound with three players, so object 3 lies past them and takes a negative voice,
    // here -(3 + 1).
    EXPECT_EQ(sounds->objects[3].read()->car_voice, -4);

    SoundSetUp chosen;
    chosen.chosen = SoundSetUp::Chosen{7, 1, 1};
    ASSERT_TRUE(sound_tables(*sounds, chosen, angle, {}).ok());
    EXPECT_EQ(sounds->objects[7].read()->car_voice, 0);
    chosen.chosen->car = 8;
    const std::vector<std::uint32_t> list{1, 2};
    chosen.car_list = std::span(list);
    EXPECT_EQ(sound_tables(*sounds, chosen, angle, {}).error().text, "a chosen car past the eight");
    EXPECT_EQ(sounds->car_list_given, 1) << "the car-list byte is set before the check";
    EXPECT_EQ(sounds->objects[7].read()->car_voice, 0) << "nothing assigned";

    auto bad = std::make_unique<RaceSounds>();
    bad->kind_to_set[3] = 34;
    EXPECT_EQ(sound_tables(*bad, {}, angle, {}).error().text, "a sound table's entry off its piece");
    // The flag is set even though the call was refused.
    EXPECT_TRUE(bad->built);
}

TEST(RaceSounds, StartAndStopSwitchTheObjects) {
    auto sounds = std::make_unique<RaceSounds>();
    std::uint32_t now = 1234;
    std::vector<std::uint32_t> commands;
    // The lambdas capture locals by reference, so commands gathers tags over the whole test and
    // must outlive audio.
    AudioCalls audio{nullptr, [&](std::uint32_t tag, std::uint32_t) { commands.push_back(tag); },
                     [&] { return now; }, nullptr};
    // With the third argument true the call succeeds but object 0 stays inactive; the call with
    // false below activates every object.
    ASSERT_TRUE(start_sounds(*sounds, 5, true, audio).ok());
    EXPECT_EQ(sounds->objects[0].read()->active, 0);
    EXPECT_EQ(sounds->stage.stage_flags[0], 0);
    ASSERT_TRUE(start_sounds(*sounds, 9, false, audio).ok());
    for (auto& object : sounds->objects) EXPECT_EQ(object.read()->active, 1);
    // The start's stage sound is asked for; the second random sound waits at a value that does
    // not count.
    EXPECT_EQ(sounds->stage.stage_flags, (std::array<std::uint8_t, 3>{8, 0, 0}));
    EXPECT_EQ(sounds->stage.random_flags, (std::array<std::uint8_t, 2>{0, 3}));
    EXPECT_EQ(sounds->race_clock.time, 1234u);
    EXPECT_EQ(start_sounds(*sounds, 0x10000, false, audio).error().text, "0x10000 cars or more");

    ASSERT_TRUE(stop_sounds(*sounds, audio).ok());
    // The vector is never cleared, so these two tags are all that the starts and the stop sent
    // between them.
    EXPECT_EQ(commands, (std::vector<std::uint32_t>{5, 8}));
    EXPECT_EQ(sounds->objects[4].read()->active, 0);
    EXPECT_EQ(sounds->spot_voices[71].id, sound::free_spot_id);
    EXPECT_EQ(sounds->car_sounds_running, 0);
}

}  // namespace
}  // namespace zelk::race
