// The StartEvent action's flow for the single rally of one player, scripted on the flow harness:
// its steps in order, a race whose car ended 0 skipping its results, and the ways out.
#include "menu/flow/start_event.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "zelk/test/flow_harness.hpp"

namespace zelk::menu::flow {
namespace {

// Turns step numbers into the harness's log lines, so {0, 5} becomes "step 0", "step 5". Comparing
// the whole vector with only("step") checks the order and the count of the steps, not just their
// presence.
std::vector<std::string> expected_steps(std::initializer_list<int> kinds) {
    std::vector<std::string> steps;
    for (const int k : kinds) steps.push_back(fmt::format("step {}", k));
    return steps;
}

// Hooked in as on_loop. Without a request to leave, the flow starts another round after loop 69,
// so the scripted event would not end after one race.
void ask_to_leave_in_review(test::FlowHarness& h, std::uint8_t loop) {
    if (loop == 69) h.menu.loop_store.write()->ask_leave = 1;
}

TEST(SingleRallyOne, ARoundRacesTheStageAndShowsItsResult) {
    test::FlowHarness h;
    h.offer_car();
    h.on_loop = ask_to_leave_in_review;
    const Status ran = start_event(h.screen.context, PlayerMode::One, EventKind::SingleRally);
    ASSERT_TRUE(ran) << debug_form(ran.error());
    EXPECT_EQ(h.only("step"), expected_steps({0, 5, 6, 8, 58, 59, 60, 56, 63, 64, 53, 74, 52}));
    EXPECT_EQ(h.only("loop"), (std::vector<std::string>{"loop 65", "loop 66", "loop 73", "loop 69"}));
    EXPECT_EQ(h.only("race"), std::vector<std::string>{"race 0/0"});
    const EventStore event = system::owner::read(h.menu.events, [](const EventStore& e) { return e; });
    EXPECT_EQ(event.player_count, 1u);
    EXPECT_EQ(event.left_event, 1);
    // The hook set this to 1 during loop 69; the flow has cleared it again by the time it returns.
    EXPECT_EQ(h.menu.loop_store.read()->ask_leave, 0);
}

TEST(SingleRallyOne, ARaceEndedWithZeroSkipsItsResultAndTheRoundsGoOn) {
    test::FlowHarness h;
    h.offer_car();
    // One entry for each race in order: the first ends with 0, the second with 2. Two races but a
    // single loop 73 show that the first round skipped its result.
    h.races = {{{0, 0, 0, 0}}, {{2, 2, 0, 0}}};
    int reviews = 0;
    h.on_loop = [&reviews](test::FlowHarness& harness, std::uint8_t loop) {
        // Loop 69 comes up in both rounds, even the one without a result, so the request waits for
        // the second visit.
        if (loop == 69 && ++reviews == 2) harness.menu.loop_store.write()->ask_leave = 1;
    };
    ASSERT_TRUE(start_event(h.screen.context, PlayerMode::One, EventKind::SingleRally));
    EXPECT_EQ(h.count("loop 73"), 1u);
    EXPECT_EQ(h.only("race").size(), 2u);
}

TEST(SingleRallyOne, BackingOutOfTheCarChoiceEndsWithoutLeaving) {
    test::FlowHarness h;
    // Backing out of loop 65 stops the flow at step 58: the closing step 52 does not run and
    // left_event stays 0.
    h.loops[65].push_back({.backed_out = 1});
    ASSERT_TRUE(start_event(h.screen.context, PlayerMode::One, EventKind::SingleRally));
    EXPECT_EQ(h.only("step").back(), "step 58");
    EXPECT_EQ(system::owner::read(h.menu.events, [](const EventStore& e) { return e.left_event; }), 0);
}

TEST(SingleRallyOne, LeavingAtTheStageChoiceAndARefusalOfTheRace) {
    {
        test::FlowHarness h;
        h.offer_car();
        // A leave at loop 66 goes from step 60 straight to 52, past the race and its review.
        h.loops[66].push_back({.leave_code = 1});
        ASSERT_TRUE(start_event(h.screen.context, PlayerMode::One, EventKind::SingleRally));
        EXPECT_EQ(h.only("step"), expected_steps({0, 5, 6, 8, 58, 59, 60, 52}));
    }

    test::FlowHarness refused;
    refused.offer_car();
    // The error scripted with the race comes back from start_event with its text unchanged.
    refused.races.push_back({{2, 2, 0, 0}, Error::bad_input("a player past the four")});
    EXPECT_EQ(start_event(refused.screen.context, PlayerMode::One, EventKind::SingleRally).error().text,
              "a player past the four");
}

}  // namespace
}  // namespace zelk::menu::flow
