// The event, stage and results actions over stand-in event and results steps: stage pages and
// the stage choice with its undo, the results rows, a player's car, the arcade levels, the
// replay entries, the rally results and standings, and the hand-over of StartEvent.
#include <gtest/gtest.h>

#include "zelk/core/race/owners.hpp"

#include "zelk/core/saves/car_lists.hpp"
#include <fmt/format.h>

#include <string>
#include <tuple>
#include <vector>

#include "menu/actions/event_actions.hpp"
#include "menu/actions/perform_action.hpp"
#include "menu_state/menu_action.hpp"
#include "menu_state/menu_flags.hpp"
#include "owners/access.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/test/action_words.hpp"

namespace zelk::menu {
namespace {

using ::zelk::test::action_word;

using test::MenuScreenHarness;
namespace key = test::screen_key;

// What the stand-in steps were asked, in order.
std::vector<std::string> event_steps_taken;

// The list is shared by the whole file, which lets step lambdas without captures write to it. The
// text is taken by value and moved in, so a formatted temporary can be passed straight on.
void note_event_step(std::string step) { event_steps_taken.push_back(std::move(step)); }

// An event world whose every step notes itself and goes well.
struct EventActions {
    // Declared before the harness, so it is built first and torn down last: the world set up here
    // outlives the harness that runs actions against it.
    test::EventWorldScope scope;
    MenuScreenHarness h;
    EventActions() {
        // The list outlives a single EventActions. Without this, the second case of a loop would
        // find the first case's steps in front of its own.
        event_steps_taken.clear();
        EventWorld& w = scope.world;
        // The comma notes the step and then gives ok() as the lambda's return value. The steps
        // below follow the same pattern.
        w.stage_tables_for_choice = [](Owners&) { return note_event_step("stage tables"), ok(); };
        w.stage_view_steps = [](Owners&) { return note_event_step("stage view"), ok(); };
        // A FailureText holds a text on failure, and std::nullopt means it went well. Tests that
        // replace such a step return a text and look for it in a BadInput error.
        w.standings_caption = [](Owners&) -> FailureText { return note_event_step("caption"), std::nullopt; };
        w.build_standings_a = [](Owners&) { return note_event_step("standings a"), ok(); };
        w.mode_19_results = [](LoopContext&) { return note_event_step("mode 19 results"), ok(); };
        w.players_results = [](Owners&, std::uint32_t count) -> FailureText {
            return note_event_step(fmt::format("players results {}", count)), std::nullopt;
        };
        w.standings_steps = [](Owners&) { return note_event_step("standings steps"), ok(); };
        // 37 is a value to recognise later: the rally results test expects to find it in
        // results_rows. by_class is noted as "true" or "false".
        w.results_list = [](Owners&, bool by_class) -> Result<std::uint32_t> {
            note_event_step(fmt::format("results list {}", by_class));
            return 37u;
        };
        w.results_display = [](LoopContext&) { return note_event_step("results display"), ok(); };
        w.set_up_standings_b = [](Owners&) { return note_event_step("standings b"), ok(); };
        w.build_standings_table = [](Owners&, std::uint32_t kind, std::uint32_t a, std::uint32_t b) -> FailureText {
            return note_event_step(fmt::format("table {} ({}, {})", kind, a, b)), std::nullopt;
        };
        w.mode_19_standings_display = [](LoopContext&) { return note_event_step("mode 19 standings"), ok(); };
        // The flag is read while the display runs, because the action clears it afterwards.
        // Reading it after the action would show 0 and miss that it was 1 here.
        w.standings_display = [](LoopContext& context) {
            note_event_step(fmt::format("standings display, flag 8 = {}", check_menu_flag(MenuFlag::StateByte8, context.menu)));
            return ok();
        };
        w.arcade_results = [](LoopContext& context, std::uint32_t mode) {
            // With the texts' units word the arcade's texts read, as the action left it.
            note_event_step(fmt::format("arcade {} level {} units {}", mode, context.menu.arcade_store.read()->arcade_level,
                                        context.owners.language->globals.read_word(0)));
            return ok();
        };
        w.start_event = [](LoopContext&, PlayerMode mode, EventKind kind) {
            note_event_step(fmt::format("event mode {} kind {}", static_cast<int>(mode), static_cast<int>(kind)));
            return ok();
        };
        w.play_back = [](LoopContext&, std::uint32_t mode) { return note_event_step(fmt::format("play back {}", mode)), ok(); };
        // The callback runs before the note, so "menu tune" in the list also tells that
        // viewer_return was called first.
        w.return_to_menu_tune = [](Owners&, const std::function<Status()>& viewer_return) -> Status {
            ZELK_TRY(viewer_return());
            return note_event_step("menu tune"), ok();
        };
        // No replay is recorded by default; the replay test puts its own answer in place of this
        // one.
        w.replay_recorded = [](Owners&) { return 0u; };
        // The race state store's words are read from the owner, as the program reads them.
        const EventWorld program = default_event_world();
        w.simulation_unlocked = program.simulation_unlocked;
        w.launch_word = program.launch_word;
    }
    // Player 1's units word, which an arcade start hands to the texts.
    void player_units(std::uint32_t word) {
        system::owner::write(h.owners.players->players[0], [&](PlayerRecord& r) { r.set_u32(376, word); });
    }
    // Packs the action and its two argument bytes into one word and runs it through the same entry
    // as a menu item, so the tests cover the dispatch as well as the action.
    Status act(ActionId id, std::uint8_t first = 0, std::uint8_t second = 0) {
        return perform_action(h.context, action_word(id, first, second));
    }
    // Gives a copy of the store, not a view of it. Call it again after an action to see what that
    // action changed.
    EventStore event() { return system::owner::read(h.menu.events, [](const EventStore& e) { return e; }); }
    // Takes a plain function pointer, so a lambda with captures does not fit. Tests that need a
    // case's values call system::owner::write themselves.
    void set_event(void (*change)(EventStore&)) { system::owner::write(h.menu.events, change); }
};

// last_stage_page is the highest page number, not a count: with 2 the pages are 0, 1 and 2, so
// next from 2 gives 0 and previous from 0 gives 2. With 0 there is one page, and both actions stay
// on it.
TEST(StageActions, StagePagesWrapAtTheLastPage) {
    struct Case {
        std::uint32_t last, page;
        ActionId action;
        std::uint32_t to;
    };
    const Case cases[] = {
        {0, 0, ActionId::NextStagePage, 0}, {0, 0, ActionId::PreviousStagePage, 0},
        {2, 2, ActionId::NextStagePage, 0}, {2, 0, ActionId::PreviousStagePage, 2},
        {2, 1, ActionId::NextStagePage, 2},
    };
    for (const Case& c : cases) {
        EventActions e;
        system::owner::write(e.h.menu.events, [&](EventStore& s) {
            s.last_stage_page = c.last;
            s.stage_page = c.page;
            s.first_stage = 10;
        });
        ASSERT_TRUE(e.act(c.action).ok());
        EXPECT_EQ(e.event().stage_page, c.to) << action_name(c.action) << " from " << c.page;
        // The current stage is the first stage plus the page: with first_stage 10, page 2 gives
        // stage 12.
        EXPECT_EQ(e.event().current_stage, c.to + 10);
        // The tables are built before the view, and both run even when the page number did not
        // change.
        EXPECT_EQ(event_steps_taken, (std::vector<std::string>{"stage tables", "stage view"}));
    }
}

// The ranges differ by field: the group toggles between 0 and 1, the stage wraps within 0 to 5,
// and the entry counts from 1, so 6 goes on to 1 and 1 goes back to 6.
TEST(StageActions, TheStageChoiceStepsAndAFailedTableStepPutsItBack) {
    struct Case {
        ActionId action;
        // A pointer to member lets one loop set and check a different field of the store for each
        // case.
        std::uint32_t EventStore::*field;
        std::uint32_t from, to;
    };
    const Case cases[] = {
        {ActionId::SwitchStageGroup, &EventStore::stage_group, 1, 0},
        {ActionId::SwitchStageGroup, &EventStore::stage_group, 0, 1},
        {ActionId::NextStageSub, &EventStore::stage, 5, 0},
        {ActionId::PreviousStageSub, &EventStore::stage, 0, 5},
        {ActionId::NextStageNumber, &EventStore::entry, 6, 1},
        {ActionId::PreviousStageNumber, &EventStore::entry, 1, 6},
        {ActionId::NextStageNumber, &EventStore::entry, 3, 4},
    };
    for (const Case& c : cases) {
        {
            EventActions e;
            system::owner::write(e.h.menu.events, [&](EventStore& s) { s.*c.field = c.from; });
            ASSERT_TRUE(e.act(c.action).ok());
            EXPECT_EQ(e.event().*c.field, c.to) << action_name(c.action) << " from " << c.from;
        }
        EventActions e;
        // Replaces the step after the constructor has installed its own. The action has to write
        // the new choice before this step can use it, so a failure here must bring the old value
        // back.
        e.scope.world.stage_tables_for_choice = [](Owners&) -> Status { return Error::recoverable("no tables"); };
        system::owner::write(e.h.menu.events, [&](EventStore& s) {
            s.*c.field = c.from;
            s.stage_page = 1;
        });
        const Status failed = e.act(c.action);
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().text, "no tables");
        EXPECT_EQ(e.event().*c.field, c.from) << action_name(c.action) << " put back";
    }
}

// Rows count from 1 and a page holds ten. The Of90 actions ignore results_rows and wrap between 1
// and 81, the start of rows 81 to 90. The others use results_rows: with 25, next from 21 would
// reach 31 and so wraps to 1, while previous from 1 goes to 16, so that rows 16 to 25 fill the
// page. With 4 rows both stay at 1.
TEST(StageActions, ResultsRowsStepByTenWithinTheirLimit) {
    struct Case {
        ActionId action;
        std::uint32_t rows, from, to;
    };
    const Case cases[] = {
        {ActionId::NextStageRowsOf90, 0, 81, 1},  {ActionId::NextStageRowsOf90, 0, 71, 81},
        {ActionId::PreviousStageRowsOf90, 0, 1, 81}, {ActionId::PreviousStageRowsOf90, 0, 11, 1},
        {ActionId::PreviousStageRowsOf90, 0, 21, 11}, {ActionId::NextStageRows, 25, 11, 21},
        {ActionId::NextStageRows, 25, 21, 1},     {ActionId::PreviousStageRows, 25, 1, 16},
        {ActionId::NextStageRows, 4, 1, 1},       {ActionId::PreviousStageRows, 4, 1, 1},
    };
    for (const Case& c : cases) {
        EventActions e;
        system::owner::write(e.h.menu.events, [&](EventStore& s) { s.results_rows = c.rows; });
        e.h.menu.champ_store.write()->first_row = c.from;
        ASSERT_TRUE(e.act(c.action).ok());
        EXPECT_EQ(e.h.menu.champ_store.read()->first_row, c.to) << action_name(c.action) << " from " << c.from;
        // The caption is made again even where the first row stays at 1.
        EXPECT_EQ(event_steps_taken, std::vector<std::string>{"caption"});
    }
    EventActions e;
    // A text from the caption step comes back as an error of kind BadInput with the text
    // unchanged.
    e.scope.world.standings_caption = [](Owners&) -> FailureText { return "no standings"; };
    const Status refused = e.act(ActionId::NextStageRows);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, ErrorKind::BadInput);
    EXPECT_EQ(refused.error().text, "no standings");
}

// Columns are the time trial value, the cheat word and the expected mode. Cheat value 2 turns
// modes 1 and 3 into 5 for time trial values 1 and 2, but leaves mode 4 of value 3 alone. Cheat
// value 1 changes nothing for value 0.
TEST(CarActions, TheDisplayModeFollowsTheEventAndTheCheat) {
    const std::tuple<std::uint8_t, std::uint32_t, std::uint8_t> cases[] = {
        {0, 0, 1}, {1, 0, 1}, {2, 0, 3}, {3, 0, 4}, {1, 2, 5}, {2, 2, 5}, {3, 2, 4}, {0, 1, 1},
    };
    for (const auto& [time_trial, cheats, mode] : cases)
        EXPECT_EQ(car_specs_mode(time_trial, cheats), mode) << int(time_trial) << " " << cheats;
}

TEST(CarActions, PlayerCarSpecsGivesTheCurrentPlayerBackAlsoWhenItsLoopFails) {
    EventActions e;
    // Player 2 differs from the players 1 and 3 asked for below, so a current player left on the
    // action's argument would show up.
    e.set_event([](EventStore& s) { s.current_player = 2; });
    // Must run before bind_screen_program: this half relies on the screen loop failing, to check
    // the way back through an error.
    const Status failed = e.act(ActionId::PlayerCarSpecs, 1);
    ASSERT_FALSE(failed.ok()) << "the car screen has no program bound";
    EXPECT_EQ(e.event().current_player, 2u);

    test::bind_screen_program(e.h);
    e.h.feed_keys({key::escape});
    // The car figures display's carousel is set up from the list of its player byte: each list
    // holds car 0 first.
    for (InlineSection<saves::car_lists::Entries>& list : e.h.owners.players->car_lists->store_lists) {
        auto entries = list.write();
        // An empty list has no first entry to write, so it is passed over.
        if (!entries->empty()) (*entries)[0] = saves::car_lists::handle_base;
    }
    const Status shown = e.act(ActionId::PlayerCarSpecs, 3);
    ASSERT_TRUE(shown.ok()) << shown.error().text;
    EXPECT_EQ(e.event().current_player, 2u);
    EXPECT_TRUE(e.h.has("items 23")) << "the car figures display's menu";
}

TEST(ArcadeActions, ALevelNotWonRefusesUnlessTheCheatOpensIt) {
    {
        EventActions e;
        // A refusal is not an error: the action answers ok, plays sound 8 and never reaches the
        // arcade step.
        ASSERT_TRUE(e.act(ActionId::ArcadeLevel, 3).ok());
        EXPECT_TRUE(e.h.has("sound 8"));
        EXPECT_TRUE(event_steps_taken.empty());
    }
    {
        EventActions e;
        e.player_units(7);
        // Level 3 is looked up at index 2, as levels count from 1 and the array from 0.
        e.h.menu.arcade_store.write()->levels_won[2] = 1;
        // A value other than 0, so that the reset made by the start can be seen.
        e.h.menu.arcade_store.write()->progress = 9;
        ASSERT_TRUE(e.act(ActionId::ArcadeLevel, 3).ok());
        EXPECT_EQ(event_steps_taken, (std::vector<std::string>{"arcade 0 level 3 units 7"}));
        EXPECT_EQ(e.h.menu.arcade_store.read()->progress, 0u);
    }
    EventActions e;
    e.player_units(7);
    const std::uint32_t kept = system::owner::read(e.h.owners.players->cheats, [](const CheatWords& c) { return c.bits; });
    system::owner::write(e.h.owners.players->cheats, [](CheatWords& c) { c.bits |= 1; });
    const Status started = e.act(ActionId::ArcadeLevel, 5);
    // The old bits go back before the first assertion, since a failing ASSERT_TRUE returns from
    // the test at once and would skip the restore.
    system::owner::write(e.h.owners.players->cheats, [&](CheatWords& c) { c.bits = kept; });
    ASSERT_TRUE(started.ok());
    EXPECT_FALSE(e.h.has("sound 8"));
    EXPECT_EQ(event_steps_taken, (std::vector<std::string>{"arcade 0 level 5 units 7"}));
    // StartArcade hands over level 0 and starts although the cheat bit has been put back. The list
    // still holds the level 5 start, hence back().
    ASSERT_TRUE(e.act(ActionId::StartArcade).ok());
    EXPECT_EQ(event_steps_taken.back(), "arcade 0 level 0 units 7");
}

// The first argument byte becomes the mode and the second the kind: 5 and 2 arrive as "mode 5 kind
// 2".
TEST(EventActionsHandOver, StartEventHandsModeAndKindOn) {
    EventActions e;
    ASSERT_TRUE(e.act(ActionId::StartEvent, 5, 2).ok());
    ASSERT_TRUE(e.act(ActionId::StartEvent, 1, 0).ok());
    EXPECT_EQ(event_steps_taken, (std::vector<std::string>{"event mode 5 kind 2", "event mode 1 kind 0"}));
}

TEST(EventActionsHandOver, NetworkEntriesRunTheLobbyInTheirModes) {
    EventActions e;
    e.scope.world.network_settings = [](LoopContext&) { return note_event_step("network settings"), ok(); };
    ASSERT_TRUE(e.act(ActionId::HostNetworkGame).ok());
    ASSERT_TRUE(e.act(ActionId::JoinNetworkGame).ok());
    ASSERT_TRUE(e.act(ActionId::NetworkSettingsItem).ok());
    // Hosting runs the lobby in mode 1 and joining in mode 2. The lobby is noted in the harness's
    // list, the settings in the list of event steps.
    EXPECT_EQ(e.h.taken, (std::vector<std::string>{"lobby 1", "lobby 2"}));
    EXPECT_EQ(event_steps_taken, std::vector<std::string>{"network settings"});
}

// A and B both need a launch word of 0 and a recorded replay. Without them A refuses with a sound,
// while B quietly does nothing. C plays with neither condition met and then brings back the menu
// tune.
TEST(ReplayActions, EachEntryPlaysInItsModeWhenTheReplayIsThere) {
    struct Case {
        ActionId action;
        std::uint32_t launch, recorded;
        std::vector<std::string> steps;
        bool refused;
    };
    const Case cases[] = {
        {ActionId::ReplayItemA, 0, 1, {"play back 1"}, false},
        {ActionId::ReplayItemA, 1, 1, {}, true},
        {ActionId::ReplayItemA, 0, 0, {}, true},
        {ActionId::ReplayItemB, 0, 1, {"play back 3"}, false},
        {ActionId::ReplayItemB, 1, 1, {}, false},
        {ActionId::ReplayItemB, 0, 0, {}, false},
        {ActionId::ReplayItemC, 1, 0, {"play back 2", "menu tune"}, false},
    };
    for (const Case& c : cases) {
        EventActions e;
        // Static so that the lambda below can read it without a capture. It keeps its value
        // between cases, so it is set anew in each.
        static std::uint32_t recorded;
        recorded = c.recorded;
        race::state_store::set_single_rally_launch(*e.h.owners.session, c.launch);
        e.scope.world.replay_recorded = [](Owners&) { return recorded; };
        const std::uint32_t start = e.h.clock;
        ASSERT_TRUE(e.act(c.action).ok());
        EXPECT_EQ(event_steps_taken, c.steps) << action_name(c.action) << " " << c.launch << c.recorded;
        EXPECT_EQ(e.h.has("sound 8"), c.refused) << action_name(c.action);
        // The harness clock stands in for real time: a refusal moves it on by 500, and the other
        // cases leave it where it was.
        EXPECT_EQ(e.h.clock - start, c.refused ? 500u : 0u) << "the refusal waits half a second first";
    }
}

TEST(ResultsActions, RallyResultsBuildAndShowAndKeepFlag7OnAnError) {
    {
        EventActions e;
        e.h.menu.state_store.write()->class_mode = 2;
        ASSERT_TRUE(e.act(ActionId::RallyResults).ok());
        // Class mode 2 leads to a count of 6 players and a results list by class. The list comes
        // after the standings steps and before the display.
        EXPECT_EQ(event_steps_taken, (std::vector<std::string>{"standings a", "players results 6", "standings steps",
                                                               "results list true", "results display"}));
        EXPECT_EQ(e.event().results_rows, 37u);
        EXPECT_EQ(check_menu_flag(MenuFlag::StateByte7, e.h.menu), 0);
    }
    {
        EventActions e;
        e.h.menu.champ_store.write()->event_mode = 19;
        ASSERT_TRUE(e.act(ActionId::RallyResults).ok());
        // Event mode 19 has its own results step, which takes the place of the player results, the
        // list and the display.
        EXPECT_EQ(event_steps_taken, (std::vector<std::string>{"standings a", "mode 19 results"}));
    }
    {
        EventActions e;
        e.scope.world.results_display = [](LoopContext&) -> Status { return Error::recoverable("no screen"); };
        ASSERT_FALSE(e.act(ActionId::RallyResults).ok());
        // The flag is up while the results are shown and cleared on success alone; an error from
        // the display leaves it at 1.
        EXPECT_EQ(check_menu_flag(MenuFlag::StateByte7, e.h.menu), 1);
    }
    EventActions e;
    e.scope.world.players_results = [](Owners&, std::uint32_t) -> FailureText { return "a player without a name"; };
    const Status refused = e.act(ActionId::RallyResults);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, ErrorKind::BadInput);
    EXPECT_EQ(refused.error().text, "a player without a name");
}

TEST(ResultsActions, ChampionshipStandingsBuildTheirTablesByEventMode) {
    {
        EventActions e;
        ASSERT_TRUE(e.act(ActionId::ChampionshipStandings).ok());
        // Outside mode 19 two tables are built, then the results list, here not by class. Flag 8
        // is 1 during the display and 0 once the action has ended.
        EXPECT_EQ(event_steps_taken, (std::vector<std::string>{"standings b", "table 0 (0, 0)", "table 1 (1, 1)",
                                                               "results list false", "standings display, flag 8 = 1"}));
        EXPECT_EQ(check_menu_flag(MenuFlag::StateByte8, e.h.menu), 0);
    }
    {
        EventActions e;
        e.h.menu.champ_store.write()->event_mode = 19;
        ASSERT_TRUE(e.act(ActionId::ChampionshipStandings).ok());
        // Mode 19 builds three tables, the first two with the same arguments, makes no results
        // list and ends in its own display.
        EXPECT_EQ(event_steps_taken, (std::vector<std::string>{"standings b", "table 0 (0, 0)", "table 0 (0, 0)",
                                                               "table 2 (2, 1)", "mode 19 standings"}));
    }
    EventActions e;
    // The text from a table step ends the action as BadInput, as a player results text does for
    // the rally results.
    e.scope.world.build_standings_table = [](Owners&, std::uint32_t, std::uint32_t, std::uint32_t) -> FailureText {
        return "a table past the standings";
    };
    const Status refused = e.act(ActionId::ChampionshipStandings);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, ErrorKind::BadInput);
}

}  // namespace
}  // namespace zelk::menu
