// The championship flow over synthetic championship tables on the flow harness: a section's end
// records, the progress kept from outside, a resumed championship, a leave at the stage screens,
// what the A8 championship leaves out, an invalid record and the car choice's answerer.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_data/players_store.hpp"
#include "menu/flow/championship.hpp"
#include "menu/flow/flow_variables.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/access.hpp"
#include "zelk/test/flow_harness.hpp"

namespace zelk::menu::flow {
namespace {

class ChampionshipFlow : public ::testing::Test {
  protected:
    test::FlowHarness h;

    void SetUp() override {
        h.offer_car();
        h.make_standings_tables(180);
        h.make_stage_best_times();
        system::owner::write(h.menu.events, [](EventStore& e) { e.player_count = 1; });
        system::owner::write(h.owners.players->players[0], [](PlayerRecord& r) {
            r.set_u32(player_field::name_slot, 1);
            r.set_u32(player_field::entry, 1);
            r.set_u32(player_field::player_class, 1);  // a class of the ordinary championship
        });
    }
    void a8_class() {
        system::owner::write(h.owners.players->players[0], [](PlayerRecord& r) { r.set_u32(player_field::player_class, 0); });
    }
    // The championship table's first records by their tags (the others 0).
    void tag_records(std::initializer_list<std::int32_t> tags) {
        system::owner::write(h.owners.system->stage_tables, [&](records::StagesStore& s) {
            std::size_t n = 0;
            for (const std::int32_t tag : tags) s.championship.set_i32(n++ * records::stage_record_size, tag);
        });
    }
    // The A8 championship's wait screen waits for a key.
    // Record 0 a stage the computer drivers can be timed on: its four class times and its track
    // entry's length.
    void timed_stage() {
        system::owner::write(h.owners.system->stage_tables, [](records::StagesStore& s) {
            for (std::size_t c = 0; c < 4; ++c) s.championship.set_u32(records::record_field::class_times + 4 * c, 10'000);
            s.track_entries.set_u32(4 * records::track_word::stage_length, 1'000);
        });
    }
    StepResult run(bool a8) {
        if (a8) h.keys.push_back(' ');
        return run_championship(h.flow, a8);
    }
    // The steps after the first step 13 (the first record found).
    std::vector<int> walk() const {
        const std::vector<int> steps = h.steps();
        const auto found = std::find(steps.begin(), steps.end(), 13);
        return found == steps.end() ? std::vector<int>{} : std::vector<int>(found + 1, steps.end());
    }
    bool ran_any(std::initializer_list<int> kinds) const {
        const std::vector<int> steps = h.steps();
        return std::any_of(kinds.begin(), kinds.end(),
                           [&](int k) { return std::find(steps.begin(), steps.end(), k) != steps.end(); });
    }
    EventStore events() { return system::owner::read(h.menu.events, [](const EventStore& e) { return e; }); }
};

TEST_F(ChampionshipFlow, AFirstRecordThatEndsTheLastSectionGoesToTheStandingsAndTheEnd) {
    tag_records({3});
    const StepResult ran = run(false);
    ASSERT_TRUE(ran.ok()) << debug_form(ran.error());
    EXPECT_EQ(walk(), (std::vector<int>{18, 19, 20, 19, 21, 22, 19, 23, 24, 19, 25, 26, 27, 47, 48, 49, 50, 51, 52}));
    EXPECT_EQ(events().last_section, 1);
    const std::vector<int> steps = h.steps();
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 8), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(ChampionshipFlow, TheA8ChampionshipLeavesOutTheOverallStepsAndTheirClosingScreen) {
    tag_records({3});
    a8_class();
    const StepResult first = run(true);
    ASSERT_TRUE(first.ok()) << debug_form(first.error());
    EXPECT_EQ(walk(), (std::vector<int>{18, 19, 20, 19, 21, 22, 47, 48, 49, 51, 52}));
    EXPECT_EQ(h.menu.champ_store.read()->event_mode, 19);
    EXPECT_EQ(h.menu.state_store.read()->class_mode, 1);

    test::FlowHarness& again = h;
    again.trace.clear();
    timed_stage();
    tag_records({0});
    again.loops[56].push_back({.leave_code = 1});  // a leave at the stage screens
    again.loops[22].push_back({.leave_code = 1});
    const StepResult ran = run(true);
    ASSERT_TRUE(ran.ok()) << debug_form(ran.error());
    EXPECT_FALSE(ran_any({33, 34, 35, 39, 50}));
}

TEST_F(ChampionshipFlow, ALeaveAtTheStageScreensLeavesTheChampionship) {
    // The stages page's leave question answered yes leaves the championship, as its word says:
    // no stage is given up and no results follow, only the closing step.
    timed_stage();
    tag_records({0});
    h.loops[56].push_back({.leave_code = 1});
    const StepResult ran = run(false);
    ASSERT_TRUE(ran.ok()) << debug_form(ran.error());
    EXPECT_EQ(walk(), (std::vector<int>{15, 52}));
    EXPECT_FALSE(ran_any({30, 31, 32, 33, 34, 35, 36, 54}));
}

TEST_F(ChampionshipFlow, KeptProgressStartsAtItsSectionAndEndsInTheClosingReviewAlone) {
    // Section 1 begins after the first section end: its first record ends the section.
    tag_records({3, 4, 4});
    h.menu.flow_store.write()->championship_progress[0] = 2;
    const StepResult ran = run(false);
    ASSERT_TRUE(ran.ok()) << debug_form(ran.error());
    EXPECT_EQ(events().section, 1u);
    EXPECT_EQ(walk(), (std::vector<int>{18, 19, 20, 19, 21, 22, 51, 52}));
    EXPECT_FALSE(ran_any({11, 12}));  // no intro or wait screen
}

TEST_F(ChampionshipFlow, AResumedChampionshipRunsNoNewEventSteps) {
    tag_records({3});
    system::owner::write(h.menu.events, [](EventStore& e) { e.resumed = 1; });
    std::optional<std::int32_t> stages_at_start;
    h.on_step = [&](test::FlowHarness& harness, std::uint8_t kind) {
        if (kind == 6 && !stages_at_start)
            stages_at_start = system::owner::read(harness.menu.events, [](const EventStore& e) { return e.stage_count; });
    };
    const StepResult ran = run(false);
    ASSERT_TRUE(ran.ok()) << debug_form(ran.error());
    EXPECT_EQ(h.steps().front(), 6);
    EXPECT_EQ(stages_at_start, 2);
    EXPECT_FALSE(ran_any({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(events().resumed, 0);  // the ordinary championship clears it once under way
}

TEST_F(ChampionshipFlow, AnInvalidRecordTagIsFatal) {
    for (const auto& [tag, a8] : {std::pair{2, false}, std::pair{2, true}, std::pair{6, false}}) {
        h.trace.clear();
        tag_records({tag});
        const StepResult ran = run(a8);
        ASSERT_FALSE(ran.ok());
        EXPECT_EQ(ran.error(), a8 ? Error::fatal(invalid_level_type_a8, std::string(invalid_level_type_a8_text))
                                  : Error::fatal(invalid_level_type, std::string(invalid_level_type_text)));
    }
}

TEST_F(ChampionshipFlow, AServiceAreaIsMarkedItsServiceRoundRunsAndTheWalkMovesOn) {
    tag_records({1, 3});
    system::owner::write(h.owners.system->stage_tables,
                         [](records::StagesStore& s) { s.championship.set_u32(records::record_field::service_time, 45); });
    const StepResult ran = run(false);
    ASSERT_TRUE(ran.ok()) << debug_form(ran.error());
    const EventStore e = events();
    // The service round (step 62) runs at the service record, before the next record's steps.
    EXPECT_EQ(walk().front(), 62);
    EXPECT_EQ(h.count("step 62"), 1u);
    EXPECT_EQ(e.champ.service_time, 45u);
    EXPECT_EQ(e.champ.record, 1u);
    EXPECT_EQ(h.menu.champ_store.read()->service_count, 1u);
    EXPECT_EQ(h.count("step 13"), 2u);
}

TEST_F(ChampionshipFlow, NoRecordFoundLeavesItsRefusalPendingForTheNextStep) {
    // An answerer that takes step 13 leaves the flow without a current record.
    struct NoFind final : StepAnswerer {
        std::optional<StepResult> answer(FlowContext&, const FlowStep& step) override {
            if (step.kind == 13) return StepResult{std::uint8_t{0}};
            return std::nullopt;
        }
    } no_find;
    h.flow.answerer = &no_find;
    tag_records({0});
    const StepResult ran = run(false);
    ASSERT_FALSE(ran.ok());
    EXPECT_EQ(ran.error(), Error::bad_input(std::string(flow_game::record_not_found)));
    EXPECT_FALSE(h.has("loop 56"));  // the stage's first step gave the refusal and did not run
    h.flow.answerer = nullptr;
}

TEST(ChampionshipSteps, ACarChoiceWithAnAnswererThatDoesNotAnswerShowsTheChoice) {
    test::FlowHarness h;
    int asked = 0;
    const CarChoiceAnswerer silent = [&asked](std::uint8_t) -> Result<std::uint8_t> {
        ++asked;
        return no_carry;
    };
    NewChampionship champ{h.screen.context, &silent};
    ASSERT_TRUE(run_championship_step(champ, 2).ok());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(h.only("loop"), std::vector<std::string>{"loop 65"});
    EXPECT_EQ(h.last_loop_carry, 2);

    const CarChoiceAnswerer answering = [](std::uint8_t) -> Result<std::uint8_t> { return std::uint8_t{4}; };
    h.menu.captions_store.write()->ask_before_leaving = 1;
    NewChampionship answered{h.screen.context, &answering};
    ASSERT_TRUE(run_championship_step(answered, 3).ok());
    EXPECT_EQ(answered.carry, 4);
    EXPECT_EQ(h.count("loop 65"), 1u);  // no second choice screen
    EXPECT_EQ(h.menu.captions_store.read()->ask_before_leaving, 0);

    const CarChoiceAnswerer failing = [](std::uint8_t) -> Result<std::uint8_t> { return Error::bad_input("no answer"); };
    NewChampionship failed{h.screen.context, &failing};
    EXPECT_EQ(run_championship_step(failed, 0).error().text, "no answer");
}

}  // namespace
}  // namespace zelk::menu::flow
