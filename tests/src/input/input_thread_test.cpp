// The input thread on a fake clock and a fake device backend: its ticks, its start and end lines,
// the commands and their refusals, the hot-plug scan and the merged first two players.
#include <gtest/gtest.h>

#include "input/controller_table.hpp"
#include "input/input_thread.hpp"
#include "zelk/test/fake_pads.hpp"
#include "zelk/test/game_log.hpp"
#include "zelk/test/program_lines.hpp"

namespace zelk {
namespace {

using input::InputStore;

TEST(InputTicks, TwentyMillisecondsAddATickAndALongJumpOnlyOne) {
    struct Case {
        std::uint32_t last, now, ticks, new_last, sleep;
    };
    const Case cases[] = {
        {1000, 1019, 0, 1000, 1},   {1000, 1020, 1, 1020, 0},   {1000, 1059, 2, 1040, 0},
        {1000, 6000, 250, 6000, 0}, {1000, 6001, 1, 5981, 0},   {0xFFFFFFF0u, 4, 1, 4, 0},
    };
    for (const Case& c : cases) {
        const input::TickStep step = input::tick_step(c.last, c.now, false);
        EXPECT_EQ(step.ticks, c.ticks) << c.now;
        EXPECT_EQ(step.last, c.new_last) << c.now;
        EXPECT_EQ(step.sleep, c.sleep) << c.now;
    }
    EXPECT_EQ(input::tick_step(1000, 1003, true).sleep, 5u);
}

// A whole run of the thread on a fake clock that moves only when the thread sleeps: each sleep
// moves the clock on by its length, and the test's script runs at given clock readings.
struct FakeThreadRun {
    InputStore store;
    std::atomic<std::uint32_t> quit{0}, active{1}, ticks{0}, single{2}, sounds{0};
    std::uint32_t now = 100000;
    std::uint32_t quit_at = 100000 + 200;
    std::function<void(std::uint32_t now)> at_sleep;
    input::InputWorld world() {
        input::InputWorld w;
        w.single_player = &single;
        w.sound_objects = &sounds;
        w.milliseconds = [this] { return now; };
        return w;
    }
    input::ThreadWorld thread() {
        input::ThreadWorld t;
        t.quit = &quit;
        t.window_active = &active;
        t.ticks = &ticks;
        t.sleep = [this](std::uint32_t ms) {
            now += ms;
            if (at_sleep) at_sleep(now);
            if (now >= quit_at) quit.store(1);
        };
        return t;
    }
    Status run() { return input::run_input_thread(store, world(), thread()); }
};

// A clock that stands still brings no pass, yet the quit flag still ends the thread, which then
// releases the players and writes its end line.
TEST(InputThread, TheQuitFlagEndsTheThreadWhileTheClockStandsStill) {
    test::GameLog log;
    logfile::set_log_level(2);
    FakeThreadRun run;
    input::ThreadWorld thread = run.thread();
    std::uint32_t sleeps = 0;
    thread.clock_held = [] { return true; };
    thread.sleep = [&](std::uint32_t ms) {
        EXPECT_EQ(ms, 5u) << "a held clock is looked at every 5 ms";
        if (++sleeps == 10) run.quit.store(1);
    };
    ASSERT_TRUE(input::run_input_thread(run.store, run.world(), thread).ok());
    EXPECT_EQ(sleeps, 10u);
    EXPECT_EQ(run.ticks.load(), 0u);
    EXPECT_EQ(input::input_running().load(), 0);
    EXPECT_NE(log.text().find("INPUTTDB:QUIT"), std::string::npos);
}

TEST(InputThread, CountsTicksAndWritesItsStartAndEndLines) {
    test::GameLog log;
    logfile::set_log_level(2);
    FakeThreadRun run;
    run.at_sleep = [&](std::uint32_t now) {
        if (now == 100000 + 100) run.now += 5001;  // a jump of the clock
    };
    run.quit_at = 100000 + 5101 + 60;
    ASSERT_TRUE(run.run().ok());
    // 100 ms in five ticks, the jump one tick, then three more before the quit.
    EXPECT_GE(run.ticks.load(), 6u);
    EXPECT_LE(run.ticks.load(), 10u);
    EXPECT_LT(run.ticks.load(), 250u);
    const std::string text = log.text();
    EXPECT_NE(text.find("INPUTTDB:START"), std::string::npos);
    EXPECT_NE(text.find("INPUTTDB:QUIT"), std::string::npos);
    EXPECT_EQ(input::input_running().load(), 0);
}

TEST(InputCommands, RefusesWordsThatAreNoneOfTheFour) {
    InputStore store;
    FakeThreadRun run;
    for (std::uint32_t word : {256u, 5u, 0xFFu}) {
        input::send_command(run.store, word);
        const Status done = input::device_command(run.store, run.world());
        ASSERT_FALSE(done.ok()) << word;
        EXPECT_EQ(done.error().text, "an input command that is none of the four");
    }
}

TEST(InputCommands, ReacquiringAPlayerPastTheRacePlayersIsRefused) {
    test::FakePadsInstalled pads;
    FakeThreadRun run;
    run.store.race_players = 2;
    input::send_command(run.store, input::command_word(input::command::reacquire, 2));
    const Status refused = input::device_command(run.store, run.world());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a device past the race's players");
    run.store.race_players = 4;
    input::send_command(run.store, input::command_word(input::command::reacquire, 3));
    EXPECT_TRUE(input::device_command(run.store, run.world()).ok());
}

TEST(InputCommands, ASecondCommandBeforeTheFirstIsTakenReplacesIt) {
    test::FakePadsInstalled pads;
    FakeThreadRun run;
    run.single = 1;  // one local player: player 1 is not set up
    int entries_read = 0;
    input::InputWorld world = run.world();
    world.control_entry = [&](std::uint32_t) -> Result<input::PlayerControlEntry> {
        ++entries_read;
        return input::PlayerControlEntry{};
    };
    input::send_command(run.store, input::command_word(input::command::race, 0));
    input::send_command(run.store, input::command_word(input::command::release_all, 0));
    ASSERT_TRUE(input::device_command(run.store, world).ok());
    EXPECT_EQ(entries_read, 0);
    EXPECT_EQ(run.store.input_on.load(), 0);
    EXPECT_EQ(run.store.pending_command.load(), 0u);
    // The race command alone sets up player 0 and turns input on.
    input::send_command(run.store, input::command_word(input::command::race, 0));
    ASSERT_TRUE(input::device_command(run.store, world).ok());
    EXPECT_EQ(entries_read, 1);
    EXPECT_EQ(run.store.input_on.load(), 1);
    EXPECT_EQ(run.store.players[0].enabled, 1);
}

TEST(InputCommands, ARaceOfTwoSetsUpBothPlayersAndUnsharesTheirPad) {
    test::FakePadsInstalled pads;
    pads->plug(test::fake_device("pad", 1));
    FakeThreadRun run;
    ASSERT_TRUE(input::store::add_controller(run.store, test::fake_device("pad", 1)).ok());
    run.store.race_players = 2;
    input::InputWorld world = run.world();
    world.control_entry = [](std::uint32_t) -> Result<input::PlayerControlEntry> {
        input::PlayerControlEntry entry;
        entry.controller = 1;
        return entry;
    };
    input::send_command(run.store, input::command_word(input::command::race, 0));
    ASSERT_TRUE(input::device_command(run.store, world).ok());
    EXPECT_EQ(run.store.players[0].ready, 1);
    EXPECT_TRUE(pads->acquired(0));
    EXPECT_EQ(run.store.players[1].enabled, 1);
    EXPECT_EQ(run.store.players[1].ready, 1);
    input::send_command(run.store, input::command_word(input::command::release_all, 0));
    ASSERT_TRUE(input::device_command(run.store, world).ok());
    EXPECT_FALSE(pads->acquired(0));
    EXPECT_EQ(run.store.players[0].ready, 0);
}

TEST(InputCommands, EachRacePlayerResolvesItsProfileFromItsOwnList) {
    test::FakePadsInstalled pads;
    FakeThreadRun run;
    for (const std::uint8_t tag : {1, 2}) {
        pads->plug(test::fake_device("pad", tag));
        ASSERT_TRUE(input::store::add_controller(run.store, test::fake_device("pad", tag)).ok());
    }
    run.store.race_players = 2;
    {
        // Player 1's list holds its own profile of the second pad.
        auto lists = run.store.profiles.lock();
        input::Profile own;
        own.device = {"pad", std::nullopt, 2};
        own.engine_vibration = false;
        (*lists)[1].push_back(own);
    }
    input::InputWorld world = run.world();
    world.control_entry = [](std::uint32_t n) -> Result<input::PlayerControlEntry> {
        input::PlayerControlEntry entry;
        entry.controller = n + 1;
        return entry;
    };
    world.device_id = [&](std::uint32_t n) { return input::store::controller_device_id(run.store, n); };
    input::send_command(run.store, input::command_word(input::command::race, 0));
    ASSERT_TRUE(input::device_command(run.store, world).ok());
    const std::optional<input::Profile> first = input::store::resolved_profile(run.store, 0);
    const std::optional<input::Profile> second = input::store::resolved_profile(run.store, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->device, (options::document::DeviceId{"pad", std::nullopt, 1}));
    EXPECT_TRUE(first->engine_vibration);  // made from the defaults in list 0
    EXPECT_FALSE(second->engine_vibration);
    EXPECT_EQ(run.store.profiles.read()[0].size(), 1u);
    EXPECT_EQ(run.store.profiles.read()[1].size(), 1u);
}

TEST(InputThread, WithNojoyNoDeviceIsEverListed) {
    test::FakePadsInstalled pads;
    pads->plug(test::fake_device("pad", 1));
    FakeThreadRun run;
    run.store.settings.lock()->nojoy = 1;
    run.at_sleep = [&](std::uint32_t) {
        pads->plug(test::fake_device("second", 2));
        input::devices_changed().store(1);
    };
    ASSERT_TRUE(run.run().ok());
    EXPECT_TRUE(input::store::controller_table(run.store).empty());
}

TEST(InputHotPlug, AFullTableTakesANewPadOnlyInThePlaceOfAPulledOutOne) {
    test::ProgramLines lines;
    test::FakePadsInstalled pads;
    InputStore store;
    for (std::uint8_t n = 0; n < 16; ++n) pads->plug(test::fake_device("pad", n));
    ASSERT_TRUE(input::scan_devices(store).ok());
    ASSERT_EQ(input::store::controller_table(store).size(), 16u);
    EXPECT_EQ(lines.last(), "input: 16 controller(s) plugged in, 16 listed");
    const auto before = input::store::controller_table(store);
    pads->plug(test::fake_device("seventeenth", 40));
    ASSERT_TRUE(input::scan_devices(store).ok());
    EXPECT_EQ(input::store::controller_table(store), before);
    pads->pull(4);
    ASSERT_TRUE(input::scan_devices(store).ok());
    const auto after = input::store::controller_table(store);
    ASSERT_EQ(after.size(), 16u);
    EXPECT_EQ(after[4].identity, test::fake_device("seventeenth", 40).identity);
    EXPECT_STREQ(reinterpret_cast<const char*>(after[4].name.data()), "(5) seventeenth");
    EXPECT_EQ(lines.last(), "input: a controller took the place of an unplugged one (number 5)");
    EXPECT_TRUE(store.controllers_changed.load() != 0);
}

TEST(InputMerge, PlayerZeroTakesTheSumAndOnlyTheDrivingBitsOfPlayerOne) {
    test::FakePadsInstalled pads;
    FakeThreadRun run;
    run.store.settings.lock()->mergejoy = 1;
    // Both players enabled on the keyboard: player 0 steers right, player 1 steers right too.
    for (std::uint32_t p = 0; p < 2; ++p) run.store.players[p].enabled = 1;
    run.store.players[0].bindings = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    run.store.players[1].bindings = {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
    run.store.key_state[2] = 0x80;   // player 0 right
    run.store.key_state[22] = 0x80;  // player 1 right
    run.store.key_state[23] = 0x80;  // player 1 accelerate
    run.store.key_state[29] = 0x80;  // player 1 key 8's button (bit 4)
    ASSERT_TRUE(input::device_command(run.store, run.world()).ok());
    const input::StateWords merged = input::state_words(run.store.players[0]);
    EXPECT_EQ(merged.steering, 512);
    EXPECT_EQ(merged.accelerate, 256);
    EXPECT_EQ(merged.brake, 0);
    // Player 1's gear bits (14 << 8) stay out; its button and its keyed bits come in.
    const std::uint32_t own = 14u << 8 | 1u << 12;
    EXPECT_EQ(merged.word, own | 1u << 4 | 1u << 14);
}

// The tyre-change screen's button is any button of the first player's state word: a driving key
// alone does not press it.
TEST(InputCommands, TheTyreButtonIsAnyOfTheFirstPlayersButtons) {
    FakeThreadRun run;
    run.store.players[0].enabled = 1;
    run.store.players[0].bindings = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    struct Case {
        std::uint8_t key;
        std::uint8_t held;
    } cases[] = {{3, 0}, {5, 1}, {7, 1}, {12, 1}, {0, 0}};  // accelerate; gear up, handbrake, reset
    for (const Case& c : cases) {
        for (auto& key : run.store.key_state) key = 0;
        if (c.key != 0) run.store.key_state[c.key] = 0x80;
        ASSERT_TRUE(input::device_command(run.store, run.world()).ok());
        EXPECT_EQ(run.store.tyre_button.load(), c.held) << "key " << int(c.key);
    }
}

// The controller the menus hand over becomes the pending device of its player; choosing the
// keyboard, or a controller no longer listed, leaves none.
TEST(InputThread, TheMenusChoiceBecomesThePendingDeviceOfItsPlayer) {
    test::FakePadsInstalled pads;
    pads->plug(test::fake_device("pad", 1));
    pads->plug(test::fake_device("wheel", 2, 0x3F, input::class_wheel));
    FakeThreadRun run;
    ASSERT_TRUE(input::scan_devices(run.store).ok());
    const auto hand_over = [&](std::int32_t active, std::uint32_t player, std::uint32_t signal) {
        {
            auto choice = run.store.choice.lock();
            choice->active = active;
            choice->player = player;
        }
        run.store.change_signal.store(signal);
        input::take_menu_choice(run.store, run.world());
    };
    hand_over(1, 2, input::choice_settings);
    std::optional<input::PendingDevice> pending = *run.store.pending_device.lock();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->player, 2u);
    EXPECT_EQ(pending->id, (options::document::DeviceId{"wheel", std::nullopt, 1}));
    EXPECT_EQ(pending->kind, input::class_wheel);
    EXPECT_EQ(run.store.change_signal.load(), 0u) << "the signal is taken";

    // No signal: nothing changes.
    input::take_menu_choice(run.store, run.world());
    EXPECT_TRUE(run.store.pending_device.lock()->has_value());
    hand_over(-1, 0, input::choice_keyboard);
    EXPECT_FALSE(run.store.pending_device.lock()->has_value());
    hand_over(0, 1, input::choice_settings);
    EXPECT_TRUE(run.store.pending_device.lock()->has_value());
    hand_over(5, 1, input::choice_settings);  // past the two listed
    EXPECT_FALSE(run.store.pending_device.lock()->has_value());
}

// The player panels' switch follows the controllers the thread lists, from its start on.
TEST(InputThread, ThePanelSwitchCountsTheListedControllers) {
    test::FakePadsInstalled pads;
    FakeThreadRun run;
    ASSERT_TRUE(input::scan_devices(run.store).ok());
    EXPECT_EQ(run.store.learning.lock()->panel_switch, 0u);
    pads->plug(test::fake_device("pad", 1));
    run.at_sleep = [&](std::uint32_t now) {
        if (now < 100100) return;
        pads->plug(test::fake_device("second", 2));
        input::devices_changed().store(1);
        run.at_sleep = nullptr;
    };
    ASSERT_TRUE(run.run().ok());
    EXPECT_EQ(run.store.learning.lock()->panel_switch, 2u);
}

// Escape pressed is the event flows' pending key as well as the last key; each is taken once.
TEST(InputKeys, EscapeIsThePendingKeyTheFlowsTake) {
    InputStore store;
    input::press_key(store, 28);
    EXPECT_EQ(input::take_pending_key(&store), 0u);
    input::press_key(store, 1);
    EXPECT_EQ(input::take_last_key(&store), 1u);
    EXPECT_EQ(input::take_pending_key(&store), 1u) << "taking the last key leaves the pending key";
    EXPECT_EQ(input::take_pending_key(&store), 0u);
    EXPECT_EQ(input::take_pending_key(nullptr), 0u);
}

}  // namespace
}  // namespace zelk
