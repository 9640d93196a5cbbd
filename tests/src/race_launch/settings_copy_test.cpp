/*
 * Checks the copy of the race's choices from the front end's state record into the race settings,
 * the view cell and the car blocks, and the copy of results back out. The first tests call the
 * small value conversions directly, some of them under a chosen x87 rounding mode. The fixture
 * tests fill the state record or the cars, run a whole copy, and then read the cells and the game
 * log. Their set-up writes sit in inner blocks, so the write handles are gone before the copy
 * borrows the same cells.
 */
#include "race/launch/settings_copy.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "launch_fixture.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/math/x87.hpp"

namespace zelk {
namespace {

namespace sc = race::settings_copy;
namespace fe = race::state_cell;
using SettingsCopy = test::LaunchTest;

// Runs the step under a rounding mode (0 nearest, 1 down, 2 up, 3 toward zero).
template <typename Fn>
auto in_mode(int mode, Fn&& fn) {
    // Bits 10 and 11 of the x87 control word select the rounding. The mode is joined with OR,
    // which works because the initial word has both bits clear, that is, round to nearest.
    x87::load_control_word(static_cast<std::uint16_t>(x87::initial_control_word | mode << 10));
    auto result = fn();
    // Put back before returning, since the control word belongs to the thread and would otherwise
    // change the rounding in later tests. The result has already been computed under the chosen
    // mode.
    x87::load_control_word(x87::initial_control_word);
    return result;
}

// The product is rounded in the thread's current mode: 37 gives 94.72, so 95 to nearest but 94
// when rounding down or toward zero. Negative percentages give 0, down to the smallest integer,
// which is written as a subtraction because its positive digits do not fit an int.
TEST(SettingsCopyValues, PercentagesBecomeCarValues) {
    struct Case {
        std::int32_t percent;
        int mode;
        std::int32_t value;
    };
    // The scale is the float nearest 2.56, a little below it: x 99 = 253.44, x 50 just under 128.
    const Case cases[] = {{-1, 0, 0},    {100, 0, 256}, {99, 0, 253}, {99, 2, 254}, {37, 0, 95},
                          {37, 1, 94},   {37, 3, 94},   {50, 1, 127}, {50, 0, 128}, {0, 0, 0},    {-2147483647 - 1, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(in_mode(c.mode, [&] { return sc::percent_value(c.percent, 2.56f); }), c.value)
            << c.percent << " mode " << c.mode;
}

// The flags count only when the given word is all ones. Any other word, such as 0x1234, passes
// through unchanged even with all nine flags set.
TEST(SettingsCopyValues, OptionBitsComeFromTheFlagsOnlyForMinusOne) {
    const std::array<std::uint32_t, 9> all{1, 1, 1, 1, 1, 1, 1, 1, 1}, none{};
    EXPECT_EQ(sc::option_bits(0xFFFFFFFFu, all), 511u);
    EXPECT_EQ(sc::option_bits(0xFFFFFFFFu, none), 0u);
    EXPECT_EQ(sc::option_bits(0x1234, all), 0x1234u);
    // The bits do not follow the flags' order: flag 0 gives 16 and flag 2 gives 1. Together the
    // nine make 511.
    const std::uint32_t each[] = {16, 8, 1, 256, 4, 32, 64, 2, 128};
    for (std::size_t k = 0; k < 9; ++k) {
        std::array<std::uint32_t, 9> one{};
        // A 7 rather than a 1, to show that a flag counts by being other than zero and that its
        // value does not leak into the bits.
        one[k] = 7;
        EXPECT_EQ(sc::option_bits(0xFFFFFFFFu, one), each[k]) << k;
    }
}

// Halves go to the even neighbour in the nearest mode, so 2.5 becomes 2 and 3.5 becomes 4, while
// rounding up makes 2.5 a 3. NaN and 3e9 do not fit a 32-bit integer and come back as 0x80000000,
// the x87's result for an invalid conversion.
TEST(SettingsCopyValues, DamageComesBackRoundedInTheThreadsMode) {
    struct Case {
        float value;
        int mode;
        std::uint32_t back;
    };
    const Case cases[] = {{2.5f, 0, 2}, {2.5f, 3, 2}, {2.5f, 2, 3}, {3.5f, 0, 4}, {-2.5f, 1, static_cast<std::uint32_t>(-3)},
                          {NAN, 0, 0x80000000u}, {3e9f, 0, 0x80000000u}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<std::uint32_t>(in_mode(c.mode, [&] { return sc::damage_back(c.value); })), c.back)
            << c.value << " mode " << c.mode;
}

TEST_F(SettingsCopy, TheFrontEndsChoicesReachTheRaceAndTheCars) {
    Session& session = *owners->session;
    {
        auto front = session.race.state.write();
        // The front end counts stages from one and the race from zero, so this 3 is expected as 2
        // both in the settings and in the log.
        front->set_u32(fe::stage_number, 3);
        front->set_u32(fe::track, 17);
        // All ones asks the copy to build the option word from the flags; with flag 57 alone set,
        // the view cell ends up with 1.
        front->set_u32(fe::option_bits, 0xFFFFFFFFu);
        front->set_u32(fe::car_records + 57 * 4, 1);  // player 1's flag 57: bit 1
        front->set_i32(fe::car_records + 37 * 4, 100);  // brake balance
        front->set_i32(fe::car_records + fe::car_record_size + 37 * 4, 100);
        front->set_i32(fe::car_records + 42 * 4, 7);  // dam_engine
        front->set_u32(fe::race_records, 0xAABBCCDD);
    }
    ASSERT_TRUE(sc::copy_settings_in(session, 1, owners->saves->best_times_store->table(0)).ok());
    auto race = session.race.settings.read();
    EXPECT_EQ(race->u32(race::settings_cell::stage), 2u);
    EXPECT_EQ(race->u32(race::settings_cell::track), 17u);
    EXPECT_EQ(race->u32(race::settings_cell::mipmapping), 1u);
    EXPECT_EQ(session.race.view.read()->u32(race::view_cell::players), 1u);
    EXPECT_EQ(session.race.view.read()->u32(race::view_cell::option_bits_1), 1u);
    auto cars = session::car_blocks_mut(session);
    // The percentage 100 becomes 256 by the 2.56 scale, and car 1 stores 256 - 256 = 0.
    EXPECT_EQ(cars->i32(sc::car::brake_balance), 0);  // 256 mirrored
    EXPECT_EQ(cars->i32(blocks::car_size + sc::car::brake_balance), 256);  // car 2 is not mirrored
    // The damage choice is an integer in the front end's word 42 and a float in the car's word
    // 138.
    EXPECT_EQ(cars->f32(138 * 4), 7.0f);
    EXPECT_EQ(cars->u32(sc::car::carried), 0xAABBCCDDu);
    // Read as eight bytes, so the check covers the word after the 2 as well, which must be 0.
    EXPECT_EQ(cars->u64(2 * blocks::car_size + sc::car::carried), 2u);  // not a set-up player

    const std::string log = game_log();
    EXPECT_NE(log.find("[morvastagenumber] 2"), std::string::npos);
    EXPECT_NE(log.find("[car1.dam_engine]"), std::string::npos);
    EXPECT_EQ(log.find("[car2."), std::string::npos);  // one player: car 1's trace only
}

// A game's first race, the front end's settings as the game starts with them: each player's car
// comes with every part on it (its four wheels fitted), not with none.
TEST_F(SettingsCopy, TheFirstRacesCarsHaveEveryPartOn) {
    Session& session = *owners->session;
    // Nothing but the number of players is set, so the parts words come from the state record as
    // the session starts with it.
    session.race.state.write()->set_u32(fe::players_wanted, 2);
    ASSERT_TRUE(sc::copy_settings_in(session, 1, owners->saves->best_times_store->table(0)).ok());
    {
        auto cars = session::car_blocks_mut(session);
        for (std::size_t car = 0; car < 2; ++car)
            EXPECT_EQ(cars->u32(car * blocks::car_size + sc::car::parts_left), 0xFFFFFFFFu) << "car " << car;
    }
    const std::string log = game_log();
    EXPECT_NE(log.find("[car1.carpartsleft] FFFFFFFF"), std::string::npos) << log;
    EXPECT_NE(log.find("[car2.carpartsleft] FFFFFFFF"), std::string::npos) << log;
}

// The level load and the race set-up read the race's variables in the owners' cells, where the copy
// puts them: the race settings' words and the race view cell's counts.
TEST_F(SettingsCopy, TheLevelLoadFindsTheCopiedRaceInTheOwnersCells) {
    // Track, direction, rally and car kinds arrive unchanged, while stage 3 arrives as 2. The one
    // request for two players sets both the car count and the player count.
    Session& session = *owners->session;
    {
        auto front = session.race.state.write();
        front->set_u32(fe::players_wanted, 2);
        front->set_u32(fe::track, 17);
        front->set_u32(fe::direction, 1);
        front->set_u32(fe::rally_number, 4);
        front->set_u32(fe::stage_number, 3);
        front->set_u32(fe::game_mode, 2);
        front->set_u32(fe::car_kind_1, 9);
        front->set_u32(fe::car_kind_2, 12);
        front->set_u32(fe::car_records + fe::car_record_size + 36 * 4, 4);  // player 2's tyre choice
    }
    ASSERT_TRUE(sc::copy_settings_in(session, 1, owners->saves->best_times_store->table(0)).ok());
    // Read through the owners' accessors, not by cell offsets, because this is the side that other
    // race code uses.
    EXPECT_EQ(race::owner_shared::car_count(session), 2u);
    EXPECT_EQ(race::owner_shared::player_count(session), 2u);
    EXPECT_EQ(race::owner_shared::game_mode(session), 2u);
    namespace sh = race::settings_cell;
    const auto shared = race::owner_shared::settings::read(session);
    const std::pair<std::size_t, std::uint32_t> expected[] = {
        {sh::track, 17},       {sh::direction, 1},     {sh::rally, 4},           {sh::stage, 2},
        {sh::mipmapping, 1},   {sh::car_kind(0), 9},   {sh::car_kind(1), 12},    {sh::player_slot(1), 4},
    };
    for (const auto& [at, value] : expected) EXPECT_EQ(shared->u32(at), value) << at;
}

// The copy out runs twice on the same cars, first as a replay and then for real, so the values
// found after the second run were still missing after the first.
TEST_F(SettingsCopy, TheCopyOutMirrorsTheRaceAndAReplayChangesNothing) {
    Session& session = *owners->session;
    session.race.view.write()->set_u32(race::view_cell::players, 1);
    // The total is 5000 x 100 = 500,000 in the cars' units. Car 1's time of 0 leaves 500,000,
    // which is cut to 300,000; car 2's 600,000 leaves a negative rest, which becomes 0.
    session.race.stage_time = 5000;
    {
        auto cars = session::car_blocks_mut(session);
        cars->set_f32(138 * 4, 2.5f);
        cars->set_i32(sc::car::time, 0);
        cars->set_i32(blocks::car_size + sc::car::time, 600000);
        cars->set_u32(sc::car::option_bits, 77);
    }
    // A copy by value, so no read handle is left open while the copy out runs.
    const race::StateRecord before = *session.race.state.read();
    sc::copy_settings_out(session, true);
    EXPECT_TRUE(*session.race.state.read() == before);
    EXPECT_NE(game_log().find("SKIPPING - REPLAY!"), std::string::npos);
    EXPECT_EQ(game_log().find("[car1."), std::string::npos);

    sc::copy_settings_out(session, false);
    auto front = session.race.state.read();
    EXPECT_EQ(front->u32(fe::option_bits), 77u);
    // The car's 2.5 goes back to word 42 as 2, by the nearest-even rounding that damage_back shows
    // above.
    EXPECT_EQ(front->i32(fe::car_records + 42 * 4), 2);
    EXPECT_EQ(front->i32(fe::race_records + 12), 300000);  // 500,000 kept within 300,000
    EXPECT_EQ(front->i32(fe::race_records + fe::race_record_size + 12), 0);  // past the total
}

}  // namespace
}  // namespace zelk
