// The event runner over scripted neighbours: which players race, the road without a race, the
// track pack's search, the automatic replay's conditions, the closed window and "--then quit".
#include "race/launch/event_runner.hpp"
#include "race/launch/race_controls.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>

#include "gfx/typefaces/typefaces_draw.hpp"
#include "launch_fixture.hpp"
#include "menu/flow/flow_screens.hpp"
#include "zelk/core/race/owners.hpp"
#include "owners/access.hpp"
#include "race/replay/recording.hpp"
#include "race/replay/replay_steps.hpp"
#include "saves/auto_replay.hpp"
#include "settings/running_settings.hpp"
#include "system/launch/auto_replay_ops.hpp"
#include "race/launch/settings_copy.hpp"
#include "race/set_up/race_cars.hpp"
#include "race/set_up/race_words.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/plain_typeface.hpp"

namespace zelk {
namespace {

using race::LaunchStep;

class EventRunner : public test::LaunchTest {
  protected:
    void SetUp() override {
        LaunchTest::SetUp();
        auto record = [this](std::string name) {
            return [this, name] {
                calls.push_back(name);
                return ok();
            };
        };
        race::LaunchOps& ops = context.ops;
        ops.stop_tune = record("stop_tune");
        ops.show_loading_picture = record("show_loading_picture");
        ops.set_up_race_sound_objects = record("set_up_race_sound_objects");
        ops.menu_screen_mode_without_race = record("menu_screen_mode_without_race");
        ops.end_event = record("end_event");
        ops.play_tune_3 = record("play_tune_3");
        ops.results_back = [this](std::uint32_t slot, PlayerRecord& player) {
            backs.push_back(slot);
            player.set_u32(136, 1000 + slot);  // the player's `time`
            return ok();
        };
        ops.leave_on_close = [this] { calls.push_back("leave_on_close"); };
        for (std::uint32_t n = 0; n < 4; ++n) set_player(n, 1);
        owners->session->race.state.write()->set_u32(race::state_cell::track, 21);  // a course of the pack
    }
    void set_player(std::uint32_t n, std::uint32_t entry) {
        system::owner::write(owners->players->players[n], [&](PlayerRecord& r) {
            r.set_u32(208, entry);
            r.set_u32(8, 20 + n);        // `car_number`
            r.set_u32(44, 100 + n);      // `controller`
            r.set_u32(268, 3);           // `setup_tyre`
        });
    }
    void set_event(std::uint32_t kind, std::uint32_t count, std::uint32_t current = 0) {
        system::owner::write(owners->screens->events, [&](EventStore& e) {
            e.event_kind = kind;
            e.player_count = count;
            e.current_player = current;
            e.split_mode = 1;
        });
    }
    std::uint32_t state(std::size_t at) { return owners->session->race.state.read()->u32(at); }
    std::uint32_t slot_state(std::uint32_t slot) {
        return state(race::state_cell::race_records + slot * race::state_cell::race_record_size);
    }
    std::vector<std::uint32_t> backs;
};

TEST(RacingPlayers, TheEventKindSaysHowManyRace) {
    struct Case {
        std::uint32_t kind, count, word, racing;
    } cases[] = {{1, 1, 0, 2}, {1, 3, 0, 3}, {1, 5, 0, 4}, {4, 1, 0, 2}, {9, 3, 0, 2},
                 {14, 1, 15, 2}, {14, 4, 0, 1}, {0, 4, 0, 1}, {2, 2, 15, 1}};
    for (const Case& c : cases) {
        EventStore event;
        event.event_kind = c.kind;
        event.player_count = c.count;
        event.kind_word = c.word;
        EXPECT_EQ(race::racing_players(event), c.racing) << c.kind << " " << c.count;
    }
}

TEST(TrackPack, TheTrackIsSearchedUpToAnEndMark) {
    std::vector<std::uint8_t> pack(36 * 64, 0);
    auto put = [&](std::size_t entry, std::size_t at, std::uint32_t value) {
        std::memcpy(pack.data() + entry * 64 + at, &value, 4);
    };
    for (std::size_t e = 0; e < 36; ++e) put(e, 52, 100 + static_cast<std::uint32_t>(e));
    put(3, 44, 7);
    put(3, 48, 8);
    EXPECT_EQ(*race::track_words(pack, 103), (std::array<std::uint32_t, 2>{7, 8}));
    EXPECT_EQ(race::track_words(pack, 999).error().text, "a track past the pack");
    // An end mark on entry 0 is not looked at; from entry 1 on it ends the search.
    put(0, 16, 0xFFFFFFFFu);
    EXPECT_TRUE(race::track_words(pack, 100).ok());
    put(2, 16, 0xFFFFFFFFu);
    const auto unknown = race::track_words(pack, 103);
    EXPECT_EQ(unknown.error().kind, ErrorKind::Fatal);
    EXPECT_EQ(unknown.error().code, race::unknown_track_code);
    EXPECT_EQ(unknown.error().text, "Unknown Morva TrakNum");
}

TEST(TrackPack, TheBuiltInPackNamesTheSixRalliesSixCourses) {
    const Owners owners = owners::construct_owners();
    const auto pack = owners.system->stage_tables.value.track_entries.all();
    for (std::uint32_t track : {21u, 26u, 31u, 45u, 76u}) EXPECT_TRUE(race::track_words(pack, track).ok()) << track;
    for (std::uint32_t track : {0u, 20u, 27u, 30u, 77u, 81u})
        EXPECT_EQ(race::track_words(pack, track).error().text, "a track past the pack") << track;
}

TEST_F(EventRunner, KindOneWithOnePlayerRacesTwo) {
    set_event(1, 1, 1);
    const Status run = race::launch_single_rally(context, 0, 0);
    ASSERT_TRUE(run) << debug_form(run.error());
    EXPECT_EQ(calls_of("race_loop"), 1u);
    // Before the race, inside its initialisation and after it.
    EXPECT_EQ(calls_of("show_loading_picture"), 3u);
    EXPECT_EQ(calls_of("set_up_engine"), 2u);
    // Slot 1 is player 2, slot 0 the current player, now 0; results go back in that order.
    EXPECT_EQ(backs, (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(context.slots.slot_players[0], 0u);
    EXPECT_EQ(context.slots.slot_players[1], 1u);
    EXPECT_EQ(context.slots.controls[1][0], 101u);
    EXPECT_EQ(state(race::state_cell::car_kind_2), 21u);
    EXPECT_EQ(state(race::state_cell::car_records + race::state_cell::car_record_size + 36 * 4), 3u);
    EXPECT_EQ(state(race::state_cell::players_wanted), 2u);
    EXPECT_EQ(state(race::state_cell::split_mode_wanted), 1u);
    EXPECT_EQ(system::owner::read(owners->players->players[1], [](const PlayerRecord& r) { return r.u32(136); }),
              1001u);
    EXPECT_EQ(calls.back(), "play_tune_3");
}

// Every racing player's slot goes into the race racing (2, then 0), whatever the last race left in
// it (here every slot finished, 2 and 2); a player whose entry is not 1 does not race (0).
TEST_F(EventRunner, EveryRacingPlayersSlotRacesWhateverTheLastRaceLeft) {
    struct Case {
        std::uint32_t count, not_entered;  // not_entered: a player index, or 4 for none
        std::array<std::uint32_t, 4> racing;
    } cases[] = {{2, 4, {2, 2}}, {3, 4, {2, 2, 2}}, {4, 4, {2, 2, 2, 2}}, {4, 2, {2, 2, 0, 2}}, {3, 1, {2, 0, 2}}};
    for (const Case& c : cases) {
        for (std::uint32_t n = 0; n < 4; ++n) set_player(n, n == c.not_entered ? 2 : 1);
        for (std::uint32_t slot = 0; slot < 4; ++slot) {
            auto state = owners->session->race.state.write();
            const std::size_t at = race::state_cell::race_records + slot * race::state_cell::race_record_size;
            state->set_u32(at, 2);
            state->set_u32(at + 4, 2);
        }
        set_event(1, c.count);
        std::vector<std::array<std::uint32_t, 2>> raced;
        context.ops.race_loop = [&] {
            for (std::uint32_t slot = 0; slot < c.count; ++slot) {
                const std::size_t at = race::state_cell::race_records + slot * race::state_cell::race_record_size;
                raced.push_back({state(at), state(at + 4)});
            }
            return ok();
        };
        const Status run = race::launch_single_rally(context, 0, 0);
        ASSERT_TRUE(run) << debug_form(run.error());
        ASSERT_EQ(raced.size(), c.count) << c.count << " players";
        for (std::uint32_t slot = 0; slot < c.count; ++slot) {
            EXPECT_EQ(raced[slot][0], c.racing[slot]) << c.count << " players, slot " << slot;
            if (c.racing[slot] == 2) {
                EXPECT_EQ(raced[slot][1], 0u) << c.count << " players, slot " << slot;
            }
        }
    }
}

TEST_F(EventRunner, ASinglePathPlayerNotRunningRacesNothing) {
    set_event(0, 2, 1);
    set_player(1, 2);
    ASSERT_TRUE(race::launch_single_rally(context, 0, 0));
    EXPECT_EQ(calls_of("race_loop"), 0u);
    EXPECT_TRUE(backs.empty());
    EXPECT_EQ(slot_state(0), 0u);
    const std::vector<std::string> tail(calls.end() - 3, calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"menu_screen_mode_without_race", "end_event", "play_tune_3"}));
    // The race state's split mode (0 on the single path) went back to the flow store.
    EXPECT_EQ(system::owner::read(owners->screens->events, [](const EventStore& e) { return e.split_mode; }), 0u);
}

TEST_F(EventRunner, StraightOnShowsTheLoadingPictureOnceAndNoFrontEnd) {
    set_event(0, 1);
    ASSERT_TRUE(race::launch_single_rally(context, 1, 0));
    EXPECT_EQ(calls_of("show_loading_picture"), 2u);  // none after the race
    EXPECT_EQ(calls_of("set_up_engine"), 0u);
    EXPECT_EQ(calls_of("take_key"), 1u);
    EXPECT_EQ(backs, (std::vector<std::uint32_t>{0}));
}

TEST_F(EventRunner, APlayerPastTheFourAndAClosedWindowRunNoStep) {
    set_event(0, 1, 4);
    EXPECT_EQ(race::launch_single_rally(context, 0, 0).error().text, "a player past the four");
    set_event(0, 1, 0);
    context.ops.window_closed = [] { return true; };
    ASSERT_TRUE(race::launch_single_rally(context, 0, 3));
    EXPECT_EQ(calls, (std::vector<std::string>{"leave_on_close"}));
}

TEST_F(EventRunner, ThenQuitLeavesOnceAfterTheRace) {
    std::atomic<bool> then_quit{true};
    context.ops.take_then_quit = [&] { return then_quit.exchange(false); };
    set_event(0, 1);
    ASSERT_TRUE(race::launch_single_rally(context, 0, 0));
    ASSERT_TRUE(race::launch_single_rally(context, 0, 0));
    EXPECT_EQ(calls_of("leave_on_close"), 1u);
    std::size_t lines = 0;
    for (const std::string& line : program_log.lines())
        lines += line == "menu::launch: the race is over; leaving (--then quit)";
    EXPECT_EQ(lines, 1u);
}

// After the race the menus' step takes the race's carried word back into the flow store and
// then plays tune 3.
TEST_F(EventRunner, AfterTheRaceTheCarriedWordGoesBackToTheFlow) {
    set_event(0, 1);
    context.ops.after_race = menu::flow::play_tune_after_race;
    race::state_store::set_race_settings(*owners->session, 77);
    ASSERT_TRUE(race::launch_single_rally(context, 0, 0));
    EXPECT_EQ(owners->screens->flow_store.read()->race_word, 77u);
    EXPECT_EQ(calls.back(), "play_tune_3");
    EXPECT_EQ(calls_of("play_tune_3"), 1u);
}

TEST_F(EventRunner, TheAutomaticReplayIsWrittenOnlyForARaceOfItsOwn) {
    // The replay's name is measured in the menus' current typeface.
    ASSERT_TRUE(test::make_plain_typeface(owners->picture->gfx, gfx::current_typeface_slot));
    std::vector<std::string> written;
    context.ops.auto_save_replays = [] { return true; };
    context.ops.replay_control = [] { return 1u; };
    saves::WriteReplay write = [&](std::uint32_t, std::string_view path, const saves::NameRecord&) -> Result<bool> {
        written.emplace_back(path);
        return written.size() == 1;
    };
    context.ops.save_auto_replay = [&]() -> Status {
        ZELK_TRY(saves::save_auto_replay(*owners, write));
        return ok();
    };
    // The race leaves slot 0's state word and the word after it at 2.
    context.ops.race_loop = [this] {
        session::car_blocks_mut(*owners->session)->set_u64(race::settings_copy::car::carried, 0x0000000200000002ull);
        return ok();
    };
    set_event(0, 1);
    ASSERT_TRUE(race::launch_single_rally(context, 0, 0));
    ASSERT_TRUE(race::launch_single_rally(context, 0, 0));
    EXPECT_EQ(written, (std::vector<std::string>{"savedata\\replay\\auto0", "savedata\\replay\\auto0"}));
    bool told = false;
    for (const std::string& line : program_log.lines()) told |= line == "saves: the auto replay 0 was not written";
    EXPECT_TRUE(told);
    // One player of a two-player event racing alone: no replay.
    set_event(0, 2);
    ASSERT_TRUE(race::launch_single_rally(context, 0, 0));
    EXPECT_EQ(written.size(), 2u);
}

// With the display option on, the launch's own operations keep the race's recording as the
// automatic replay the saves choose: its full-form copy and, for one player, its compatible file.
TEST_F(EventRunner, TheLaunchsOwnOperationsKeepTheRecordingAsTheAutomaticReplay) {
    namespace rp = race::replay;
    ASSERT_TRUE(test::make_plain_typeface(owners->picture->gfx, gfx::current_typeface_slot));
    system::keep_automatic_replays(context.ops, *owners);
    std::filesystem::create_directories(dir.path() / "savedata" / "replay");
    race::replay_v2::ReplayCell& cell = *owners->saves->replay_cell;
    context.ops.race_loop = [&]() -> Status {
        rp::HeaderKind kind;
        kind.players = 1;
        kind.cars = 1;
        rp::replay_header_kind(cell, kind);
        rp::RecordingStart start;
        start.player_names = {"Ann"};
        start.free_space = [] { return std::optional<std::uint64_t>(rp::least_free_space); };
        start.recording_path = rp::recording_path(*owners->session);
        ZELK_TRY(rp::save_replay(cell, start));
        ReplayStaging staging;
        rp::SecondInputs second;
        second.staging = &staging;
        for (int s = 0; s < 2; ++s) ZELK_TRY(rp::write_second(cell, second));
        ZELK_TRY(rp::finish_recording(cell, 0));
        session::car_blocks_mut(*owners->session)->set_u64(race::settings_copy::car::carried, 0x0000000200000002ull);
        return ok();
    };
    set_event(0, 1);
    settings::running_settings().auto_save_replays.store(false);
    ASSERT_TRUE(race::launch_single_rally(context, 0, 0));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "savedata/replay/auto0.zelr")) << "the option is off";
    settings::running_settings().auto_save_replays.store(true);
    ASSERT_TRUE(race::launch_single_rally(context, 0, 0));
    settings::running_settings().auto_save_replays.store(false);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "savedata/replay/auto0.zelr"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "savedata/replay/auto0"));
    EXPECT_EQ(cell.replay_file, 0u) << "the recording is closed again";
}

// The player's HUD bits become the slot's option-bits word and the display switches the car
// record's option flags, in the order the race's option bits are built from: a player with the
// HUD bits -1 gets the bits of the switches that are on, one with other HUD bits keeps them.
TEST(PutPlayer, TheHudBitsAndDisplaySwitchesMakeTheCarsOptionBits) {
    namespace fe = race::state_cell;
    struct Switch {
        std::size_t at;  // in the player's record
        std::uint32_t bit;
    };
    // `map_area`, `rear_mirror`, `rev_counter`, `car_info`, `message_display`, `progress_bar`,
    // `driver_info`, `pace_notes`, `metric_units`.
    constexpr Switch switches[] = {{344, 0x10}, {348, 0x08}, {352, 0x01}, {356, 0x04}, {360, 0x20},
                                   {364, 0x40}, {368, 0x02}, {372, 0x80}, {376, 0x100}};
    struct Case {
        std::int32_t hud_bits;
        std::vector<std::size_t> on;  // switches on, by index
        std::uint32_t bits;
    };
    const Case cases[] = {
        {-1, {0, 2, 5}, 0x10 | 0x01 | 0x40},
        {-1, {1, 3, 4, 6, 7, 8}, 0x08 | 0x04 | 0x20 | 0x02 | 0x80 | 0x100},
        {-1, {}, 0},
        {0x25, {0, 1, 2}, 0x25},
    };
    for (std::uint32_t slot : {0u, 3u}) {
        for (const Case& c : cases) {
            PlayerRecord player;
            player.set_i32(644, c.hud_bits);  // `hud_bits`
            for (std::size_t k : c.on) player.set_u32(switches[k].at, 1);
            race::StateRecord state;
            race::RaceSlots slots;
            race::put_player(player, state, slots, slot);
            const std::size_t record = fe::car_records + slot * fe::car_record_size;
            std::array<std::uint32_t, 9> flags{};
            for (std::size_t k = 0; k < 9; ++k) flags[k] = state.u32(record + (55 + k) * 4);
            EXPECT_EQ(race::settings_copy::option_bits(state.u32(fe::option_bits + slot * 4), flags), c.bits)
                << "slot " << slot << ", HUD bits " << c.hud_bits;
        }
    }
}

// The player's chosen camera view goes into the car record's word 66, from which the settings
// copy sets the car's camera view, each slot's into its own record.
TEST(PutPlayer, ThePlayersViewGoesToTheirSlotsCarRecord) {
    namespace fe = race::state_cell;
    constexpr std::size_t view_word = 66;
    race::StateRecord state;
    race::RaceSlots slots;
    for (std::uint32_t slot = 0; slot < 4; ++slot) {
        PlayerRecord player;
        player.set_u32(12, 3 + slot);  // `view`
        race::put_player(player, state, slots, slot);
    }
    for (std::uint32_t slot = 0; slot < 4; ++slot)
        EXPECT_EQ(state.u32(fe::car_records + slot * fe::car_record_size + view_word * 4), 3 + slot) << "slot " << slot;
}

// A network race takes the player's view and controls alone (its cars come from the machines'
// records): the controls put into slot 0 are what the race's input set-up binds, the player's
// twelve key codes and controller, so the own car is driven by the player's keys.
TEST(PutPlayer, APlayersControlsAloneReachTheRacesControlEntries) {
    constexpr std::size_t key_codes = 28, controller = 44, strength = 72;
    PlayerRecord player;
    for (std::size_t k = 0; k < 12; ++k) player.set_u8(key_codes + k, static_cast<std::uint8_t>(0x40 + k));
    player.set_u32(controller, 2);
    player.set_u32(strength, 75);
    race::RaceSlots slots;
    EXPECT_EQ(race::race_control_entries(slots)[0].bindings[0], 0) << "an empty slot binds no key";
    race::put_player_controls(player, slots, 0);
    const input::PlayerControlEntry entry = race::race_control_entries(slots)[0];
    for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ(entry.bindings[k], 0x40 + k) << "key " << k;
    EXPECT_EQ(entry.controller, 2u);
    EXPECT_EQ(entry.strength, 75u);
}

// The gearing each player chose on the car screen is the gearbox of their slot's car: a player on
// an automatic box is driven off in gear by the accelerator alone, where a manual one waits in
// neutral for a gear. (Slot 3's player is past the gearbox choices: semi-automatic, as the race
// takes any word but 0 and 2.)
TEST_F(EventRunner, EachPlayersGearingIsTheirSlotsGearbox) {
    constexpr std::size_t gearing = 48;
    constexpr std::uint32_t chosen[] = {2, 0, 1, 7}, gearboxes[] = {2, 0, 1, 1};
    Session& session = *owners->session;
    for (std::uint32_t slot = 0; slot < 4; ++slot) {
        PlayerRecord player;
        player.set_u32(gearing, chosen[slot]);
        race::put_player(player, *session.race.state.write(), context.slots, slot);
    }
    session.race.view.write()->set_u32(race::view_cell::players, 4);
    race::put_gearboxes(session, context.slots);
    race::race_cars::copy_player_slots(session);
    auto cars = session::car_blocks_mut(session);
    for (std::uint32_t slot = 0; slot < 4; ++slot)
        EXPECT_EQ(cars->u8(slot * blocks::car_size + race::car_field::gearbox_kind), gearboxes[slot])
            << "slot " << slot;
}

}  // namespace
}  // namespace zelk
