// The command line's road into a race: the stage and car a launch names found, the single rally
// of one player set up and run over scripted neighbours, and `then` taken after the race.
#include "system/launch/race_launch.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "launch_fixture.hpp"
#include "owners/access.hpp"
#include "race/launch/race_seed.hpp"
#include "records/stage_list.hpp"

namespace zelk {
namespace {

namespace ml = menu::launch;
namespace sl = system::launch;
namespace fe = race::state_cell;

class LaunchRoad : public test::LaunchTest {
  protected:
    void SetUp() override {
        LaunchTest::SetUp();
        context.ops.leave_on_close = [this] { calls.push_back("leave_on_close"); };
        context.ops.take_then_quit = sl::launch_context(*owners).ops.take_then_quit;
    }
    void TearDown() override {
        sl::then_cell().store(0);
        (void)race::take_race_seed();
        LaunchTest::TearDown();
    }
    // Stage record s of the rally table that entry r of the Simulation set's list names takes the
    // track word given, and its track entry the course.
    void set_track(std::uint32_t rally, std::uint32_t stage, std::uint32_t track, std::uint32_t course) {
        const auto entry = records::stage_list_entry(0, rally - 1);
        ASSERT_TRUE(entry.ok());
        ASSERT_EQ(entry->kind, records::stage_table_kind);
        system::owner::write(owners->system->stage_tables, [&](records::StagesStore& tables) {
            const records::StageTableRef ref{1, entry->slot, static_cast<std::int32_t>(stage)};
            records::stages_store::set_field(*records::stages_store::record_mut(tables, ref),
                                             records::record_field::track, track);
            tables.track_entries.set_u32((track & records::track_bits) * records::track_entry_size +
                                             4 * records::track_word::course,
                                         course);
        });
    }
    std::string track_or_refusal(const ml::StageChoice& stage) {
        const auto track = sl::stage_track(*owners, stage);
        return track.ok() ? std::to_string(*track) : track.error().text;
    }
    std::uint32_t state(std::size_t at) { return owners->session->race.state.read()->u32(at); }
    PlayerRecord player(std::uint32_t n) {
        return system::owner::read(owners->players->players[n], [](const PlayerRecord& r) { return r; });
    }
};

TEST_F(LaunchRoad, AStageIsFoundByPlaceOrByCourseFolder) {
    set_track(2, 3, 0xFC000000u | 35, 17);  // the track entry readers take the low 26 bits
    set_track(6, 6, 33, 5);
    const std::string bad_place = "no stage there (rallies 1 to 6, stages 1 to 6)";
    const std::string bad_name =
        "a stage is named by its place (1-1 to 6-6) or by its course folder (level00 to level99)";
    struct Case {
        ml::StageChoice stage;
        std::string found;
    } cases[] = {
        {ml::StagePlace{2, 3}, "17"},
        {ml::StagePlace{6, 6}, "5"},
        // The built-in records race rally r's stage s on course 10 (r + 1) + s, a course of the track pack.
        {ml::StagePlace{1, 1}, "21"},
        {ml::StagePlace{3, 4}, "44"},
        {ml::StagePlace{6, 5}, "75"},
        {ml::StagePlace{0, 1}, "stage 0-1: " + bad_place},
        {ml::StagePlace{7, 1}, "stage 7-1: " + bad_place},
        {ml::StagePlace{1, 7}, "stage 1-7: " + bad_place},
        {ml::StageName{"level07"}, "7"},
        {ml::StageName{"Level 7"}, "7"},
        {ml::StageName{"LEVEL-42"}, "42"},
        {ml::StageName{"99"}, "99"},
        {ml::StageName{"level"}, "stage `level`: " + bad_name},
        {ml::StageName{"level100"}, "stage `level100`: " + bad_name},
        {ml::StageName{"langton"}, "stage `langton`: " + bad_name},
    };
    for (const Case& c : cases) EXPECT_EQ(track_or_refusal(c.stage), c.found);
}

TEST_F(LaunchRoad, ACarIsANumberOfTheCarTableOrANameOfTheList) {
    EXPECT_EQ(sl::car_number(*owners, std::uint32_t{0}).value(), 0u);
    EXPECT_EQ(sl::car_number(*owners, std::uint32_t{33}).value(), 33u);
    EXPECT_EQ(sl::car_number(*owners, std::uint32_t{34}).error().text,
              "car for player 1: 34 is not a car number (0 to 33)");
    // The built-in car lists hold no car yet: a name finds none and says why.
    EXPECT_EQ(sl::car_number(*owners, std::string("fidelia")).error().text,
              "car for player 1: `fidelia`: no cars in a list of cars");
}

TEST_F(LaunchRoad, TheLaunchedRaceIsASingleRallyOfPlayerOneInTheCarAskedFor) {
    system::owner::write(owners->screens->events, [](EventStore& e) {
        e.event_kind = 1;
        e.player_count = 3;
        e.current_player = 2;
    });
    system::owner::write(owners->players->players[0], [](PlayerRecord& r) { r.set_u32(208, 2); });
    set_track(1, 2, 1, 26);
    ml::Launch launch;
    launch.stage = ml::StagePlace{1, 2};
    launch.car = std::uint32_t{9};
    launch.seed = 77;
    const Status ran = sl::launch_race(context, launch);
    ASSERT_TRUE(ran) << debug_form(ran.error());

    const EventStore event = system::owner::read(owners->screens->events, [](const EventStore& e) { return e; });
    EXPECT_EQ(event.event_kind, 0u);
    EXPECT_EQ(event.player_count, 1u);
    EXPECT_EQ(event.current_player, 0u);
    EXPECT_EQ(player(0).u32(208), 1u);  // in the race
    EXPECT_EQ(player(0).u32(8), 9u);
    EXPECT_EQ(state(fe::car_kind_1), 9u);
    EXPECT_EQ(state(fe::track), 26u);
    EXPECT_EQ(state(fe::game_mode), 1u);  // simulation
    EXPECT_EQ(state(fe::stage_number), 2u);
    EXPECT_EQ(state(fe::rally_number), 0u);
    EXPECT_EQ(calls_of("race_loop"), 1u);
    EXPECT_EQ(calls_of("leave_on_close"), 0u);  // `then` was the menus
    // The race's start took the launch's seed.
    EXPECT_EQ(race::take_race_seed(), std::nullopt);
    EXPECT_TRUE(logged("menu::launch: Launch { stage: Some(Place { rally: 1, stage: 2 }), car: Some(Number(9)), "
                       "seed: Some(77), then: Menus }"));
}

TEST_F(LaunchRoad, ThenQuitLeavesThroughTheClosingPathAfterTheRaceOnly) {
    ml::Launch launch;
    launch.stage = ml::StageName{"level76"};
    launch.then = ml::Then::Quit;
    ASSERT_TRUE(sl::launch_race(context, launch));
    ASSERT_EQ(calls_of("leave_on_close"), 1u);
    EXPECT_EQ(calls.back(), "leave_on_close");
    EXPECT_GT(calls_of("race_loop"), 0u);
    EXPECT_EQ(sl::then_cell().load(), 0u);  // taken
    // The player's own car stays when the launch names none.
    EXPECT_EQ(state(fe::car_kind_1), player(0).u32(8));
}

TEST_F(LaunchRoad, AStageThatNamesNothingEndsTheProgramBeforeAnyStep) {
    ml::Launch launch;
    launch.stage = ml::StagePlace{9, 9};
    EXPECT_EXIT((void)sl::launch_race(context, launch), testing::ExitedWithCode(1), "");
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace zelk
