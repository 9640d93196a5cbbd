// A network race on one machine: the set-up from the player table over synthetic car blocks and
// race tables, with the race start's neighbours scripted, and the run over a scripted race loop.
#include "drive/network_race.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "../race_launch/launch_fixture.hpp"
#include "drive/car_fields.hpp"
#include "drive/race_records.hpp"
#include "net/race_flags.hpp"
#include "net/store.hpp"
#include "zelk/test/program_lines.hpp"
#include "race/set_up/game_mode.hpp"
#include "zelk/core/race/race_tables.hpp"

namespace zelk::net {
namespace {

namespace rs = race::settings_cell;
namespace vc = race::view_cell;

std::size_t car_word(std::size_t car, std::size_t offset) {
    return car * blocks::car_size + offset;
}

// Slot i's record: flags, car, second car value, driver number; the host's stage and options.
PlayerRecord seat(std::uint8_t flags, std::uint8_t car, std::uint8_t second, std::uint8_t driver,
                  std::uint8_t stage = 0, std::uint8_t options = 0) {
    PlayerRecord record{};
    record[0] = flags;
    record[1] = car;
    record[2] = second;
    record[4] = stage;
    record[5] = options;
    record[6] = driver;
    return record;
}

constexpr std::string_view start_places_head = "net: the cars' start places:";
constexpr std::string_view race_course_head = "net: the race is run on the host's course ";

// The set-up's program lines but those every set-up writes: the race's course and the cars'
// start places.
std::vector<std::string> set_up_notes(const test::ProgramLines& lines) {
    std::vector<std::string> notes;
    for (const std::string& line : lines.lines())
        if (!line.starts_with(start_places_head) && !line.starts_with(race_course_head)) notes.push_back(line);
    return notes;
}

class NetworkRace : public test::LaunchTest {
  protected:
    void SetUp() override {
        LaunchTest::SetUp();
        owners->session->race.no_best_line = 1;
        store().race_networked.store(1);
        // Every word of the car blocks marked, so what the set-up leaves alone shows.
        auto cars = session::car_blocks_mut(*owners->session);
        for (std::size_t at = 0; at + 4 <= blocks::CarBlocks::size; at += 4) cars->set_u32(at, 0xA5A5A5A5u);
    }
    NetStore& store() { return *owners->network; }
    void seat_players(std::span<const PlayerRecord> records, std::uint32_t own) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            store().players[i].record.write(records[i]);
            store().players[i].id = static_cast<std::uint32_t>(0x100001 + i);
        }
        store::set_human_players(store(), static_cast<std::uint32_t>(records.size()));
        store::set_own_slot(store(), own);
    }
    std::uint32_t block_word(std::size_t car, std::size_t offset) {
        return session::car_blocks_mut(*owners->session)->u32(car_word(car, offset));
    }
};

TEST(ComputerCarNumbers, FollowTheHostCarsListOrTheFirstPlayersCar) {
    const std::vector<std::uint32_t> list{4, 9, 13};
    struct Case {
        std::uint32_t host_car, count;
        std::vector<std::uint32_t> numbers;
    };
    const Case cases[] = {{7, 2, {9, 13}}, {2, 3, {13, 4, 9}}, {0, 0, {}}};
    for (const Case& c : cases) EXPECT_EQ(computer_car_numbers(list, c.host_car, 20, c.count), c.numbers) << c.host_car;
    EXPECT_EQ(computer_car_numbers({}, 7, 20, 2), (std::vector<std::uint32_t>{20, 20}));
}

TEST_F(NetworkRace, SixPlayersAndTheHostsComputerCarsFillTheEightSlots) {
    // The host (slot 2) wants seven computer cars on stage 5 with its stage option; slot 5's
    // driver number names no driver.
    const PlayerRecord records[] = {seat(0x02, 10, 0, 3), seat(0x02, 11, 2, 4), seat(0x12, 12, 5, 5, 0x85, 0x0F),
                                    seat(0x02, 13, 1, 6), seat(0x02, 14, 2, 7), seat(0x02, 15, 0, 200)};
    seat_players(records, 3);
    test::ProgramLines lines;
    owners->session->course_presence.write()->at(5) = 1;
    {
        auto setup = owners->session->race.setup.write();
        setup->set_u32(race::race_tables::pieces[12].at, 50);
        setup->set_u32(race::race_tables::pieces[12].at + 4, 51);
    }
    const Status set_up = set_up_race(context);
    ASSERT_TRUE(set_up.ok()) << set_up.error().text;

    EXPECT_EQ(store::computer_cars(store()), 2u);
    const race::SettingsRecord settings = *owners->session->race.settings.read();
    const race::ViewRecord view = *owners->session->race.view.read();
    EXPECT_EQ(view.u32(vc::car_count), 8u);
    EXPECT_EQ(view.u32(vc::players), 1u);
    EXPECT_EQ(settings.u32(rs::local_car), 3u);
    EXPECT_EQ(settings.u32(rs::track), 5u);
    EXPECT_EQ(settings.u32(rs::direction), 1u);
    // With no car ranking every car is as near the host's car 12 as any: the computer cars take
    // the list of cars 0..22 but 6 and 12 from its place 12 (12 mod 21) on.
    const std::uint32_t cars[] = {10, 11, 12, 13, 14, 15, 14, 15};
    const std::uint32_t drivers[] = {3, 4, 5, 6, 7, 6, 50, 51};
    const std::uint8_t seconds[] = {0, 2, 1, 1, 2, 0, 1, 1};
    auto blocks = session::car_blocks_mut(*owners->session);
    for (std::size_t n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(settings.u32(rs::car_kind(n)), cars[n]);
        EXPECT_EQ(blocks->u32(car_word(n, 0x80C)), drivers[n]);
        EXPECT_EQ(blocks->u8(car_word(n, 3392)), seconds[n]);
        EXPECT_EQ(blocks->u32(car_word(n, 0x5C8)), 4u);
        EXPECT_EQ(blocks->u32(car_word(n, 0x2C)), 0x80u);
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(blocks->u32(car_word(n, 0x34 + 4 * k)), k == 0 ? 2u : 0x80u);
        for (std::size_t at = 0x228; at <= 0x2D4; at += 4)
            EXPECT_EQ(blocks->u32(car_word(n, at)), at == 0x244 ? 0xA5A5A5A5u : 0u) << at;
        for (std::size_t at = 0x50; at <= 0x6C; at += 4) EXPECT_EQ(blocks->u32(car_word(n, at)), 0u);
        EXPECT_EQ(blocks->i32(car_word(n, 0x20C)), -1);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(blocks->u32(car_word(n, drive::car::network_controls + 4 * k)), 0u) << "no earlier race's controls";
    }
    EXPECT_EQ(set_up_notes(lines), (std::vector<std::string>{"net: player 6's driver number 200 does not exist: set to 6"}));
    // Once the race is loaded, where each of the eight cars starts and looks (their blocks' marks here).
    const std::string places =
        fmt::format("{} car 0 at {},{} heading {:08x};", start_places_head, -1515870811, -1515870811, 0xA5A5A5A5u);
    const std::vector<std::string> written = lines.lines();
    const auto placed = std::find_if(written.begin(), written.end(),
                                     [](const std::string& line) { return line.starts_with(start_places_head); });
    ASSERT_NE(placed, written.end());
    EXPECT_TRUE(placed->starts_with(places)) << *placed;
    EXPECT_NE(placed->find(" car 7 at "), std::string::npos) << *placed;

    const std::string log = game_log();
    std::string start = "------------------------\r\nLOADING NETWORK START   \r\n[morvanumcars] 8\r\n[morvanumplayers] 1\r\n"
                        "[localnpn] 3\r\n";
    for (std::size_t n = 0; n < 8; ++n) start += fmt::format("[morvacarnum{}] {}\r\n", n + 1, cars[n]);
    EXPECT_NE(log.find(start), std::string::npos) << log;
    const std::string_view end = "LOADING NETWORK COMPLETE\r\n------------------------\r\n";
    EXPECT_TRUE(log.ends_with(end)) << log;
}

// The race start's game-mode set-up gives the cars default gearboxes and the first two the race
// settings' local players'; each car still drives with the gearbox its player chose in the lobby.
TEST_F(NetworkRace, EveryCarKeepsTheGearboxItsPlayerChoseThroughTheRaceStart) {
    const PlayerRecord records[] = {seat(0x12, 10, 2, 1), seat(0x02, 11, 2, 2), seat(0x02, 12, 0, 3), seat(0x02, 13, 7, 4)};
    seat_players(records, 1);
    owners->session->race.settings.write()->set_u32(rs::game_mode, 0);
    context.ops.init_game_mode = [this] {
        return race::init_game_mode(*owners->session, network_race_session(store()));
    };
    const Status set_up = set_up_race(context);
    ASSERT_TRUE(set_up.ok()) << set_up.error().text;
    const std::uint8_t gearboxes[] = {2, 2, 0, 1};
    auto blocks = session::car_blocks_mut(*owners->session);
    for (std::size_t n = 0; n < std::size(gearboxes); ++n) EXPECT_EQ(blocks->u8(car_word(n, 3392)), gearboxes[n]) << n;
}

// The host's stage byte is taken only when this machine has its course.
TEST_F(NetworkRace, AStageWithoutACourseBecomesTheFirstCourse) {
    {
        auto presence = owners->session->course_presence.write();
        presence->at(3) = 1;
        presence->at(41) = 1;
    }
    struct Case {
        std::uint8_t stage_byte;
        std::uint32_t track;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {41, 41, {}},
        {0x80 | 41, 41, {}},
        {120, 3, {"net: the host's stage 120 has no course: set to 3"}},
        {7, 3, {"net: the host's stage 7 has no course: set to 3"}},
    };
    for (const Case& c : cases) {
        const PlayerRecord records[] = {seat(0x02, 1, 0, 1), seat(0x12, 2, 0, 2, c.stage_byte)};
        seat_players(records, 0);
        test::ProgramLines fresh;
        ASSERT_TRUE(set_up_race(context).ok());
        EXPECT_EQ(owners->session->race.settings.read()->u32(rs::track), c.track) << int(c.stage_byte);
        EXPECT_EQ(set_up_notes(fresh), c.lines) << int(c.stage_byte);
        const std::vector<std::string> written = fresh.lines();
        EXPECT_NE(std::find(written.begin(), written.end(), fmt::format("{}{}", race_course_head, c.track)), written.end())
            << int(c.stage_byte);
    }
}

// The game-mode set-up sees the lobby's session only while the race is networked.
TEST_F(NetworkRace, TheGameModeSetUpSeesTheLobbysPlayersAndComputerCars) {
    const PlayerRecord records[] = {seat(0x13, 1, 0, 1), seat(0x03, 2, 0, 2), seat(0x01, 3, 0, 3)};
    seat_players(records, 1);
    store::set_computer_cars(store(), 2);
    const race::NetRaceSession networked = network_race_session(store());
    EXPECT_TRUE(networked.networked);
    EXPECT_EQ(networked.players, 3u);
    EXPECT_EQ(networked.bots, 2u);
    EXPECT_EQ(networked.entry_flags, (std::array<std::uint8_t, 8>{0x13, 0x03, 0x01, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(race::flagged_player_present(networked));
    // The computer cars are grouped round the human cars' progress: the checkpoints are the
    // places along the course, the sorted count the divisor.
    ASSERT_TRUE(networked.group_positions);
    const std::int32_t progress[] = {60, 10, 30};
    EXPECT_EQ(networked.group_positions(progress, 3, 2, 10, 1000), (std::vector<std::uint32_t>{60, 110}));
    store().race_networked.store(0);
    const race::NetRaceSession alone = network_race_session(store());
    EXPECT_FALSE(alone.networked);
    EXPECT_EQ(alone.players, 0u);
    EXPECT_EQ(alone.bots, 0u);
}

TEST_F(NetworkRace, ASetUpNeedsOneToEightPlayers) {
    for (std::uint32_t humans : {0u, 9u}) {
        store::set_human_players(store(), humans);
        const Status refused = set_up_race(context);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().text, "no players, or more than eight");
    }
    EXPECT_EQ(calls_of("load_level"), 0u);
}

TEST_F(NetworkRace, TheRaceRunsWithItsMarksClearAndItsSessionWordKept) {
    const PlayerRecord records[] = {seat(0x12, 1, 0, 1), seat(0x02, 2, 0, 2), seat(0x02, 3, 0, 3)};
    seat_players(records, 2);
    owners->session->race.settings.write()->set_u32(rs::local_car, 2);
    *context.cells->session_word.write() = 5;
    // No stored option bits: the nine switches of the first player's car record give them.
    {
        auto front = owners->session->race.state.write();
        front->set_u32(race::state_cell::option_bits, 0xFFFFFFFFu);
        for (std::size_t k = 0; k < 9; ++k)
            front->set_u32(race::state_cell::car_records + (55 + k) * 4, k == 3 ? 0 : 1);
        // The camera view the player chose: the inside view.
        front->set_u32(race::state_cell::car_records + 66 * 4, 0);
    }
    for (std::size_t n = 0; n < 3; ++n) session::car_blocks_mut(*owners->session)->set_u32(car_word(n, 0x5C8), 4);
    race_flags().session_lost.store(1);
    race_flags().player_left[1].store(1);
    drive::add_race_notice({"left", -1, 0x20FC});
    {
        auto cars = session::car_blocks_mut(*owners->session);
        cars->set_i32(car_word(2, 0x70), 4321);
    }
    context.ops.race_loop = [this] {
        calls.push_back("race_loop");
        EXPECT_EQ(*context.cells->session_word.read(), 1u);
        EXPECT_EQ(race_flags().race_running.load(), 1);
        EXPECT_EQ(race_flags().session_lost.load(), 0);
        EXPECT_EQ(race_flags().player_left[1].load(), 0);
        EXPECT_TRUE(drive::race_notices().list.empty());
        EXPECT_EQ(block_word(0, 8), 2u);
        EXPECT_EQ(block_word(2, 0x1B8), 0xFFu);  // all but switch 4 (0x100)
        // Only the own car (slot 2) is watched from the chosen view; the others keep theirs.
        EXPECT_EQ(block_word(2, 0x5C8), 0u);
        EXPECT_EQ(block_word(0, 0x5C8), 4u);
        EXPECT_EQ(block_word(1, 0x5C8), 4u);
        session::car_blocks_mut(*owners->session)->set_u64(car_word(2, 8), 0);  // the car stopped
        race_flags().player_left[0].store(1);
        return ok();
    };
    const Result<NetworkRaceResult> raced = run_network_race(context);
    ASSERT_TRUE(raced.ok()) << raced.error().text;
    EXPECT_EQ(*raced, (NetworkRaceResult{4321, true}));
    EXPECT_EQ(calls, (std::vector<std::string>{"race_loop", "record_replay_frame"}));
    EXPECT_EQ(*context.cells->session_word.read(), 5u);
    EXPECT_EQ(race_flags().race_running.load(), 0);
    EXPECT_EQ(race_flags().player_left[0].load(), 0);
    EXPECT_EQ(owners->session->race.state.read()->u32(race::state_cell::option_bits), 0xFFu);

    // Kept option bits stay as they are.
    owners->session->race.state.write()->set_u32(race::state_cell::option_bits, 0x21);
    context.ops.race_loop = [this] {
        EXPECT_EQ(block_word(2, 0x1B8), 0x21u);
        return ok();
    };
    ASSERT_TRUE(run_network_race(context).ok());
}

TEST_F(NetworkRace, AFailedRaceStillAppendsTheLastReplayFrame) {
    const PlayerRecord records[] = {seat(0x12, 1, 0, 1)};
    seat_players(records, 0);
    *context.cells->session_word.write() = 9;
    context.ops.race_loop = [] { return Status(Error::recoverable("the race broke")); };
    const Result<NetworkRaceResult> failed = run_network_race(context);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().text, "the race broke");
    EXPECT_EQ(calls_of("record_replay_frame"), 1u);
    EXPECT_EQ(*context.cells->session_word.read(), 9u);
    EXPECT_EQ(race_flags().race_running.load(), 0);

    context.ops.race_loop = [] { return ok(); };
    context.ops.record_replay_frame = [] { return Status(Error::bad_input("no replay")); };
    const Result<NetworkRaceResult> unrecorded = run_network_race(context);
    ASSERT_FALSE(unrecorded.ok());
    EXPECT_EQ(unrecorded.error().text, "no replay");
    EXPECT_EQ(*context.cells->session_word.read(), 9u);
}

}  // namespace
}  // namespace zelk::net
