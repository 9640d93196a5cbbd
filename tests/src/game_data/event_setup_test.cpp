// Setting up an event: the steps run for each kind and players choice, the event store's words,
// the early end on a cancelled page, and the players and names written back at every end.
#include "game_data/event_setup.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "game_data/names_store.hpp"
#include "game_data_fixture.hpp"

namespace zelk {
namespace {

using event_setup::SetUpEnd;

// A run step as the fake step runner saw it: its number and the current player then.
struct SeenStep {
    std::uint32_t step = 0;
    std::uint32_t player = 0;
    friend bool operator==(const SeenStep&, const SeenStep&) = default;
};

// The runner handed to the set-up records each step before running the test's own hook, so a step
// that fails or cancels is still the last entry in seen.
class EventSetUp : public test::GameDataTest {
  protected:
    std::vector<SeenStep> seen;
    // Called after a step is recorded. The default lets each step succeed, and a test replaces it
    // to cancel, fail or change data at a chosen step.
    std::function<Status(std::uint32_t)> extra = [](std::uint32_t) { return ok(); };

    // The returned function keeps a pointer to the fixture and looks up extra at each call, so
    // extra can be replaced between two set-ups.
    event_setup::StepRunner runner() {
        return [this](std::uint32_t step) {
            seen.push_back({step, events().current_player});
            return extra(step);
        };
    }
    // Gives a copy of the store as it is now. A copy taken before a set-up does not show its
    // changes, so tests call this again afterwards.
    EventStore events() {
        return system::owner::read(owners->screens->events, [](const EventStore& e) { return e; });
    }
    void set_events(const std::function<void(EventStore&)>& change) {
        system::owner::write(owners->screens->events, change);
    }
    std::vector<std::uint32_t> step_numbers() const {
        std::vector<std::uint32_t> numbers;
        for (const SeenStep& s : seen) numbers.push_back(s.step);
        return numbers;
    }
};

// Each case starts from marked values and compares the whole order of steps, so a step that is
// missing, added or moved fails the case.
TEST_F(EventSetUp, EachKindAndPlayersChoiceRunsItsSteps) {
    struct Case {
        const char* name;
        std::uint8_t kind, choice, repeat;
        std::vector<std::uint32_t> steps;
        std::uint32_t players, game_mode;
        std::uint8_t start_mode;
        bool carousel;  // the carousel's last index set to 15
    };
    // A rally (kind 1) runs step 4 where the other kinds run 3. Its steps 8, 9 and 10 fall away
    // when repeat is set. With more than one player, step 10 comes once and then 7, 3 or 4, and 12
    // come round for each player: two players give 10, 7, 3, 12, 7, 3, 12 and a closing 14.
    const std::vector<Case> cases = {
        {"one player, kind 0", 0, 0, 0, {7, 7, 3, 12, 16}, 1, 8, 2, true},
        {"one player, kind 2", 2, 0, 0, {7, 7, 3, 12, 13, 14, 15}, 1, 8, 2, true},
        {"one player, a rally", 1, 0, 0, {8, 9, 10, 7, 4, 12, 13, 14, 15}, 1, 8, 3, false},
        {"one player, a rally repeated", 1, 0, 1, {7, 4, 12, 13, 14, 15}, 1, 8, 3, false},
        {"split, kind 2", 2, 1, 0, {10, 7, 3, 12, 7, 3, 12, 14}, 2, 9, 2, true},
        {"three on split screen, a rally", 1, 5, 0, {10, 7, 4, 12, 7, 4, 12, 7, 4, 12, 14}, 3, 11, 3, true},
        {"four on split screen, kind 0", 0, 6, 0, {10, 7, 3, 12, 7, 3, 12, 7, 3, 12, 7, 3, 12, 16}, 4, 12, 2, true},
    };
    for (const Case& c : cases) {
        seen.clear();
        set_events([&](EventStore& e) {
            // The reset keeps one case's results, such as done being 1, from passing as the next
            // one's. The values set after it are not zero, so that a field the set-up clears can
            // be told from one it leaves alone.
            e = EventStore{};
            e.repeat = c.repeat;
            e.stage = 4;
            e.event_choices = {2, 3};
            e.carousel_last_index = 3;
            e.text_entry_words = {5, 6};
        });
        const Result<SetUpEnd> end = event_setup::set_up_event(*owners, c.kind, c.choice, runner());
        ASSERT_TRUE(end.ok()) << c.name << ": " << end.error().text;
        EXPECT_EQ(*end, SetUpEnd::Done) << c.name;
        EXPECT_EQ(step_numbers(), c.steps) << c.name;
        const EventStore e = events();
        EXPECT_EQ(e.player_count, c.players) << c.name;
        EXPECT_EQ(e.game_mode_choice, c.game_mode) << c.name;
        EXPECT_EQ(e.event_start_mode, c.start_mode) << c.name;
        // The 3 stored before the run must survive a rally, which leaves this index alone.
        EXPECT_EQ(e.carousel_last_index, c.carousel ? 15u : 3u) << c.name;
        EXPECT_EQ(e.stage, 0u) << c.name;
        EXPECT_EQ(e.event_choices, (std::array<std::uint32_t, 2>{0, 0})) << c.name;
        // The set-up clears repeat, so the request holds for one set-up and has to be made again
        // for the next.
        EXPECT_EQ(e.repeat, 0) << c.name;
        EXPECT_EQ(e.done, 1) << c.name;
        // The current player is counted from 0 and stays on the last one set up: 3 after a
        // four-player event.
        EXPECT_EQ(e.current_player, c.players - 1) << c.name;
        // Only the kind-0 closing clears the text entry's words.
        EXPECT_EQ(e.text_entry_words[0], c.kind == 0 ? 0u : 5u) << c.name;
        // Each player's own steps run with that player current.
        std::uint32_t cars = 0;
        for (const SeenStep& s : seen) {
            if (s.step == event_setup::step::player_car) {
                // The counter goes up with each car step, so the players must come in the order 0,
                // 1, 2 with none skipped or run twice.
                EXPECT_EQ(s.player, cars++) << c.name;
            }
        }
        EXPECT_EQ(cars, c.players) << c.name;
    }
}

// Choices 3 and 5 both give mode 11, and 4 and 6 both give 12, so the mode alone does not tell
// which players choice was made.
TEST_F(EventSetUp, TheGameModeChoiceFollowsThePlayersChoice) {
    const std::vector<std::uint32_t> modes{8, 9, 10, 11, 12, 11, 12};
    for (std::uint8_t choice = 0; choice < 7; ++choice) {
        ASSERT_TRUE(event_setup::set_up_event(*owners, 2, choice, runner()).ok());
        // The cast makes a failure print the choice as a number, since a uint8_t would be streamed
        // as a character.
        EXPECT_EQ(events().game_mode_choice, modes[choice]) << int(choice);
    }
    // 7 is the first value past the table of choices and must come back as an error.
    EXPECT_EQ(event_setup::set_up_event(*owners, 2, 7, runner()).error(),
              Error::bad_input("a players choice past 6"));
}

TEST_F(EventSetUp, ACancelOnTheSecondCarPageEndsWithOnePlayerSetUp) {
    int car_pages = 0;
    // Raises the cancel flag from inside a step, as a page would. The count lets the first
    // player's page pass and stops at the second's.
    extra = [&](std::uint32_t step) {
        if (step == event_setup::step::car_page && ++car_pages == 2)
            set_events([](EventStore& e) { e.pages_cancel = 1; });
        return ok();
    };
    const Result<SetUpEnd> end = event_setup::set_up_event(*owners, 2, 1, runner());
    ASSERT_TRUE(end.ok());
    // A cancel is a successful result with its own value, so callers must look at the value as
    // well as at ok().
    EXPECT_EQ(*end, SetUpEnd::Cancelled);
    // The first player's 7, 3, 12 is complete. The second player's round stops before step 12, and
    // no closing step follows.
    EXPECT_EQ(step_numbers(), (std::vector<std::uint32_t>{10, 7, 3, 12, 7, 3}));
    EXPECT_EQ(events().done, 0);
    // The store still names the second player, whose page was cancelled.
    EXPECT_EQ(events().current_player, 1u);
}

// Whatever the steps do to the players and names, the snapshot taken beforehand must match again
// after a success, an error and a cancel.
TEST_F(EventSetUp, PlayersAndNamesAreWrittenBackAtEveryEnd) {
    set_player_word(0, player_field::car_number, 4);
    ASSERT_TRUE(names_store::write_names(owners->players->names, 0, "Ada", "a name").ok());
    const players_store::PlayersSnapshot before = players_store::snapshot(*owners);
    // The steps change the first player's record and the names as the pages would.
    const auto change_players = [&] {
        set_player_word(0, player_field::car_number, 9);
        (void)names_store::write_names(owners->players->names, 0, "Zed", "a name");
    };

    struct Case {
        const char* name;
        std::uint32_t failing_step;  // 0: none fails
        std::uint32_t cancelling_step;
    };
    for (const Case& c : {Case{"a success", 0, 0}, Case{"an error", event_setup::step::closing_pages, 0},
                          Case{"a cancel", 0, event_setup::step::car_page}}) {
        seen.clear();
        extra = [&](std::uint32_t step) -> Status {
            // The change is made at every step, ahead of the cancel or the error, so there is
            // something to write back however early the set-up ends.
            change_players();
            if (step == c.cancelling_step) set_events([](EventStore& e) { e.pages_cancel = 1; });
            if (step == c.failing_step) return Error::bad_input("the page could not be shown");
            return ok();
        };
        const Result<SetUpEnd> end = event_setup::set_up_event(*owners, 2, 1, runner());
        // Only the failing case gives an error. The cancelled set-up takes the other branch,
        // because its result is ok.
        if (c.failing_step) {
            EXPECT_EQ(end.error(), Error::bad_input("the page could not be shown")) << c.name;
        } else {
            EXPECT_TRUE(end.ok()) << c.name;
        }
        EXPECT_EQ(players_store::snapshot(*owners), before) << c.name;
    }
}

// The error comes back unchanged, and done stays 0 because the steps that remain are not run.
TEST_F(EventSetUp, AStepsErrorEndsTheSetUpThere) {
    extra = [](std::uint32_t step) -> Status {
        if (step == event_setup::step::restart_drivers) return Error::bad_input("drivers not ready");
        return ok();
    };
    EXPECT_EQ(event_setup::set_up_event(*owners, 1, 0, runner()).error(), Error::bad_input("drivers not ready"));
    // The failing step is the 9, which is listed because the runner records a step before it can
    // fail.
    EXPECT_EQ(step_numbers(), (std::vector<std::uint32_t>{8, 9}));
    EXPECT_EQ(events().done, 0);
}

}  // namespace
}  // namespace zelk
