// The developer window's launches over a recording runner: each runs the frame's launch steps
// around its action in order, puts the front end's six words back, and skips the restore after an
// error.
#include "race/credits/dev_launch.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch_fixture.hpp"
#include "owners/access.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk {
namespace {

namespace dl = race::dev_launch;
namespace fe = race::state_cell;

// The same place, 200 bytes in, in the first and the second car record.
constexpr std::size_t word_344 = fe::car_records + 200;
constexpr std::size_t word_612 = fe::car_records + fe::car_record_size + 200;
// The order matters: front, during and the arrays from words() all list their values in this
// order.
constexpr std::array<std::size_t, 6> kept_places = {fe::car_kind_1, fe::car_kind_2, fe::game_mode,
                                                    fe::players_wanted, word_344, word_612};

// Replaces the launch's steps and actions with ones that note their names in calls. The six kept
// words start with the front end's values; the finish and credits actions also copy them into
// during, so a test can compare the words before, during and after a launch.
class DevLaunch : public test::LaunchTest {
  protected:
    void SetUp() override {
        LaunchTest::SetUp();
        // This write access lasts to the end of the set-up. The functions assigned below read the
        // state only when a launch runs them, after it has ended.
        auto state = owners->session->race.state.write();
        for (std::size_t k = 0; k < kept_places.size(); ++k) state->set_u32(kept_places[k], front[k]);
        n.settings.car = 22;
        n.settings.game_mode = 3;
        n.settings.screens = 1;
        n.step = [this](race::LaunchContext&, race::LaunchStep s) {
            calls.push_back(std::string(race::debug_name(s)));
            return ok();
        };
        auto note = [this](std::string name) {
            return [this, name] {
                calls.push_back(name);
                return ok();
            };
        };
        n.stop_tune = note("stop_tune");
        n.stop_all_voices = note("stop_all_voices");
        n.reopen_screen = note("reopen_screen");
        n.stop_race_sounds = note("stop_race_sounds");
        n.play_replay = note("play_replay");
        n.replay_loaded = [] { return true; };
        n.credits_race = [this](race::LaunchContext&) {
            calls.push_back("credits_race");
            keep_words();
            return ok();
        };
        n.finish_run = [this](std::uint32_t level, std::uint32_t car, std::uint32_t code, std::uint32_t low) {
            calls.push_back("finish_run " + std::to_string(level) + " " + std::to_string(car) + " " +
                            std::to_string(code) + " " + std::to_string(low));
            // Taken inside the action, since the flag is 0 again once the launch returns.
            finishing = *owners->session->finish_running.read();
            keep_words();
            // Read when the action runs, so a test can still change the result after the set-up.
            return finish_result;
        };
    }
    std::array<std::uint32_t, 6> words() {
        auto state = owners->session->race.state.read();
        std::array<std::uint32_t, 6> w{};
        for (std::size_t k = 0; k < kept_places.size(); ++k) w[k] = state->u32(kept_places[k]);
        return w;
    }
    void keep_words() { during = words(); }
    // The calls after the action's own, from the frame's first launch step.
    std::vector<std::string> frame_calls() const {
        auto first = std::find(calls.begin(), calls.end(), "stop_tune");
        return {first, calls.end()};
    }

    // Each value differs from what the developer's choices put in the same place (22, 0, 3, 2, 0,
    // 1), so a word that was not put back cannot pass for a restored one.
    const std::array<std::uint32_t, 6> front = {5, 6, 1, 1, 7, 8};
    dl::Neighbours n;
    std::array<std::uint32_t, 6> during{};
    std::uint8_t finishing = 0;
    Status finish_result = ok();
};

// The full list of calls expected for one launch: the steps that leave the front end, the action's
// own calls, then the steps that bring the front end back. SetUpEngine is there twice because it
// runs both before and after SetUpFrontEndScene. The lists are compared whole, so an added,
// missing or moved step fails the test.
std::vector<std::string> around(std::vector<std::string> action) {
    std::vector<std::string> all = {"stop_tune", "reopen_screen", "ShowLoadingPicture", "SetUpRaceSoundObjects",
                                    "SetUpRaceSounds", "release_lists", "release_textures"};
    all.insert(all.end(), action.begin(), action.end());
    for (const char* s : {"StopMusic", "SetMenuScreenMode", "ShowLoadingPicture", "ClearRaceSoundObjects",
                          "ApplySettings", "SetUpEngine", "SetUpFrontEndScene", "SetUpEngine", "TakeKey"})
        all.push_back(s);
    return all;
}

TEST_F(DevLaunch, EachLaunchRunsItsStepsAroundItsActionAndPutsTheWordsBack) {
    struct Case {
        dl::Request request;
        std::vector<std::string> action;
    };
    const Case cases[] = {
        {dl::Request::FinishSequence, {"finish_run 5 22 69 0"}},
        {dl::Request::CreditsRace, {"stop_race_sounds", "stop_all_voices", "credits_race"}},
        {dl::Request::LastReplay, {"play_replay"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        during = {};
        // Course 42 gives the finish sequence level 5, the highest, as its first number above
        // shows.
        n.settings.course = 42;
        ASSERT_TRUE(dl::launch(c.request, context, n).ok()) << static_cast<int>(c.request);
        EXPECT_EQ(frame_calls(), around(c.action)) << static_cast<int>(c.request);
        EXPECT_EQ(words(), front) << static_cast<int>(c.request);
    }
    EXPECT_EQ(*owners->session->race.special_race.read(), race::SpecialRace::Ordinary);  // after the replay
}

TEST_F(DevLaunch, TheTestCourseRacesTheDevelopersChoices) {
    namespace rs = race::settings_cell;
    Session& session = *owners->session;
    // The race has two cars, so the second car place needs a car too; it gets car 1.
    race::blocks_store::borrow_blocks_store_mut(session)->set_u32(
        race::blocks_store::word_at(race::blocks_store::car_places_word + 1), race::blocks_store::car_handle(1));
    session::car_blocks_mut(session)->set_u32(blocks::car_size + 552, 9);
    n.settings.course = 42;  // the choices start at 0
    // The choice counts the cars beyond the first, so 1 makes a race of two. Screens works the
    // same way: 0 below gives one player, where the 1 of the set-up gives two.
    n.settings.cars = 1;
    n.settings.screens = 0;
    n.settings.gears = 2;
    n.settings.direction = 1;
    std::vector<std::uint32_t> seen;
    // The words are read inside the loop because the launch puts the front end's values back
    // before it returns.
    context.ops.race_loop = [&] {
        const std::uint32_t car_count = race::owner_shared::car_count(session);
        const std::uint32_t player_count = race::owner_shared::player_count(session);
        auto shared = race::owner_shared::settings::read(session);
        auto cars = race::blocks_store::car_blocks_ref(session);
        seen = {shared->u32(rs::track), shared->u32(rs::car_kind(0)), shared->u32(rs::car_kind(1)),
                shared->u32(rs::gearboxes + 4), shared->u32(rs::direction), car_count, player_count, cars->u32(blocks::car_size + 2060), cars->u32(blocks::car_size + 1480),
                cars->u32(blocks::car_size + 552), static_cast<std::uint32_t>(*session.race.special_race.read())};
        return ok();
    };
    ASSERT_TRUE(dl::launch(dl::Request::TestCourse, context, n).ok());
    // In the order of seen: course 42, car kinds 22 and 0, gearbox 2, direction 1, two cars and
    // one player. Then come the second car's three words, the last of them cleared from 9 to 0,
    // and the special race's value, 1.
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{42, 22, 0, 2, 1, 2, 1, 2, 4, 0, 1}));
    EXPECT_EQ(calls_of("start_car"), 2u);
    EXPECT_EQ(words(), front);
}

TEST_F(DevLaunch, TheDevelopersChoicesStandDuringTheAction) {
    ASSERT_TRUE(dl::launch(dl::Request::FinishSequence, context, n).ok());
    // Car 22 and mode 3 are the developer's own choices, and the players wanted are 2 because
    // screens is 1.
    EXPECT_EQ(during, (std::array<std::uint32_t, 6>{22, 0, 3, 2, 0, 1}));
    EXPECT_EQ(finishing, 1);
    EXPECT_EQ(*owners->session->finish_running.read(), 0);
}

TEST_F(DevLaunch, TheFinishLevelIsTheCourseLessOneWithinTheSix) {
    // Course 0 stays at level 0, as one less would wrap round in an unsigned number. Course 4
    // gives 3, and course 42 would give 41 but is held to 5.
    for (auto [course, level] : {std::pair{0u, 0u}, {1u, 0u}, {4u, 3u}, {42u, 5u}}) {
        calls.clear();
        n.settings.course = course;
        n.settings.car = 3;
        ASSERT_TRUE(dl::run_finish_sequence(context, n).ok());
        // Called directly, the finish sequence runs its action alone, without the frame's steps;
        // its last number is then 1, where a full launch passes 0.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], "finish_run " + std::to_string(level) + " 3 69 1") << course;
    }
}

TEST_F(DevLaunch, AnErrorEndsTheLaunchAndSkipsTheRestore) {
    finish_result = Error::bad_input("no finish course");
    const Status launched = dl::launch(dl::Request::FinishSequence, context, n);
    ASSERT_FALSE(launched.ok());
    EXPECT_EQ(launched.error().text, "no finish course");
    // StopMusic is the first step after the action, so its absence shows that the way back was not
    // begun.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "StopMusic"), 0);
    EXPECT_EQ(words(), during);  // the developer's words are left
}

TEST_F(DevLaunch, ACurrentPlayerPastTheFourIsRefusedBeforeAnyStep) {
    // The players are numbered 0 to 3, so 4 is the first number refused. The check comes before
    // the words are changed, so there is nothing to put back.
    system::owner::write(owners->screens->events, [](EventStore& e) { e.current_player = 4; });
    const Status launched = dl::launch(dl::Request::LastReplay, context, n);
    ASSERT_FALSE(launched.ok());
    EXPECT_EQ(launched.error().text, "a player past the four");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(words(), front);
}

TEST_F(DevLaunch, TheLastReplayWithoutAReplayStillRunsTheWholeFrame) {
    n.replay_loaded = [] { return false; };
    ASSERT_TRUE(dl::launch(dl::Request::LastReplay, context, n).ok());
    // Only the play_replay call is left out; the steps on both sides still run, so the front end
    // comes back as usual.
    EXPECT_EQ(frame_calls(), around({}));
    EXPECT_EQ(race::owner_shared::settings::read(*owners->session)->i32(race::settings_cell::word_1480), -1);
}

TEST_F(DevLaunch, MarkingTheCarsSetsTheirRunWordTo2) {
    dl::mark_cars_for_launch(*owners->session);
    auto cars = race::blocks_store::car_blocks_ref(*owners->session);
    // Read as 64 bits, so the four bytes after the run word must be 0 as well. The mark goes on
    // all the car blocks, not just those of cars in a race.
    for (std::size_t c = 0; c < blocks::car_count; ++c) EXPECT_EQ(cars->u64(c * blocks::car_size + 8), 2u) << c;
}

}  // namespace
}  // namespace zelk
