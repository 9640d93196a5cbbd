// The winner's finish's racer when no player is chosen, and the road's race step, which clears the
// launch's race word and runs the finish scene of the racer. (The finishes themselves run in the
// standings tests over the flow harness.)
#include "menu/standings/winner_finish.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_data/players_store.hpp"
#include "launch_fixture.hpp"
#include "owners/access.hpp"
#include "drive/owned_launch.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk {
namespace {

// Gives the four player records race numbers 10 to 13 and car numbers 20 to 23, and sets the event
// section to 4, so a value taken from a player's record can be told from the section and from the
// literals the tests pass.
class WinnerFinish : public test::LaunchTest {
  protected:
    void SetUp() override {
        LaunchTest::SetUp();
        for (std::uint32_t n = 0; n < 4; ++n)
            system::owner::write(owners->players->players[n], [n](PlayerRecord& r) {
                r.set_u32(player_field::race_number, 10 + n);
                r.set_u32(player_field::car_number, 20 + n);
            });
        system::owner::write(owners->screens->events, [](EventStore& e) { e.section = 4; });
    }
};

TEST_F(WinnerFinish, NoPlayerChosenLeavesTheRacersFieldsZeroAndAnErrorPending) {
    race::FinishRacer none;
    std::optional<std::string> none_pending;
    // Starts nonzero, so the zero checked below shows that set_racer clears the field when the
    // player pointer is null.
    none.car_number = 9;
    menu::champ_store::set_racer(none, nullptr, 3, none_pending);
    EXPECT_EQ(none_pending, std::string(menu::champ_store::no_racer_chosen));
    EXPECT_EQ(none.car_number, 0u);
    EXPECT_EQ(none.section, 3u);
    // An error that is already pending is kept: set_racer fills the optional only when it is
    // empty, so the first refusal is the one reported.
    std::optional<std::string> first = std::string("an earlier refusal");
    menu::champ_store::set_racer(none, nullptr, 3, first);
    EXPECT_EQ(first, std::string("an earlier refusal"));
}

TEST_F(WinnerFinish, TheRoadsRaceStepClearsTheRaceWordAndRunsTheRacersFinish) {
    std::string given;
    context.ops.finish_run = [&](race::LaunchContext&, std::uint32_t stage, std::uint32_t car, std::uint32_t number,
                                 std::uint32_t length) {
        given = std::to_string(stage) + " " + std::to_string(car) + " " + std::to_string(number) + " " +
                std::to_string(length) + " word " + std::to_string(context.cells->race_block.read()->finish_word);
        return ok();
    };
    *context.cells->racer.write() = {69, 5, 5, 2, 1, 0};
    context.cells->race_block.write()->finish_word = 9;
    const sound::RoadSteps road = drive::road_steps(context);
    ASSERT_TRUE(road.race);
    ASSERT_TRUE(road.race().ok());
    // From the racer words {69, 5, 5, 2, 1, 0} the finish gets stage 2 (fourth word), car 5,
    // number 69 (first word) and length 1 (fifth word).
    EXPECT_EQ(given, "2 5 69 1 word 0");
}

}  // namespace
}  // namespace zelk
