// The step runner over the flow harness: a pending refusal in place of any step, the menu item
// steps, the cheat's carry, the current record, the picture steps, the race and loop kinds, and a
// list's leave value.
#include "menu/flow/run_step.hpp"

#include <cstring>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "fatal/local_time.hpp"
#include "game_data/drivers_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/flow/flow_variables.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "zelk/test/flow_harness.hpp"

namespace zelk::menu::flow {
namespace {

// The step's second and third members stay 0, so a test that needs them, such as the race with its
// mode 3 and flag 1, writes out its FlowStep in full.
FlowStep kind(std::uint8_t k, std::uint32_t at_4 = 0, std::uint32_t at_8 = 0) { return FlowStep{k, 0, 0, at_4, at_8}; }

// Item n (from 0) of the in-game options.
InlineSection<MenuItem>& options_item(MenuOwner& menu, std::uint32_t n) {
    // The menu number comes from the loop's descriptor and not from current_menu, so the helper
    // reaches the same items whatever menu is on the screen.
    return menus_store::menu_items(menu.menus_store, loop_descriptor(in_game_options_loop).menu_number(menu))[n];
}

// The players' car pages, items 3 to 6, hold 43 to 46; the menu on the screen is another one, of
// three items (the stage choice's), as after a race.
void show_items(MenuOwner& menu) {
    // A step that looked its items up through current_menu would miss the four pages set below,
    // and the checks on them would fail.
    menu.loop_store.write()->current_menu = 2;
    // Each value carries its item's number (item 3 holds 43, item 6 holds 46), so a value left in
    // the wrong item shows at once.
    for (std::uint32_t n = 3; n <= 6; ++n) menus_store::put_item_value(options_item(menu, n), 40 + static_cast<std::int32_t>(n));
}

// The refusal is used up by the step it replaces: the first call returns its error without running
// anything, and a second call with the same step goes through.
TEST(FlowSteps, APendingRefusalTakesThePlaceOfTheNextStepOfAnyKind) {
    // The four kinds do unlike work: 8 clears results, 63 runs a race, 14 runs a loop and 57
    // changes the carry. The refusal has to be looked at before the runner picks among them.
    for (const std::uint8_t k : {8, 63, 14, 57}) {
        test::FlowHarness h;
        // Step 8 sets stage_count to 0, so a 9 that survives the refused call proves that the step
        // did not run.
        system::owner::write(h.menu.events, [](EventStore& e) { e.stage_count = 9; });
        h.flow.leave_pending("a refusal left by a variable");
        const StepResult refused = run_step(h.flow, kind(k));
        // The braces turn the std::uint8_t into an int, since a stream would print the byte as a
        // character.
        ASSERT_FALSE(refused.ok()) << int{k};
        EXPECT_EQ(refused.error(), Error::bad_input("a refusal left by a variable"));
        // The message is built only when the check fails, so front() is not called on an empty
        // trace.
        EXPECT_TRUE(h.trace.empty()) << "the step ran: " << h.trace.front();
        EXPECT_EQ(system::owner::read(h.menu.events, [](const EventStore& e) { return e.stage_count; }), 9);
        // The step after it runs as usual.
        EXPECT_TRUE(run_step(h.flow, kind(k)).ok());
        // The refused call left no trace, so the first entry belongs to the second call.
        EXPECT_EQ(h.trace.front(), fmt::format("step {}", k));
    }
}

// Step 53 takes a count in at_4 and zeroes the pages past it: 1 keeps item 3 alone, 3 zeroes only
// item 6, and both 0 and 4 leave all four. Step 7 zeroes all four, and step 52 puts in 369 to 372.
TEST(FlowSteps, TheItemStepsChangeThePlayersPagesOfTheInGameOptions) {
    struct Case {
        FlowStep step;
        std::array<std::uint32_t, 4> texts;  // items 3..6 after the step
    } cases[] = {
        {kind(53, 0), {43, 44, 45, 46}}, {kind(53, 4), {43, 44, 45, 46}}, {kind(53, 1), {43, 0, 0, 0}},
        {kind(53, 3), {43, 44, 45, 0}},  {kind(7), {0, 0, 0, 0}},         {kind(52), {369, 370, 371, 372}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh harness, or the zeroes of one step would still be there
        // for the next.
        test::FlowHarness h;
        show_items(h.menu);
        ASSERT_TRUE(run_step(h.flow, c.step).ok()) << int{c.step.kind};
        for (std::uint32_t n = 3; n <= 6; ++n)
            EXPECT_EQ(options_item(h.menu, n).read()->text, c.texts[n - 3]) << "step " << int{c.step.kind} << " with " << c.step.at_4
                                                             << ", item " << n;
    }
    // The other items keep what they had: the back item and the options past the players' pages.
    test::FlowHarness h;
    show_items(h.menu);
    // Items 2 and 7 are the direct neighbours of the range 3 to 6, so a step that ran one item too
    // far at either end would change 12 or 17.
    menus_store::put_item_value(options_item(h.menu, 2), 12);
    menus_store::put_item_value(options_item(h.menu, 7), 17);
    ASSERT_TRUE(run_step(h.flow, kind(7)).ok());
    EXPECT_EQ(options_item(h.menu, 2).read()->text, 12u);
    EXPECT_EQ(options_item(h.menu, 7).read()->text, 17u);
}

// Only the bit of value 2 counts: a word of 1 leaves the carry at 1, while 2 lifts 0 or 1 to 5.
// With a word of 3 the bit is set too, but a carry of 7 is already above 5 and stays.
TEST(FlowSteps, TheCheatRaisesTheCarryToFiveAndNeverLowersIt) {
    struct Case {
        std::uint32_t cheats;
        std::uint8_t before, after;
    } cases[] = {{0, 1, 1}, {0, 255, 255}, {1, 1, 1}, {2, 1, 5}, {2, 0, 5}, {3, 7, 7}};
    for (const Case& c : cases) {
        test::FlowHarness h;
        system::owner::write(h.owners.players->cheats, [&](CheatWords& w) { w.bits = c.cheats; });
        h.flow.carry = c.before;
        ASSERT_TRUE(run_step(h.flow, kind(57)).ok());
        EXPECT_EQ(h.flow.carry, c.after) << c.cheats << " from " << int{c.before};
    }
}

TEST(FlowSteps, FindingTheCurrentRecordRefusesASectionPastTheTable) {
    test::FlowHarness h;
    // This copy is taken before the refused step, so that the checks can show that a failed search
    // leaves the current record as it was.
    const records::StageTableRef none = h.flow.current_record;
    // For step 13, at_4 is the section and at_8 the record's offset, so this asks for section
    // 6000, while the later call asks for offset 3 in section 0.
    const StepResult refused = run_step(h.flow, kind(13, 6000, 0));
    EXPECT_EQ(refused.error(), Error::bad_input(std::string(section_past_table)));
    EXPECT_EQ(h.flow.current_record.kind, none.kind);
    EXPECT_EQ(h.flow.current_record.record, none.record);
    // Section 0 always exists: the record is the offset from the table's start.
    ASSERT_TRUE(run_step(h.flow, kind(13, 0, 3)).ok());
    EXPECT_EQ(h.flow.current_record.kind, 0u);
    EXPECT_EQ(h.flow.current_record.record, 3);
}

TEST(FlowSteps, ThePictureStepsNeedAPictureAndStopForTheQuitFlag) {
    test::FlowHarness h;
    // The harness starts with a picture buffer, so step 78 succeeds until the next line sets the
    // buffer to 0.
    EXPECT_TRUE(run_step(h.flow, kind(78)).ok());
    h.owners.picture->gfx.picture_buffer = 0;
    EXPECT_EQ(run_step(h.flow, kind(78)).error(), Error::bad_input("no picture buffer"));

    // The buffer is still 0 here and step 79 returns ok all the same: the refusal above belongs to
    // step 78.
    ASSERT_TRUE(run_step(h.flow, kind(79)).ok());
    EXPECT_TRUE(h.screen.has("wash"));
    EXPECT_TRUE(h.has("frame"));
    // Both lists keep growing from step to step. Without emptying them, the wash and the frame of
    // the first run would still be found after the second.
    h.screen.taken.clear();
    h.trace.clear();
    // With the quit flag set the step still returns ok; it only leaves out the wash and the frame.
    // Quitting is not reported as an error.
    h.owners.system->window.quit.store(1);
    EXPECT_TRUE(run_step(h.flow, kind(79)).ok());
    EXPECT_FALSE(h.screen.has("wash"));
    EXPECT_FALSE(h.has("frame"));
    // The pump count is not cleared between the two runs, so it is 1 + 1.
    EXPECT_EQ(h.screen.pumps, 2u);  // the window's events are taken both times
}

// Step 8 clears only part of what is set here: the players' figures, rallies_done and the event's
// stage_count go to 0, while order and time_trial_figures come through unchanged.
TEST(FlowSteps, ClearingTheResultsKeepsThePlaceWords) {
    test::FlowHarness h;
    {
        // The inner block ends this write access before the step has to open the same store.
        auto results = h.menu.results_store.write();
        results->order = {12, 8, 4, 0};
        // Filled with 7, no word of a player's result is zero beforehand, so the comparison with
        // an empty PlayerResult covers each of them.
        for (PlayerResult& player : results->players) player.fill(7);
        results->rallies_done = 3;
        results->time_trial_figures = {1, 2, 3, 4};
    }
    system::owner::write(h.menu.events, [](EventStore& e) { e.stage_count = 5; });
    ASSERT_TRUE(run_step(h.flow, kind(8)).ok());
    const auto results = h.menu.results_store.read();
    EXPECT_EQ(results->order, (std::array<std::uint32_t, 4>{12, 8, 4, 0}));
    for (const PlayerResult& player : results->players) EXPECT_EQ(player, PlayerResult{});
    EXPECT_EQ(results->rallies_done, 0u);
    EXPECT_EQ(results->time_trial_figures, (std::array<std::uint32_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(system::owner::read(h.menu.events, [](const EventStore& e) { return e.stage_count; }), 0);
}

TEST(FlowSteps, LoopKindsRunTheirLoopsWithTheCarry) {
    // Each pair is a step kind and the loop it runs: step 14 runs loop 86, step 58 runs loop 65.
    // The numbers follow no common offset, so a new loop kind needs its own pair.
    const std::pair<std::uint8_t, std::uint8_t> loops[] = {
        {14, 86}, {15, 56}, {16, 37}, {29, 22}, {42, 14}, {45, 20}, {46, 19}, {51, 17}, {58, 65},
        {60, 66}, {61, 78}, {64, 73}, {65, 76}, {66, 71}, {67, 70}, {68, 68}, {73, 75}, {74, 69}};
    // One harness serves the whole table, so the trace gathers the loops in the order of the pairs
    // and the comparison checks that order too.
    test::FlowHarness h;
    std::vector<std::string> expected;
    for (const auto& [k, loop] : loops) {
        ASSERT_TRUE(run_step(h.flow, kind(k)).ok()) << int{k};
        expected.push_back(fmt::format("loop {}", loop));
    }
    // The trace also holds a "step" entry for the steps run, so only the "loop" entries are picked
    // out.
    EXPECT_EQ(h.only("loop"), expected);
    // A loop's error is the step's, whatever its kind.
    h.loops[65].push_back({.error = Error::fatal(0x80700001, "a loop's own stop")});
    // Step 58 is the one that runs loop 65, where the error was queued. The fatal code must come
    // back unchanged, not turned into a bad input.
    EXPECT_EQ(run_step(h.flow, kind(58)).error(), Error::fatal(0x80700001, "a loop's own stop"));
}

TEST(FlowSteps, TheRaceTakesItsModeAndNextPlayerFlag) {
    test::FlowHarness h;
    // Races answer from a queue, one entry for each run. This one gives player 0 a word of 1,
    // which is looked for in overbits(0) after the step.
    h.races.push_back({{1, 0, 0, 0}});
    // The second member is the mode and the third the next player's flag, hence the trace "race
    // 3/1".
    ASSERT_TRUE(run_step(h.flow, FlowStep{63, 3, 1, 0, 0}).ok());
    EXPECT_EQ(h.only("race"), std::vector<std::string>{"race 3/1"});
    EXPECT_EQ(h.overbits(0), 1u);
    // This entry carries both figures and an error, and the step has to return the error.
    h.races.push_back({{2, 2, 0, 0}, Error::bad_input("a player past the four")});
    EXPECT_EQ(run_step(h.flow, kind(63)).error().text, "a player past the four");
}

TEST(FlowSteps, PlayerCountAndFirstPlayerRefusals) {
    test::FlowHarness h;
    // 0 and 5 are the nearest counts outside 1 to 4; the upper edge, 4, is accepted below.
    for (const std::uint32_t count : {0u, 5u}) {
        system::owner::write(h.menu.events, [&](EventStore& e) { e.player_count = count; });
        EXPECT_EQ(run_step(h.flow, kind(9)).error().text, player_count_off) << count;
    }
    system::owner::write(h.menu.events, [](EventStore& e) { e.player_count = 4; });
    EXPECT_TRUE(run_step(h.flow, kind(9)).ok());
    // No standings entry names a player: the game's own stop.
    h.make_standings_tables(0);
    // Four bytes of 0xFF make a signed -1 at byte 8 of record 1. That leaves entry 0 as the only
    // one to search, and it names no player.
    ASSERT_TRUE(h.owners.saves->best_times_store->table(5).with_records(
        [](saves::TableRecords& r) { std::memset(r.record(1).data() + 8, 0xFF, 4); }).ok());  // entry 1 ends them
    EXPECT_EQ(run_step(h.flow, kind(39)).error(), Error::fatal(player_not_found, std::string(player_not_found_text)));
}

TEST(FlowSteps, GivingUpStandsEveryPlayerDown) {
    test::FlowHarness h;
    system::owner::write(h.menu.events, [](EventStore& e) { e.section_open = 1; });
    // Step 54 treats the four players alike, whatever the player count, and closes the section
    // that was opened above.
    ASSERT_TRUE(run_step(h.flow, kind(54)).ok());
    for (std::uint32_t n = 0; n < 4; ++n) {
        // The record is copied out, so both words are read from one snapshot without going back to
        // the owner.
        const PlayerRecord record = system::owner::read(h.owners.players->players[n], [](const PlayerRecord& r) { return r; });
        EXPECT_EQ(record.u32(136), 3'600'000u);
        // Word 208 is the one that a new event, step 0, puts back from 6 to 1.
        EXPECT_EQ(record.u32(208), 6u);
    }
    EXPECT_EQ(system::owner::read(h.menu.events, [](const EventStore& e) { return e.section_open; }), 0);
    // The current player past the four is refused before anything is reset.
    system::owner::write(h.menu.events, [](EventStore& e) { e.current_player = 4; });
    // Players are numbered 0 to 3, so 4 is the first number without a record.
    EXPECT_EQ(run_step(h.flow, kind(56)).error().text, "no current player object: the original writes through null");
}

TEST(FlowStepList, ItStopsAtTheFirstFailureAndTellsALeave) {
    test::FlowHarness h;
    const std::array<FlowStep, 3> steps{kind(14), kind(15), kind(16)};
    // Loop 56 belongs to step 15, the middle one. Its leave code does not cut the list short: loop
    // 37 still runs, and the list then gives 1.
    h.loops[56].push_back({.leave_code = 1});
    EXPECT_EQ(*run_step_list(h.flow, steps, 3), 1);
    EXPECT_EQ(h.only("loop"), (std::vector<std::string>{"loop 86", "loop 56", "loop 37"}));

    h.trace.clear();
    // The count and not the array's size sets how far the list goes: with 2, step 16 is not
    // reached although the array holds it.
    h.loops[56].push_back({.leave_code = 0});
    EXPECT_EQ(*run_step_list(h.flow, steps, 2), 0);  // only the first two run
    EXPECT_EQ(h.only("loop"), (std::vector<std::string>{"loop 86", "loop 56"}));

    h.trace.clear();
    // An error outranks a leave code given with it. Unlike a leave it also stops the list at once,
    // so loop 37 is missing from the trace.
    h.loops[56].push_back({.leave_code = 1, .error = Error::bad_input("the loop refused")});
    EXPECT_EQ(run_step_list(h.flow, steps, 3).error().text, "the loop refused");
    EXPECT_EQ(h.only("loop"), (std::vector<std::string>{"loop 86", "loop 56"}));
}

TEST(FlowSteps, EveryKindHasItsName) {
    EXPECT_EQ(step_name(0), "new_event");
    EXPECT_EQ(step_name(63), "run_event");
    EXPECT_EQ(step_name(80), "ask_to_leave");
    // Kinds run from 0 to 80, so 81 is the first without a name, and asking for it ends the
    // program. The death test does this in a child process, which lets the other tests go on.
    EXPECT_DEATH(test::as_game_thread([] { (void)step_name(81); }), "a flow step kind past the 80");
}

}  // namespace
}  // namespace zelk::menu::flow

namespace zelk::menu::flow {
namespace {

TEST(FlowSteps, TheSceneIsReloadedOnlyWhenTheNextPlayersRaceFollows) {
    test::FlowHarness h;
    h.menu.arcade_store.write()->next_player = 0;
    EXPECT_TRUE(run_step(h.flow, kind(55)).ok());
    // With the flag the front end's scene loads again: here, with no game folder to load it
    // from, the load ends the program.
    h.menu.arcade_store.write()->next_player = 1;
    // The exit with code 1 happens in a child process. The empty pattern accepts whatever the load
    // prints on its way out.
    EXPECT_EXIT(test::as_game_thread([&h] { (void)run_step(h.flow, kind(55)); }), ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace zelk::menu::flow

namespace zelk::menu::flow {
namespace {

// The drivers table of a test: n drivers, then the end entry (-1) unless it is left out.
void set_drivers(Owners& owners, std::uint32_t n, bool ended) {
    system::owner::write(owners.players->drivers, [&](DriversTable& table) {
        for (std::uint32_t slot = 0; slot < 180; ++slot) {
            // With n = 20 and an end, slots 0 to 19 hold their own number and slots 20 to 179 hold
            // -1. Without an end n plays no part, and all 180 slots hold their number.
            table.set_i32(slot * driver_record_size, slot < n || !ended ? static_cast<std::int32_t>(slot) : -1);
            // The time differs from slot to slot and is never 0 (slot 25 gets 525), so a restarted
            // driver can be told from an untouched one.
            table.set_u32(slot * driver_record_size + 12, 500 + slot);  // the stage time
        }
        // This word lies just after the 180 records, where a full table has its end entry. A 0
        // here, with every slot filled, leaves no -1 for a search to stop at.
        table.set_i32(180 * driver_record_size, ended ? -1 : 0);
    });
}

TEST(FlowSteps, ANewEventEntersThePlayersAndRestartsTheDrivers) {
    test::FlowHarness h;
    set_drivers(h.owners, 20, true);
    for (std::uint32_t n = 0; n < 4; ++n)
        system::owner::write(h.owners.players->players[n], [](PlayerRecord& r) { r.set_u32(208, 6); });
    system::owner::write(h.menu.events, [](EventStore& e) {
        // The event starts from the opposite of what is expected: section_open must go from 0 to 1
        // and stage_count from 4 to 0.
        e.section_open = 0;
        e.stage_count = 4;
    });
    h.menu.champ_store.write()->service_count = 3;
    ASSERT_TRUE(run_step(h.flow, kind(0)).ok());
    for (std::uint32_t n = 0; n < 4; ++n)
        EXPECT_EQ(system::owner::read(h.owners.players->players[n], [](const PlayerRecord& r) { return r.u32(208); }), 1u);
    // Byte 12 of the table is the stage time of slot 0, which set_drivers made 500.
    EXPECT_EQ(system::owner::read(h.owners.players->drivers, [](const DriversTable& t) { return t.u32(12); }), 0u);
    const EventStore event = system::owner::read(h.menu.events, [](const EventStore& e) { return e; });
    EXPECT_EQ(event.section_open, 1);
    EXPECT_EQ(event.stage_count, 0);
    EXPECT_EQ(h.menu.champ_store.read()->service_count, 0u);

    // Without the drivers' end entry nothing is reset.
    set_drivers(h.owners, 180, false);
    system::owner::write(h.owners.players->players[0], [](PlayerRecord& r) { r.set_u32(208, 6); });
    EXPECT_EQ(run_step(h.flow, kind(0)).error().text, "the drivers without their end entry");
    // The 6 is still there, so the table's end is checked before the first player is written; a
    // refused new event does not leave the players half reset.
    EXPECT_EQ(system::owner::read(h.owners.players->players[0], [](const PlayerRecord& r) { return r.u32(208); }), 6u);
    set_drivers(h.owners, 0, true);
}

TEST(FlowSteps, TheChampionshipStartStepsPrepareThePlayersAndTheDrivers) {
    test::FlowHarness h;
    set_drivers(h.owners, 20, true);
    // The words are read as signed, since several of the expected values are -1.
    const auto player_word = [&](std::uint32_t n, std::size_t at) {
        return system::owner::read(h.owners.players->players[n], [&](const PlayerRecord& r) { return r.i32(at); });
    };
    const auto driver_word = [&](std::uint32_t slot, std::size_t at) {
        return system::owner::read(h.owners.players->drivers,
                                   [&](const DriversTable& t) { return t.i32(slot * driver_record_size + at); });
    };
    for (std::uint32_t n = 0; n < 4; ++n)
        system::owner::write(h.owners.players->players[n], [](PlayerRecord& r) {
            // These starting values differ from the ones expected later, so a field the steps
            // failed to write would show.
            r.set_i32(player_field::total, 900);
            r.set_i32(player_field::entry, 6);
            r.set_i32(player_field::damage, 7);
            // This field is a source and not a target: step 2 carries its 44 over into
            // setup_steering_sensitivity.
            r.set_i32(player_field::controller_sensitivity, 44);
            r.set_i32(player_field::stage_points, 5);
        });
    // Step 2: every player entered with a cleared total and tables and the set-up's defaults.
    ASSERT_TRUE(run_step(h.flow, kind(2)).ok());
    for (std::uint32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(player_word(n, player_field::total), 0);
        EXPECT_EQ(player_word(n, player_field::entry), 1);
        EXPECT_EQ(player_word(n, player_field::damage), 0);
        EXPECT_EQ(player_word(n, player_field::state_flags), -1);
        EXPECT_EQ(player_word(n, player_field::setup_tyre), 3);
        EXPECT_EQ(player_word(n, player_field::setup_steering_sensitivity), 44);
    }
    // Step 3: the points tables of players and drivers back to six words of -1 and a 0.
    ASSERT_TRUE(run_step(h.flow, kind(3)).ok());
    EXPECT_EQ(player_word(0, player_field::stage_points), -1);
    // Six words of four bytes take 24 bytes, so this is the seventh word, the 0 that closes the
    // row.
    EXPECT_EQ(player_word(0, player_field::stage_points + 24), 0);
    // Slot 19 is the last of the twenty drivers, so the reset has to reach right up to the end
    // entry.
    EXPECT_EQ(driver_word(19, driver_field::overall_points), -1);
    // Step 10: the A8 championship's new event restarts the drivers' times.
    ASSERT_TRUE(run_step(h.flow, kind(10)).ok());
    EXPECT_EQ(driver_word(5, driver_field::stage_time), 0);
    EXPECT_EQ(driver_word(5, driver_field::state), 1);
    // The end entry stands at slot 20, so slot 25 lies behind it and keeps its 500 + 25.
    EXPECT_EQ(driver_word(25, driver_field::stage_time), 525) << "past the drivers' end";
    set_drivers(h.owners, 180, false);
    EXPECT_EQ(run_step(h.flow, kind(10)).error().text, "the drivers without their end entry");
    // With n = 0 every slot and the word after them hold -1, so the table without an end does not
    // outlast the check.
    set_drivers(h.owners, 0, true);
}

TEST(FlowSteps, TheLocalTimeStepRefusesASystemWithoutOne) {
    test::FlowHarness h;
    // The replaced clock answers with an empty optional, which the step must turn into a refusal
    // instead of reading a time from it.
    os::set_local_clock([] { return std::optional<os::LocalTime>{}; });
    EXPECT_EQ(run_step(h.flow, kind(44)).error().text, no_local_time);
    os::set_local_clock([] { return std::optional<os::LocalTime>{os::LocalTime{2026, 12, 16, 23, 0, 0}}; });
    EXPECT_TRUE(run_step(h.flow, kind(44)).ok());
    // The clock is set through a free function and not through the harness, so it is taken off by
    // hand; otherwise the fixed time would stay in place after this test.
    os::set_local_clock({});
}

}  // namespace
}  // namespace zelk::menu::flow
