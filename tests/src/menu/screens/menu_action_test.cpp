// Menu actions as values and as the executor runs them: the packed word and its Debug text, the
// one table's dispatch, the leaving actions, nested loops and the locked simulation's wait.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <fmt/format.h>

#include <string>
#include <vector>

#include "game_data/players_store.hpp"
#include "menu/actions/perform_action.hpp"
#include "menu/front_end.hpp"
#include "menu_state/menu_action.hpp"
#include "menu_state/menu_flags.hpp"
#include "owners/access.hpp"
#include "zelk/test/audio_queue.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/action_words.hpp"

namespace zelk::menu {
namespace {

using ::zelk::test::action_word;

using test::MenuScreenHarness;
namespace key = test::screen_key;

// These bits lie wholly in the top byte. The action number takes the lowest byte and its two
// fields the next two, so setting them must not change what a word means.
constexpr std::uint32_t high_bits = 0xA5000000u;

// A refused word gives its error text instead of a variant's text, so a failed decode shows up as
// a readable mismatch and never reads a missing value.
std::string action_word_text(std::uint32_t word) {
    const Result<MenuAction> action = decode_action(word);
    return action ? debug_text(*action) : action.error().text;
}

TEST(MenuActionWord, DebugTextsNameTheVariantAndItsFields) {
    struct Case {
        std::uint32_t word;
        const char* text;
    };
    // The fields come in the order action_word takes them: 5 and 2 after StartEvent read as
    // Championship and SplitThree. The last row is packed by hand, with 160 in the low byte, 3 in
    // the next (A8) and 3 in the third (Three), and with the high bits set to show that decoding
    // ignores them.
    const Case cases[] = {
        {action_word(ActionId::StartEvent, 5, 2), "StartEvent(Championship, SplitThree)"},
        {action_word(ActionId::StartEvent, 0, 1), "StartEvent(TimeTrial, One)"},
        {action_word(ActionId::SavegamePage, 1, 1), "SavegamePage { up: true, using: Saving }"},
        {action_word(ActionId::ReplayRange, 2, 0), "ReplayRange { up: false, using: Loading }"},
        {action_word(ActionId::StepSetting, 1, 1), "StepSetting { setting: View, up: true }"},
        {action_word(ActionId::Toggle, 1), "Toggle(View)"},
        {action_word(ActionId::Volume, 8, 0), "Volume { which: Film, up: false }"},
        {action_word(ActionId::OptionSwitch, 12), "OptionSwitch(SoundInBackground)"},
        {action_word(ActionId::StageCounter, 1, 3), "StageCounter { which: InGroup, up: true }"},
        {action_word(ActionId::AdvancedStep, 6, 0), "AdvancedStep { row: 6, up: false }"},
        {action_word(ActionId::AxisPageStep, 1), "AxisPageStep { up: true }"},
        {action_word(ActionId::LearnRow, 200), "LearnRow(200)"},
        {action_word(ActionId::Nothing), "Nothing"},
        {action_word(ActionId::FlipCodriver), "FlipCodriver"},
        {160 | 3u << 8 | 3u << 16 | high_bits, "StartEvent(A8, Three)"},
    };
    for (const Case& c : cases) EXPECT_EQ(action_word_text(c.word), c.text) << std::hex << c.word;
}

TEST(MenuActionWord, WordsThatNameNoActionAreRefused) {
    // Each word fails in one place: 161 and 255 in the action number, Toggle 15 and StartEvent 7
    // in the first field, and StartEvent with 4 and SavegamePage with 2 in the second. A valid
    // action number is therefore not enough; each field must name a value too.
    for (const std::uint32_t word : {161u, 255u, action_word(ActionId::Toggle, 15), action_word(ActionId::StartEvent, 7),
                                     action_word(ActionId::StartEvent, 0, 4), action_word(ActionId::SavegamePage, 1, 2)}) {
        const Result<MenuAction> action = decode_action(word);
        ASSERT_FALSE(action.ok()) << std::hex << word;
        EXPECT_EQ(action.error().kind, ErrorKind::BadInput);
        // The message quotes the whole word in hex with its prefix, fields included, so 161
        // appears as 0xa1.
        EXPECT_EQ(action.error().text, fmt::format("a menu action word that names no action: {:#x}", word));
    }
}

TEST(MenuActionWord, EveryNameLooksUpItsOwnNumber) {
    // Going from number to name and back also catches two actions that share a name, since the
    // lookup can return only one of their numbers.
    for (std::size_t n = 0; n < action_count; ++n) {
        const auto id = static_cast<ActionId>(n);
        EXPECT_EQ(action_named(action_name(id)), id) << action_name(id);
    }
    EXPECT_EQ(action_named("StartEvent"), ActionId::StartEvent);
    EXPECT_EQ(static_cast<int>(ActionId::Nothing), 78);
    // "Start" begins the name StartEvent, but a lookup needs the full name and gives no value
    // otherwise.
    EXPECT_FALSE(action_named("Start").has_value());
}

// The current player's record after an action, from the record it started with.
PlayerRecord record_after(MenuScreenHarness& h, const PlayerRecord& start, std::uint32_t word) {
    // The starting record is put back before each run, so calls can be compared with one another:
    // without this, a second toggle would act on the result of the first.
    players_store::set_record(h.owners, 0, start);
    const Status done = perform_action(h.context, word);
    // This has to be EXPECT, because a fatal ASSERT returns without a value and so cannot stand in
    // a function that returns a record.
    EXPECT_TRUE(done.ok()) << done.error().text;
    return players_store::record(h.owners, 0);
}

TEST(MenuActions, ToggleDoesWhatAStepUpDoesAndTheHighBitsChangeNothing) {
    MenuScreenHarness h;
    // record_after sets and reads record 0, so player 0 must be the current one for the action to
    // work on that record.
    system::owner::write(h.menu.events, [](EventStore& e) { e.current_player = 0; });
    const PlayerRecord start = players_store::record(h.owners, 0);
    const PlayerRecord toggled = record_after(h, start, action_word(ActionId::Toggle, 1));
    // Without this check the comparisons below would also pass if none of the actions did
    // anything.
    EXPECT_NE(toggled, start) << "the view changed";
    EXPECT_EQ(record_after(h, start, action_word(ActionId::StepSetting, 1, 1)), toggled);
    EXPECT_EQ(record_after(h, start, action_word(ActionId::Toggle, 1) | high_bits), toggled);
    // The step down gets the same check with all eight high bits set, a different pattern from the
    // one used for Toggle.
    EXPECT_EQ(record_after(h, start, action_word(ActionId::StepSetting, 1, 0)),
              record_after(h, start, action_word(ActionId::StepSetting, 1, 0) | 0xFF000000u));
    players_store::set_record(h.owners, 0, start);
}

TEST(MenuActions, NothingChangesNothing) {
    MenuScreenHarness h;
    const PlayerRecord start = players_store::record(h.owners, 0);
    // A value other than zero is planted here, so that an action which cleared the store would be
    // noticed as well as one which set something.
    h.menu.loop_store.write()->current_value = 4;
    ASSERT_TRUE(perform_action(h.context, action_word(ActionId::Nothing) | high_bits).ok());
    const LoopStore loop = *h.menu.loop_store.read();
    EXPECT_EQ(loop.current_value, 4u);
    // Adding the flags checks them together: a single one that is set makes the sum differ from 0.
    EXPECT_EQ(loop.leave_screen + loop.event_left + loop.ask_leave + loop.class_shown, 0);
    EXPECT_EQ(h.menu.pages_store.read()->answer, 0);
    EXPECT_EQ(players_store::record(h.owners, 0), start);
    // The harness notes what the screens ask for, such as sounds and saved settings, and here
    // nothing may have been asked for.
    EXPECT_TRUE(h.taken.empty());
}

TEST(MenuActions, LeavingActionsSetTheirFlags) {
    struct Case {
        ActionId action;
        std::uint8_t leave_screen, event_left, class_shown, ask_leave;
        std::uint32_t screen_result;
    };
    // Each case starts with event_left at 1 and screen_result at 7, so the table shows what is
    // cleared and what is left alone. GoBack clears both as it leaves, LeaveWithCarry leaves and
    // keeps both, and AskToLeave keeps both and raises the question without leaving the screen.
    const Case cases[] = {
        {ActionId::GoBack, 1, 0, 0, 0, 0},
        {ActionId::LeaveWithCarry, 1, 1, 1, 0, 7},
        {ActionId::AskToLeave, 0, 1, 0, 1, 7},
    };
    for (const Case& c : cases) {
        // A new harness for each case keeps the flags set by one action out of the next.
        MenuScreenHarness h;
        h.menu.loop_store.write()->event_left = 1;
        h.menu.draw_work_store.write()->screen_result = 7;
        ASSERT_TRUE(perform_action(h.context, action_word(c.action)).ok());
        const LoopStore loop = *h.menu.loop_store.read();
        EXPECT_EQ(loop.leave_screen, c.leave_screen) << action_name(c.action);
        EXPECT_EQ(loop.event_left, c.event_left) << action_name(c.action);
        EXPECT_EQ(loop.class_shown, c.class_shown) << action_name(c.action);
        EXPECT_EQ(loop.ask_leave, c.ask_leave) << action_name(c.action);
        EXPECT_EQ(h.menu.draw_work_store.read()->screen_result, c.screen_result) << action_name(c.action);
    }
}

// ShowIntro runs the films on request (mode 1): with no idle film the credits race (here the
// test's, which presses a key) runs once, with the audio side's commands taken meanwhile; then
// the screen is left.
MenuScreenHarness* intro_harness = nullptr;

TEST(MenuActions, ShowIntroRunsTheFilmsAndLeaves) {
    MenuScreenHarness h;
    intro_harness = &h;
    FrontEndServices& services = front_end_services();
    // The services are held by reference and shared beyond this test, so a copy is kept to put
    // back after the run.
    const FrontEndServices kept = services;
    static int races = 0;
    // A static starts at zero only once per process, so it is reset here in case the test is run
    // again.
    races = 0;
    // The lambda captures nothing; it reaches the counter and the harness through static storage,
    // which is why intro_harness must be set before the action runs.
    services.credits_race = [](Owners&) -> Status {
        ++races;
        intro_harness->pending.key = 0x1C;
        return ok();
    };
    std::atomic<bool> done{false};
    // The commands are taken on a second thread because perform_action keeps this one busy until
    // the films are over. The flag is atomic since both threads use it.
    std::thread audio_side([&] {
        while (!done.load()) {
            (void)test::taken_commands(*h.owners.audio);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const Status ran = perform_action(h.context, action_word(ActionId::ShowIntro));
    // The thread is stopped and joined before the first ASSERT. An ASSERT that fails returns from
    // the test, and destroying a thread that is still joinable ends the whole process. The
    // services are put back before it for the same reason, so a failure here cannot leave them
    // changed for later tests.
    done.store(true);
    audio_side.join();
    services = kept;
    intro_harness = nullptr;
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_EQ(races, 1);
    EXPECT_EQ(h.menu.loop_store.read()->leave_screen, 1u);
}

TEST(MenuActions, FlipYesNoFlipsTheAnswer) {
    MenuScreenHarness h;
    // The answer starts at 0, so the first flip gives 1 and the second brings it back to 0.
    ASSERT_TRUE(perform_action(h.context, action_word(ActionId::FlipYesNo)).ok());
    EXPECT_EQ(check_menu_flag(MenuFlag::Answer, h.menu), 1);
    ASSERT_TRUE(perform_action(h.context, action_word(ActionId::FlipYesNo)).ok());
    EXPECT_EQ(check_menu_flag(MenuFlag::Answer, h.menu), 0);
}

TEST(MenuActions, ALockedSimulationRefusesWithSound8AndAQuarterSecondWait) {
    test::EventWorldScope scope;
    scope.world.simulation_unlocked = default_event_world().simulation_unlocked;  // the owner's word: 0
    {
        MenuScreenHarness h;
        const std::uint32_t start = h.clock;
        ASSERT_TRUE(perform_action(h.context, action_word(ActionId::NewSimulationIfUnlocked)).ok());
        EXPECT_EQ(h.taken, std::vector<std::string>{"sound 8"});
        // Time is measured on the harness's clock. At 10 ms a turn, 250 ms takes 25 sleeps, and
        // the 26th pump belongs to a pass that no longer sleeps.
        EXPECT_EQ(h.clock - start, 250u);
        EXPECT_EQ(h.slept, 250u) << "in turns of at most 10 ms";
        EXPECT_EQ(h.pumps, 26u);
    }
    {
        MenuScreenHarness h;
        // The key is already waiting when the action starts. The refusal still makes its sound,
        // and only the wait is cut short.
        h.pending.key = key::enter;
        ASSERT_TRUE(perform_action(h.context, action_word(ActionId::NewSimulationIfUnlocked)).ok());
        EXPECT_TRUE(h.has("sound 8"));
        EXPECT_EQ(h.slept, 0u) << "a pending key ends the wait at once";
    }
}

TEST(NestedLoops, AnUnlockedSimulationRunsItsLoop) {
    test::EventWorldScope scope;
    scope.world.simulation_unlocked = default_event_world().simulation_unlocked;
    MenuScreenHarness h;
    // The world's own word stays at its default, as in the refused case. The 1 in the session's
    // race state is what makes the action run the loop.
    h.owners.session->race.state.write()->set_u32(race::state_cell::simulation_unlock, 1);
    test::bind_screen_program(h);
    test::ProgramLog log;
    h.feed_keys({key::escape});
    ASSERT_TRUE(perform_action(h.context, action_word(ActionId::NewSimulationIfUnlocked)).ok());
    // The last two literals have no comma between them and join into one line, so two lines are
    // expected in all. Escape comes in the first frame, hence 1 frame and 0 actions.
    EXPECT_EQ(log.lines_but_keys(), (std::vector<std::string>{"menu::new_simulation_loop: runs",
                                                     "menu::new_simulation_loop: has left the screen (Escape; 1 "
                                                     "frames, 0 actions)"}));
    EXPECT_FALSE(h.has("sound 8"));
}

TEST(NestedLoops, ALoopRunsTracedAndASettingsPageSavesAsItIsLeft) {
    MenuScreenHarness h;
    test::bind_screen_program(h);
    test::ProgramLog log;
    // Two frames without a key come before the one with Escape, which gives the 3 frames in the
    // trace.
    h.feed({{0, 0}, {0, 0}, {key::escape, 0}});
    ASSERT_TRUE(perform_action(h.context, action_word(ActionId::OptionsLoop)).ok());
    EXPECT_EQ(log.lines_but_keys(), (std::vector<std::string>{
                               "menu::options_loop: runs",
                               "menu::options_loop: has left the screen (Escape; 3 frames, 0 actions)"}));
    EXPECT_TRUE(h.has("items 49")) << "the options loop shows menu 49";
    // The count is checked, not just the presence, so a page that saved on each frame would fail.
    EXPECT_EQ(h.count("save settings"), 1u);

    // The harness and the log are used again below. Without clearing them, the save made by the
    // options page would still be found and the check on the slide show would fail.
    h.taken.clear();
    log.clear();
    h.feed_keys({key::escape});
    ASSERT_TRUE(perform_action(h.context, action_word(ActionId::SlideshowLoop)).ok());
    EXPECT_EQ(log.lines().front(), "menu::slideshow_loop: runs");
    EXPECT_FALSE(h.has("save settings")) << "the slide show is no settings page";
}

// Every action that runs a loop runs the loop its name says (the loop's trace names it).
TEST(NestedLoops, EachLoopActionRunsItsOwnLoop) {
    struct Case {
        ActionId action;
        const char* loop;
    };
    // The action's name does not always match the loop's: AxesLoop runs player_axes_loop, AxisOpen
    // runs player_axis_loop, and the pages of the single players lie in player_pages without the
    // _loop ending.
    const Case cases[] = {
        {ActionId::LoadChampionshipTableLoop, "menu::load_championship_table_loop"},
        {ActionId::SaveSetupLoop, "menu::save_setup_loop"},
        {ActionId::NextStageLoop, "menu::next_stage_loop"},
        {ActionId::StartRallyLoop, "menu::start_rally_loop"},
        {ActionId::NetworkRallyLoop, "menu::network_rally_loop"},
        {ActionId::ChampionshipNewSimulationLoop, "menu::championship_new_simulation_loop"},
        {ActionId::AudioSetupLoop, "menu::audio_setup_loop"},
        {ActionId::OptionsLoop, "menu::options_loop"},
        {ActionId::PlayerDetailsLoop, "menu::player_details_loop"},
        {ActionId::Player1DetailsLoop, "menu::player_pages::player1_details"},
        {ActionId::Player2DetailsLoop, "menu::player_pages::player2_details"},
        {ActionId::Player3DetailsLoop, "menu::player_pages::player3_details"},
        {ActionId::Player4DetailsLoop, "menu::player_pages::player4_details"},
        {ActionId::Player1ControllerLoop, "menu::player_pages::player1_controller"},
        {ActionId::Player2ControllerLoop, "menu::player_pages::player2_controller"},
        {ActionId::Player3ControllerLoop, "menu::player_pages::player3_controller"},
        {ActionId::Player4ControllerLoop, "menu::player_pages::player4_controller"},
        {ActionId::Player1ButtonsLoop, "menu::player_pages::player1_buttons"},
        {ActionId::Player2ButtonsLoop, "menu::player_pages::player2_buttons"},
        {ActionId::Player3ButtonsLoop, "menu::player_pages::player3_buttons"},
        {ActionId::Player4ButtonsLoop, "menu::player_pages::player4_buttons"},
        {ActionId::RedefineKeysPlayer1Loop, "menu::player_pages::redefine_keys_player1"},
        {ActionId::RedefineKeysPlayer2Loop, "menu::player_pages::redefine_keys_player2"},
        {ActionId::RedefineKeysPlayer3Loop, "menu::player_pages::redefine_keys_player3"},
        {ActionId::RedefineKeysPlayer4Loop, "menu::player_pages::redefine_keys_player4"},
        {ActionId::VisualPreferencesLoop, "menu::visual_preferences_loop"},
        {ActionId::CarSpecificationLoop, "menu::car_specification_loop"},
        {ActionId::SlideshowLoop, "menu::slideshow_loop"},
        {ActionId::InGameOptionsLoop, "menu::in_game_options_loop"},
        {ActionId::LoadChampionshipLoop, "menu::load_championship_loop"},
        {ActionId::SaveChampionshipLoop, "menu::save_championship_loop"},
        {ActionId::VisualOptionsLoop, "menu::visual_options_loop"},
        {ActionId::AdvancedAudioLoop, "menu::advanced_audio_loop"},
        {ActionId::SimpleSelectPlayersLoop, "menu::simple_select_players_loop"},
        {ActionId::ArcadeSelectLevelLoop, "menu::arcade_select_level_loop"},
        {ActionId::TimeTrialSelectPlayersLoop, "menu::time_trial_select_players_loop"},
        {ActionId::InformationLoop, "menu::information_loop"},
        {ActionId::ViewBestTimesLoop, "menu::view_best_times_loop"},
        {ActionId::ViewCoursesLoop, "menu::view_courses_loop"},
        {ActionId::ViewBestScoresLoop, "menu::view_best_scores_loop"},
        {ActionId::NewSimulationLoop, "menu::new_simulation_loop"},
        {ActionId::AxesLoop, "menu::player_axes_loop"},
        {ActionId::AxisOpen, "menu::player_axis_loop"},
        {ActionId::AdvancedLoop, "menu::advanced_loop"},
    };
    // One harness serves all cases and no keys are fed to it, so a screen may well end in an
    // error. The status is dropped for that reason: the first trace line, written as the loop
    // starts, is all that counts.
    MenuScreenHarness h;
    for (const Case& c : cases) {
        // A new log for each case makes its first line the one this action wrote.
        test::ProgramLog log;
        (void)perform_action(h.context, action_word(c.action));
        const std::vector<std::string> lines = log.lines();
        // This must be an ASSERT, since front() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty()) << action_name(c.action);
        EXPECT_EQ(lines.front(), fmt::format("{}: runs", c.loop)) << action_name(c.action);
    }
}

TEST(NestedLoops, AFailedScreenFailsTheActionUntraced) {
    MenuScreenHarness h;
    test::ProgramLog log;
    // No input is fed, so the screen uses up its frames and the harness's error comes back through
    // the action unchanged. The trace keeps its "runs" line but gets no "has left the screen"
    // line, and no settings are saved: only a screen that is really left does these.
    const Status done = perform_action(h.context, action_word(ActionId::Player2ButtonsLoop));
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().text, test::frames_ran_out);
    EXPECT_EQ(log.lines_but_keys(), std::vector<std::string>{"menu::player_pages::player2_buttons: runs"});
    EXPECT_FALSE(h.has("save settings"));
}

}  // namespace
}  // namespace zelk::menu
