// The game-mode set-up of a race start: the trace lines of each mode's script, the arcade's
// checkpoint times and time allowance, its computer cars' draw, the players' choices in the car
// blocks, the automatic set-up and the bots of a network race.
#include "race/set_up/game_mode.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "../install/game_log_folder.hpp"
#include "race/set_up/race_cars.hpp"
#include "race/set_up/race_words.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/race_cars.hpp"

namespace zelk::race {
namespace {

namespace cf = car_field;
namespace su = words::setup;
namespace sr = sections::split_record;

class GameMode : public test::GameLogFolder {
  protected:
    void SetUp() override {
        GameLogFolder::SetUp();
        test::place_race_cars(session, 8);
    }
    void arcade(std::int32_t track, std::uint32_t cars, std::uint32_t stage = 1) {
        test::set_race_variables(session, {.game_mode = 2, .track = track, .rally = 0, .stage = stage});
        auto setup = session.race.setup.write();
        setup->set_u32(320, cars);       // piece 0, the arcade car count of rally 0
        setup->set_u32(344 + 4, 3);      // piece 1, the best position of stage 1
        setup->set_u32(su::start_position, 2);
        for (std::size_t k = 0; k < 36; ++k) setup->set_u32(su::time_percentages + 4 * k, 10);
        for (std::size_t k = 0; k < 23; ++k) setup->set_f32(su::time_factors + 4 * k, 1.5f);
        session.race.arcade_seed = 0x12345678;
    }
    void checkpoints(std::uint32_t count) { session.split_record.write()->set_u32(sr::split_count, count); }
    std::uint32_t car_word(std::uint32_t car, std::size_t at) {
        return blocks_store::car_blocks_ref(session)->u32(car * blocks::car_size + at);
    }
    std::uint32_t bonus(std::size_t n) { return session.split_record.read()->u32(sr::bonus(n)); }

    std::unique_ptr<Session> owned = session::build_session();
    Session& session = *owned;
};

TEST_F(GameMode, TheArcadeWritesItsTraceLinesInOrder) {
    arcade(21, 5);
    checkpoints(9);
    ASSERT_TRUE(init_game_mode(session, {}).ok());
    const std::string log = game_log();
    std::size_t at = 0;
    for (const char* piece : {"gamemode 2\r\n", "numcheckposits = 9 difficultyindex= 0 time percentage= 10",
                              "total time = 283 extra time = 28\r\n", "chkp 0 orig time 60 car time 90\r\n",
                              "ARCADE GAME MODE INIT rallynum 0 stagenum 1 NUM arcadecars 5 bestpos 3 arc start pos (1-n) 2",
                              "autosetup t 21 off 0 h 128 (0-255) s 128 (0-255) g 2 (0-4) g 3 (0-5) \r\n",
                              "numcarsbehind 3  - cartypes "}) {
        const std::size_t found = log.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << "\n" << log;
        at = found;
    }
    // Car 0 after the set-up: the player's strength, the grid cleared and the cars behind.
    EXPECT_EQ(car_word(0, cf::cars_behind), 3u);
    EXPECT_EQ(car_word(0, cf::kept_cars), 0u);
    EXPECT_EQ(race::owner_shared::car_count(session), 4u);
    EXPECT_EQ(race::owner_shared::player_count(session), 1u);
    EXPECT_EQ(race::owner_shared::settings::read(session)->u32(race::settings_cell::mode_word), 1u);
    for (std::uint32_t car = 1; car < 4; ++car) EXPECT_EQ(car_word(car, cf::driver) & 0xFF, 0u);
    // The checkpoint times: L21's numbers, the first with the allowance, all scaled by 1.5.
    const std::uint32_t l21[] = {32, 27, 27, 32, 37, 40, 36, 29, 23};
    EXPECT_EQ(bonus(0), static_cast<std::uint32_t>((32 + 28) * 3 / 2));
    for (std::size_t n = 1; n < 9; ++n) EXPECT_EQ(bonus(n), static_cast<std::uint32_t>(std::nearbyint(l21[n] * 1.5)));
}

TEST_F(GameMode, TheTimesTextByTrack) {
    const auto& text = session.tables.stage_times;
    const auto span = text.bytes(0, text.size);
    EXPECT_EQ(*arcade_times(span, 75), (std::vector<std::uint32_t>{33, 23, 26, 17}));
    EXPECT_TRUE(arcade_times(span, 27)->empty());
    EXPECT_TRUE(arcade_times(span, 0)->empty());
    // A line of 257 numbers is more than the table holds; an L among the last two bytes has no code.
    std::string many = "l33";
    for (int k = 0; k < 257; ++k) many += " 001";
    auto refused = arcade_times(std::span(reinterpret_cast<const std::uint8_t*>(many.data()), many.size()), 33);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, more_numbers_than_table);
    const std::string cut = "L3";
    EXPECT_TRUE(arcade_times(std::span(reinterpret_cast<const std::uint8_t*>(cut.data()), cut.size()), 3)->empty());
}

TEST_F(GameMode, DifficultyRowsAndTheirRefusals) {
    struct Case {
        std::int32_t track;
        std::uint32_t count;
        const char* error;
    };
    // Track 47 is row 36: the first time factor's bit pattern as its percentage.
    arcade(47, 5);
    checkpoints(11);
    ASSERT_TRUE(init_game_mode(session, {}).ok());
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(1.5f);
    EXPECT_NE(game_log().find("time percentage= " + std::to_string(static_cast<std::int32_t>(bits))), std::string::npos);
    for (const Case& k : {Case{21, 0, checkpoint_count_outside}, Case{21, 257, checkpoint_count_outside},
                          Case{10, 12, difficulty_index_outside}, Case{20, 12, difficulty_index_outside}}) {
        arcade(k.track, 5);
        checkpoints(k.count);
        Status status = init_game_mode(session, {});
        ASSERT_FALSE(status.ok()) << k.track;
        EXPECT_EQ(status.error().text, k.error) << k.track;
    }
}

// A new session's set-up record holds the arcade's time percentages and time factors (they were
// once all 0: no allowance, and every checkpoint time multiplied by 0).
TEST_F(GameMode, ANewSessionHoldsTheArcadesPercentagesAndTimeFactors) {
    struct Case {
        std::int32_t track;
        std::int32_t percentage;  // of row 6g + s: 25 - 3g - 2s
    } cases[] = {{21, 25}, {26, 15}, {51, 22}, {33, 12}, {76, 9}};
    for (const Case& c : cases) {
        auto fresh = session::build_session();
        test::place_race_cars(*fresh, 8);
        test::set_race_variables(*fresh, {.game_mode = 2, .track = c.track, .rally = 0, .stage = 1});
        fresh->race.setup.write()->set_u32(320, 5);  // piece 0, the arcade car count of rally 0
        fresh->race.setup.write()->set_u32(su::start_position, 2);
        fresh->split_record.write()->set_u32(sr::split_count, 9);
        const std::size_t before = game_log().size();
        ASSERT_TRUE(init_game_mode(*fresh, {}).ok()) << c.track;
        EXPECT_NE(game_log().find("time percentage= " + std::to_string(c.percentage), before), std::string::npos)
            << c.track;
        // Player 1's car is model 0, whose factor is 1.07.
        EXPECT_EQ(fresh->split_record.read()->f32(sr::time_factor), 1.07f) << c.track;
    }
}

TEST_F(GameMode, TheArcadeDrawsItsCarsWithoutTwoKindsInARow) {
    for (std::uint32_t seed : {0x12345678u, 1u, 0xCAFEF00Du}) {
        arcade(21, 40, 0);
        checkpoints(9);
        session.race.arcade_seed = seed;
        session::car_blocks_mut(session)->set_u32(cf::arcade_grid, 5);
        ASSERT_TRUE(init_game_mode(session, {}).ok());
        const auto setup = *session.race.setup.read();
        // Stage 0 starts the player at the back.
        EXPECT_EQ(setup.u32(su::start_position), 40u);
        EXPECT_EQ(car_word(0, cf::cars_behind), 0u);
        std::set<std::uint32_t> positions;
        for (std::uint32_t i = 0; i < 40; ++i) {
            const std::uint32_t type = setup.u32(su::car_types + 4 * i);
            EXPECT_GE(type, 1u);
            EXPECT_LE(type, 3u);
            if (i > 0) {
                EXPECT_NE(type, setup.u32(su::car_types + 4 * (i - 1))) << seed << " " << i;
            }
            positions.insert(setup.u32(su::arcade_positions + 4 * i));
        }
        EXPECT_EQ(positions.size(), 40u);
        EXPECT_FALSE(positions.contains(5u));
        EXPECT_EQ(*positions.rbegin(), 41u);
    }
}

// Every rally of a new session's set-up record starts its arcade race with a field the start grid
// can place (it was 0 in every rally once, and each arcade race was refused); a record whose count
// is 0 or past the tables is still refused.
TEST_F(GameMode, EachArcadeRallyOfANewSessionHasAFieldAndAnEmptyOrOverfullOneIsRefused) {
    for (std::uint32_t rally = 0; rally < 6; ++rally) {
        auto fresh = session::build_session();
        test::place_race_cars(*fresh, 8);
        test::set_race_variables(*fresh, {.game_mode = 2, .track = 21, .rally = rally, .stage = 0});
        fresh->split_record.write()->set_u32(sr::split_count, 9);
        ASSERT_TRUE(init_game_mode(*fresh, {}).ok()) << rally;
        const std::uint32_t n = fresh->race.setup.read()->u32(su::start_count);
        // At least three: two cars kept beside the player from the back, and a first place left to win.
        EXPECT_GE(n, 3u) << rally;
        EXPECT_LE(n, 88u) << rally;  // the start grid's room
        EXPECT_EQ(fresh->race.setup.read()->u32(su::start_position), n) << rally;
    }
    for (std::uint32_t cars : {0u, 90u, 0xFFFFFFFFu}) {
        arcade(21, cars);
        checkpoints(9);
        Status status = init_game_mode(session, {});
        ASSERT_FALSE(status.ok()) << cars;
        EXPECT_EQ(status.error().text, arcade_count_outside) << cars;
    }
}

TEST_F(GameMode, PlayersChoicesGoIntoTheirCarsByMode) {
    test::set_race_variables(session, {.game_mode = 3, .track = 33, .cars = 2, .players = 2});
    {
        namespace rs = race::settings_cell;
        auto shared = race::owner_shared::settings::write(session);
        shared->set_u32(rs::car_kind(0), 7);
        shared->set_u32(rs::car_kind(1), 12);
        shared->set_i32(rs::player_slot(0), 4);
        shared->set_i32(rs::player_slot(1), -1);
        shared->set_u32(rs::gearbox(0), 0);
        shared->set_u32(rs::gearbox(1), 5);
    }
    ASSERT_TRUE(init_game_mode(session, {}).ok());
    EXPECT_EQ(car_word(0, cf::model), 7u);
    EXPECT_EQ(car_word(1, cf::model), 12u);
    EXPECT_EQ(car_word(0, cf::slot_flag), 1u);
    EXPECT_EQ(car_word(0, cf::slot_value), 4u);
    EXPECT_EQ(car_word(1, cf::slot_flag), 0u);
    EXPECT_EQ(car_word(0, cf::gearbox_kind) & 0xFF, 0u);
    EXPECT_EQ(car_word(1, cf::gearbox_kind) & 0xFF, 1u);
    // The cars in the race drive; the others are out; every car's message slots are empty.
    EXPECT_EQ(car_word(1, cf::driver) & 0xFF, 1u);
    EXPECT_EQ(car_word(2, cf::driver) & 0xFF, 0u);
    EXPECT_EQ(car_word(0, cf::message_slots + 16), 0xFFFFFFFFu);

    // Two players where car 0 has stopped: car 0 sits the race out.
    session::car_blocks_mut(session)->set_u32(cf::run_state, 0);
    ASSERT_TRUE(init_game_mode(session, {}).ok());
    EXPECT_EQ(car_word(0, cf::driver) & 0xFF, 0u);
    EXPECT_EQ(car_word(0, cf::byte_3391) & 0xFF, 1u);
    EXPECT_EQ(car_word(1, cf::driver) & 0xFF, 1u);

    // The editor's free play races one car alone.
    test::set_race_variables(session, {.game_mode = 4, .cars = 3, .players = 2});
    ASSERT_TRUE(init_game_mode(session, {}).ok());
    EXPECT_EQ(race::owner_shared::car_count(session), 1u);
    EXPECT_EQ(race::owner_shared::settings::read(session)->u32(race::settings_cell::mode_word), 1u);
}

TEST_F(GameMode, TheAutoSetUpByTrackAndThePlayersStrength) {
    session.race.auto_setups[12] = {90, 140, 3, 5};
    session.race.state.write()->set_i32(state_cell::car_records + 160, 50);
    struct Case {
        std::int32_t track;
        bool fails;
        std::uint32_t height, gearing, flag;
    };
    // Track 37 is entry 37 - 21 - 4 = 12; tracks outside 21..79 keep the middle set-up.
    for (const Case& k : {Case{37, false, 90, 4, 1}, Case{80, false, 128, 2, 0}, Case{20, true, 0, 0, 0}}) {
        test::set_race_variables(session, {.game_mode = 0, .track = k.track});
        Status status = init_game_mode(session, {});
        if (k.fails) {
            ASSERT_FALSE(status.ok());
            EXPECT_EQ(status.error().text, race_cars::setup_index_outside);
            continue;
        }
        ASSERT_TRUE(status.ok()) << k.track;
        EXPECT_EQ(car_word(0, cf::ride_height), k.height) << k.track;
        EXPECT_EQ(car_word(0, cf::gearing), k.gearing);
        EXPECT_EQ(car_word(0, cf::slot_flag), k.flag);
        // 50 percent of the 2.56 scale.
        EXPECT_EQ(car_word(0, cf::strength), 128u);
    }
    // A networked single race checks its car count.
    test::set_race_variables(session, {.game_mode = 0, .track = 33, .cars = 9});
    NetRaceSession net;
    net.networked = true;
    Status status = init_game_mode(session, net);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, no_cars_or_past_eight);
}

TEST_F(GameMode, BotsFollowThePlayersWithFallingSkills) {
    test::set_race_variables(session, {.game_mode = 9});
    NetRaceSession net;
    net.players = 1;
    net.bots = 7;
    ASSERT_TRUE(init_game_mode(session, net).ok());
    const float skills[] = {0.95f, 0.91f, 0.87f, 0.83f, 0.79f, 0.75f, 0.71f};
    auto cars = blocks_store::car_blocks_ref(session);
    for (std::uint32_t i = 0; i < 7; ++i) {
        const std::size_t at = (1 + i) * blocks::car_size;
        EXPECT_EQ(cars->u8(at + cf::driver), 2);
        EXPECT_EQ(cars->f32(at + cf::bot_pace), 0.95f + static_cast<float>(i) * -0.04f);
        EXPECT_NEAR(cars->f32(at + cf::bot_pace), skills[i], 1e-6f);
    }
}

TEST_F(GameMode, MoreThanEightCarsFromTheNetworkAreRefused) {
    test::set_race_variables(session, {.game_mode = 9});
    for (auto [players, bots] : {std::pair{9u, 1u}, std::pair{5u, 4u}}) {
        NetRaceSession net;
        net.players = players;
        net.bots = bots;
        net.entry_flags.fill(0x10);
        bool grouped = false;
        net.group_positions = [&](auto...) {
            grouped = true;
            return std::vector<std::uint32_t>(bots, 0);
        };
        Status status = init_game_mode(session, net);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().text, more_than_eight_cars);
        EXPECT_FALSE(grouped);
    }
    NetRaceSession net;
    net.players = 12;
    net.entry_flags[7] = 0x10;
    EXPECT_TRUE(flagged_player_present(net));
    net.entry_flags[7] = 0x08;
    EXPECT_FALSE(flagged_player_present(net));
}

}  // namespace
}  // namespace zelk::race
