// The single rally's and the time trial's flows of every arrangement, scripted on the flow
// harness: the ways out (a car choice backed out of, a leave that goes through the event's
// leaving), the races in turn and at once, the rounds' player presets and the best-time checks.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_data/players_store.hpp"
#include "menu/flow/event_rounds.hpp"
#include "menu/flow/start_event.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "zelk/test/flow_harness.hpp"

namespace zelk::menu::flow {
namespace {

// One row of the table below: the pair that start_event takes as its kind and mode. run() passes
// it on and named() turns it into the label of a failed check.
struct Arrangement {
    EventKind kind;
    PlayerMode mode;
};

// The time trial has no SplitThree or SplitFour row, since start_event refuses both. The tests
// that loop over this table assert that the run succeeds, so such a row would fail them.
constexpr Arrangement every_arrangement[] = {
    {EventKind::SingleRally, PlayerMode::One},        {EventKind::SingleRally, PlayerMode::Split},
    {EventKind::SingleRally, PlayerMode::Two},        {EventKind::SingleRally, PlayerMode::Three},
    {EventKind::SingleRally, PlayerMode::Four},       {EventKind::SingleRally, PlayerMode::SplitThree},
    {EventKind::SingleRally, PlayerMode::SplitFour},  {EventKind::TimeTrial, PlayerMode::One},
    {EventKind::TimeTrial, PlayerMode::Split},        {EventKind::TimeTrial, PlayerMode::Two},
    {EventKind::TimeTrial, PlayerMode::Three},        {EventKind::TimeTrial, PlayerMode::Four},
};

// The mode is printed as its number, and a kind other than SingleRally reads as a time trial.
std::string named(const Arrangement& a) {
    return std::string(a.kind == EventKind::SingleRally ? "single rally " : "time trial ") +
           std::to_string(static_cast<int>(a.mode));
}

// A harness with a car to choose and the time trials' best times, whose review loop asks to leave
// on its n-th run.
void prepare(test::FlowHarness& h, int leave_at_review = 1) {
    h.offer_car();
    h.make_stage_best_times();
    // The count of reviews lives in the hook itself, so each prepared harness starts from zero.
    // With leave_at_review 2 the first run of loop 69 raises it to 1 and passes, and the second
    // asks to leave. A test that sets its own on_loop must call this one too, or nothing asks to
    // leave.
    h.on_loop = [leave_at_review, reviews = 0](test::FlowHarness& harness, std::uint8_t loop) mutable {
        if (loop == 69 && ++reviews == leave_at_review) harness.menu.loop_store.write()->ask_leave = 1;
    };
}

Status run(test::FlowHarness& h, const Arrangement& a) { return start_event(h.screen.context, a.mode, a.kind); }

EventStore events(test::FlowHarness& h) { return system::owner::read(h.menu.events, [](const EventStore& e) { return e; }); }

std::uint32_t player_time(test::FlowHarness& h, std::uint32_t n) {
    return players_store::record(h.owners, n).u32(player_field::time);
}

// The step that ran just before the first review loop.
int step_before_review(test::FlowHarness& h) {
    const std::vector<int> steps = h.steps();
    const auto review = std::find(steps.begin(), steps.end(), 74);
    // Gives -1 when step 74 never ran or was the very first step; without the check, review - 1
    // would point before the list or at an unrelated last step.
    return review == steps.begin() || review == steps.end() ? -1 : *(review - 1);
}

TEST(EventArrangements, BackingOutOfTheFirstCarChoiceEndsWithAPlainOkAndNoLeaving) {
    for (const Arrangement& a : every_arrangement) {
        test::FlowHarness h;
        prepare(h);
        // Loop 65 is the car choice; the script makes its first run come back as backed out.
        h.loops[65].push_back({.backed_out = 1});
        const Status ran = run(h, a);
        ASSERT_TRUE(ran) << named(a) << ": " << debug_form(ran.error());
        // The way out ends on step 58. Step 52, the event's leaving, is what goes with left_event
        // 1 in the next test, so here both must be absent.
        EXPECT_EQ(h.steps().back(), 58) << named(a);
        EXPECT_FALSE(h.has("step 52")) << named(a);
        EXPECT_EQ(events(h).left_event, 0) << named(a);
    }
}

TEST(EventArrangements, ALeaveAtTheReviewGoesThroughTheEventsLeaving) {
    for (const Arrangement& a : every_arrangement) {
        test::FlowHarness h;
        prepare(h);
        const Status ran = run(h, a);
        ASSERT_TRUE(ran) << named(a) << ": " << debug_form(ran.error());
        EXPECT_EQ(h.steps().back(), 52) << named(a);
        EXPECT_EQ(events(h).left_event, 1) << named(a);
        // The request raised by the hook has been taken back by the end, so it can't carry over
        // into a later event.
        EXPECT_EQ(h.menu.loop_store.read()->ask_leave, 0) << named(a);
        EXPECT_EQ(h.count("loop 69"), 1u) << named(a);
    }
}

TEST(EventArrangements, TheSetUpWordsOfEachArrangement) {
    struct Case {
        Arrangement a;
        std::uint32_t players, type;
        std::uint8_t family;
    };
    // The type doesn't count players: the split rallies of two and of four both have type 1 and
    // differ only in player_count. The time trials listed have a type each, 3 to 7, and family 1.
    for (const Case& c : {Case{{EventKind::SingleRally, PlayerMode::One}, 1, 0, 0},
                          Case{{EventKind::SingleRally, PlayerMode::Split}, 2, 1, 0},
                          Case{{EventKind::SingleRally, PlayerMode::Three}, 3, 2, 0},
                          Case{{EventKind::SingleRally, PlayerMode::SplitFour}, 4, 1, 0},
                          Case{{EventKind::TimeTrial, PlayerMode::One}, 1, 3, 1},
                          Case{{EventKind::TimeTrial, PlayerMode::Split}, 2, 4, 1},
                          Case{{EventKind::TimeTrial, PlayerMode::Two}, 2, 5, 1},
                          Case{{EventKind::TimeTrial, PlayerMode::Three}, 3, 6, 1},
                          Case{{EventKind::TimeTrial, PlayerMode::Four}, 4, 7, 1}}) {
        test::FlowHarness h;
        prepare(h);
        // The time-trial byte as the event's review finds it (a page the service area opens reads
        // it), and after the event.
        std::uint8_t during = 0xFF;
        // The hook from prepare() is copied into the new one before it is replaced. Calling it
        // last keeps the leave at the review, and the byte is read before that leave is asked for.
        // The 0xFF start value shows up as a failure if no review ran.
        h.on_loop = [prepared = h.on_loop, &during](test::FlowHarness& harness, std::uint8_t loop) {
            if (loop == 69) during = events(harness).time_trial;
            prepared(harness, loop);
        };
        ASSERT_TRUE(run(h, c.a)) << named(c.a);
        EXPECT_EQ(during, c.family) << named(c.a);
        // Only time_trial goes back to 0 after the event; event_family, checked below, keeps its 1
        // for a time trial.
        EXPECT_EQ(events(h).time_trial, 0) << named(c.a) << ": the byte left after the event";
        EXPECT_EQ(events(h).player_count, c.players) << named(c.a);
        EXPECT_EQ(events(h).event_kind, c.type) << named(c.a);
        EXPECT_EQ(events(h).event_family, c.family) << named(c.a);
        if (c.a.kind == EventKind::TimeTrial) {
            EXPECT_EQ(h.menu.champ_store.read()->event_mode, 3) << named(c.a);
        }
    }
}

TEST(EventArrangements, ARaceInTurnEndedWithOneGivesTheRoundUpAndGoesToTheReview) {
    test::FlowHarness h;
    prepare(h);
    // One scripted race whose first result is 1, which ends the round.
    h.races = {{{1, 2, 0, 0}}};
    ASSERT_TRUE(run(h, {EventKind::SingleRally, PlayerMode::Two}));
    EXPECT_EQ(h.only("race").size(), 1u);  // the second player's race is not run
    const std::vector<int> steps = h.steps();
    const auto race = std::find(steps.begin(), steps.end(), 63);
    ASSERT_NE(race, steps.end());
    // After race step 63 come 54, 55 and 53 and then the review's 74, with no second 63 between
    // them.
    EXPECT_EQ(std::vector<int>(race, race + 5), (std::vector<int>{63, 54, 55, 53, 74}));
    // All four records are given up, not just those of the two who play.
    for (std::uint32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(player_time(h, n), players_store::time_out);
        EXPECT_EQ(players_store::record(h.owners, n).u32(player_field::entry), players_store::entry_stood_down);
    }
}

TEST(EventArrangements, ThreeInTurnStartsARoundAtPlayerOneAndPresetsTheFourth) {
    for (const PlayerMode mode : {PlayerMode::Three, PlayerMode::Four}) {
        test::FlowHarness h;
        prepare(h);
        std::optional<std::uint32_t> cur_at_check;
        std::optional<std::uint32_t> fourth_time;
        // Only the first step 9 and the first step 60 are noted, so repeats of a step can't
        // overwrite them. A step that never ran leaves its optional empty, which fails the
        // comparison below.
        h.on_step = [&](test::FlowHarness& harness, std::uint8_t kind) {
            if (kind == 9 && !cur_at_check) cur_at_check = events(harness).current_player;
            if (kind == 60 && !fourth_time) fourth_time = player_time(harness, 3);
        };
        // The 7 is a marker: in the round of four it is still there at step 60, while the round of
        // three has replaced it with fourth_player_time.
        system::owner::write(h.owners.players->players[3], [](PlayerRecord& r) { r.set_u32(player_field::time, 7); });
        ASSERT_TRUE(start_event(h.screen.context, mode, EventKind::SingleRally));
        const bool three = mode == PlayerMode::Three;
        EXPECT_EQ(cur_at_check, three ? 0u : 3u);
        EXPECT_EQ(fourth_time, three ? fourth_player_time : 7u);
        EXPECT_EQ(step_before_review(h), 53);
    }
}

TEST(EventArrangements, TheOverallResultsOfThreeInTurnComeFromTheSecondRound) {
    test::FlowHarness h;
    // Leaving at the second review gives two full rounds, which is needed because the overall
    // results, loop 68, don't appear in round one.
    prepare(h, 2);
    ASSERT_TRUE(run(h, {EventKind::SingleRally, PlayerMode::Three}));
    EXPECT_EQ(h.count("loop 70"), 2u);  // the round's results, each round
    EXPECT_EQ(h.count("loop 68"), 1u);  // the overall results, from round two
    const std::vector<std::string> loops = h.only("loop");
    EXPECT_EQ(std::count(loops.begin(), loops.end(), "loop 69"), 2);
}

TEST(EventArrangements, TwoInTurnWhoseRacesBothEndZeroChecksOnlyTheSecondPlayersBestTime) {
    test::FlowHarness h;
    prepare(h);
    h.races = {{{0, 0, 0, 0}}, {{0, 0, 0, 0}}};
    std::vector<std::uint32_t> checked;
    // Step 70 is the best-time check. The list keeps who was current each time, so a single 1
    // means that it ran once, for the second player, and not for the first.
    h.on_step = [&](test::FlowHarness& harness, std::uint8_t kind) {
        if (kind == 70) checked.push_back(events(harness).current_player);
    };
    ASSERT_TRUE(run(h, {EventKind::TimeTrial, PlayerMode::Two}));
    EXPECT_EQ(checked, std::vector<std::uint32_t>{1});
    EXPECT_FALSE(h.has("loop 76"));  // no results screen
}

TEST(EventArrangements, ALeaveAtTheServiceRoundEndsOneAndFourButTheOthersRaceOn) {
    // The bool says whether a race still follows the answer given at step 62.
    for (const auto& [mode, races] : {std::pair{PlayerMode::One, false}, std::pair{PlayerMode::Four, false},
                                      std::pair{PlayerMode::Split, true}, std::pair{PlayerMode::Two, true},
                                      std::pair{PlayerMode::Three, true}}) {
        test::FlowHarness h;
        prepare(h);
        h.on_step = [](test::FlowHarness& harness, std::uint8_t kind) {
            if (kind == 62) harness.menu.pages_store.write()->answer = 1;
        };
        const Arrangement a{EventKind::TimeTrial, mode};
        ASSERT_TRUE(run(h, a)) << named(a);
        // Either next-player flag counts, since the modes that race on differ in whether another
        // player follows. The leaving through step 52 is expected whether or not there was a race.
        EXPECT_EQ(h.has("race 3/0") || h.has("race 3/1"), races) << named(a);
        EXPECT_EQ(h.steps().back(), 52) << named(a);
    }
}

TEST(EventArrangements, TheTimeTrialOfFourReviewsAllItsItemsAndOfThreeItsCount) {
    // Step 52 also ends a leave, but step_before_review looks only at what precedes the first 74,
    // so the closing 52 can't be mistaken for it.
    for (const auto& [mode, step] : {std::pair{PlayerMode::Four, 52}, std::pair{PlayerMode::Three, 53}}) {
        test::FlowHarness h;
        prepare(h);
        ASSERT_TRUE(start_event(h.screen.context, mode, EventKind::TimeTrial));
        EXPECT_EQ(step_before_review(h), step);
        EXPECT_EQ(h.count("loop 76"), 1u);  // the round's results
    }
}

TEST(EventArrangements, ASplitScreenOfThreeOrFourIsRefusedInTheTimeTrialBeforeAnythingIsSet) {
    for (const PlayerMode mode : {PlayerMode::SplitThree, PlayerMode::SplitFour}) {
        test::FlowHarness h;
        prepare(h);
        const Status ran = start_event(h.screen.context, mode, EventKind::TimeTrial);
        ASSERT_FALSE(ran);
        EXPECT_EQ(ran.error().text, split_outside_single_rally);
        EXPECT_TRUE(h.steps().empty());
        // The count still reads 1 rather than 3 or 4, so the refusal came before the set-up words
        // were written.
        EXPECT_EQ(events(h).player_count, 1u);
    }
}

TEST(EventArrangements, ACurrentPlayerPastTheFourAtTheStageChoiceOfOneIsRefused) {
    test::FlowHarness h;
    prepare(h);
    // This replaces the hook from prepare(), so nobody asks to leave and the refusal alone ends
    // the run. Index 4 is the first past the four records, 0 to 3.
    h.on_loop = [](test::FlowHarness& harness, std::uint8_t loop) {
        if (loop == 66) system::owner::write(harness.menu.events, [](EventStore& e) { e.current_player = 4; });
    };
    const Status ran = run(h, {EventKind::SingleRally, PlayerMode::One});
    ASSERT_FALSE(ran);
    EXPECT_EQ(ran.error().text, current_player_past_four);
    // Step 63 is the race, so the bad index was caught before a race could use it.
    EXPECT_FALSE(h.has("step 63"));
}

}  // namespace
}  // namespace zelk::menu::flow
