// The other events as a player starts them from the main menu's start-rally page in the demo
// folder: the arcade's first level as far as its car screen, backed out of, again as far as its
// first stage's race against its computer cars, left and so lost (the retry going on to the stage
// again), and raced stage by stage to each finish, the loops steered round (its results, best
// times and best scores pages, the level won with the last stage: the won car shown and given, the
// level marked); and
// the time trial as far as its service area, left there with the leave question's "yes" for the
// start-rally page, then, with the automatic box, on the sprint (stage 1-2) raced from its service
// area to the finish: its result, the stage's ten best times with the new one, the review and its
// leave question, the main menu; var\hst.dat keeps the new times, and so does a second run (the
// championship's walk is its own).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/ranges.h>

#include "loop_steering.hpp"
#include "paused_driver.hpp"
#include "walked_game.hpp"
#include "zelk/test/paused_car.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/toml_file.hpp"

namespace zelk::test {
namespace events_walk_test {

constexpr std::string_view start_rally = "menu::start_rally_loop";

// The best-time rows of var\hst.dat: its images of 156-byte rows (the rallies' and the time
// trials' best times, after the 16-byte head, the best scores' 3,000 bytes and the entries' 5,600
// bytes), each in blocks of ten; a row's time (hundredths) at byte 20 and its name at 32.
struct BestTimeRow {
    std::size_t image = 0, block = 0, place = 0;
    std::int32_t time = 0;
    std::string name{};
};

std::vector<BestTimeRow> best_time_rows(const std::string& file) {
    constexpr std::size_t row_size = 156, block_rows = 10, blocks = 36;
    constexpr std::size_t image_size = blocks * block_rows * row_size;
    const std::size_t images[] = {16 + 3'000, 16 + 3'000 + image_size + 5'600, 16 + 3'000 + 2 * image_size + 5'600,
                                  16 + 3'000 + 3 * image_size + 5'600};
    std::vector<BestTimeRow> rows;
    for (std::size_t i = 0; i < std::size(images); ++i) {
        if (file.size() < images[i] + image_size) return {};
        for (std::size_t k = 0; k < blocks * block_rows; ++k) {
            const char* row = file.data() + images[i] + k * row_size;
            BestTimeRow read{i, k / block_rows, k % block_rows};
            std::memcpy(&read.time, row + 20, 4);
            read.name.assign(row + 32, strnlen(row + 32, 31));
            rows.push_back(read);
        }
    }
    return rows;
}

// The rows of `after` whose time and name `before` does not hold in the same block.
std::vector<BestTimeRow> new_rows(const std::vector<BestTimeRow>& before, const std::vector<BestTimeRow>& after) {
    std::vector<BestTimeRow> added;
    for (const BestTimeRow& row : after)
        if (std::none_of(before.begin(), before.end(), [&](const BestTimeRow& old) {
                return old.image == row.image && old.block == row.block && old.time == row.time && old.name == row.name;
            }))
            added.push_back(row);
    return added;
}

// After a run that ended: var\hst.dat holds `count` rows its `before` did not, each with a time
// at its place among its block's ten (the rows above it no slower, those below no faster); a second
// run reads them into its best-times store and keeps them there (its end writes them again).
void kept_new_times(WalkedGame& run, const std::vector<BestTimeRow>& before, std::size_t count) {
    const std::vector<BestTimeRow> after = best_time_rows(file_text(run.folder.path() / "var/hst.dat"));
    const std::vector<BestTimeRow> added = new_rows(before, after);
    ASSERT_EQ(added.size(), count) << "rows of the best times not in the folder's file";
    for (const BestTimeRow& time : added) {
        EXPECT_GT(time.time, 0);
        for (const BestTimeRow& row : after) {
            if (row.image != time.image || row.block != time.block || row.place == time.place) continue;
            if (row.place < time.place) EXPECT_LE(row.time, time.time) << row.place;
            else EXPECT_GE(row.time, time.time) << row.place;
        }
    }
    WALK(run.start());
    WALK(run.quit());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    const std::vector<BestTimeRow> again = best_time_rows(file_text(run.folder.path() / "var/hst.dat"));
    EXPECT_EQ(new_rows(after, again).size(), 0u);
    EXPECT_EQ(new_rows(again, after).size(), 0u);
}

TEST(EventsWalk, TheArcadeAsksForItsCarAndTheTimeTrialIsLeftFromItsServiceAreaAndKeepsANewBestTime) {
    START_WALK(run);
    const std::vector<BestTimeRow> before = best_time_rows(file_text(run.folder.path() / "var/hst.dat"));
    ASSERT_FALSE(before.empty());
    WALK(walk.open(start_rally));
    for (int k = 0; k < 3; ++k) WALK(walk.move("Right"));
    WALK(walk.open("menu::arcade_select_level_loop"));
    // The first level started: the arcade's flow asks for the car, and backing out of the car
    // screen ends the arcade at its level screen again.
    WALK(walk.press("Return", "menu::arcade_flow: from level 0"));
    WALK(walk.wait("menu::select_car_loop: takes keys"));
    WALK(walk.press("Escape", "menu::arcade_select_level_loop: takes keys"));
    WALK(walk.back(start_rally));
    WALK(walk.move("Right"));
    WALK(run.on_to_service_area());
    // Escape there asks whether to leave the event; "yes" leaves it.
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.move("Left"));
    WALK(walk.press("Return", "menu::start_rally_loop: takes keys"));
    // Again, with the automatic box (the car screen's second item) on the stage screen's stage 2
    // (its third row), and the service area's start item races the stage; the accelerator is held
    // from the go to the finish. The review after the race once ended the program (the service
    // area's frames had left the screen locked).
    WALK(run.on_to_the_sprints_service_area());
    WALK(walk.press("Return", "race::load_stage: loaded"));
    WALK(run.accelerate_to_the_finish());
    // A time under the stage's ten best shows them; the review after them is left with its
    // question's "yes", and the main menu with its own.
    WALK(walk.press("Return", "menu::time_trial_best_times_loop: takes keys"));
    WALK(walk.press("Return", "menu::single_rally_review_loop: takes keys"));
    WALK(run.leave_review_and_the_game());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    // The new time stands in one block of ten of var\hst.dat's best times, at its place among them,
    // and a second run keeps it.
    kept_new_times(run, before, 1);
}

// The arcade's computer car count in the game log's set-up line ("NUM arcadecars N"), and the car
// types drawn for them ("numcarsbehind 0  - cartypes  t1 t2 ..."), as the race's set-up wrote them.
struct ArcadeSetUp {
    int cars = -1;
    std::vector<int> types{};
};

ArcadeSetUp arcade_set_up(const std::string& game_log) {
    ArcadeSetUp set_up;
    constexpr std::string_view count = "NUM arcadecars ", types = " - cartypes ";
    const std::size_t at = game_log.find(count);
    if (at == std::string::npos) return set_up;
    set_up.cars = std::atoi(game_log.c_str() + at + count.size());
    const std::size_t listed = game_log.find(types, at);
    if (listed == std::string::npos) return set_up;
    std::istringstream line(game_log.substr(listed + types.size(), game_log.find('\r', listed) - listed - types.size()));
    for (int type = 0; line >> type;) set_up.types.push_back(type);
    return set_up;
}

// From an arcade screen with a leave question out of the arcade: its "yes" (Left, Return) leaves
// the screens the arcade started from too, for the main menu (the arcade's end leaves `event_left`
// as the question set it); then out of the program, which ends cleanly.
void leave_arcade_and_the_game(WalkedGame& run) {
    MenuWalk& walk = *run.walk;
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.move("Left"));
    WALK(walk.press("Return", std::string(main_menu) + ": takes keys"));
    WALK(run.quit());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The level lost: the level's end results show text 508 (typeface 40) centred at (410, 280).
::testing::AssertionResult level_lost_shown(const ScreenGrab& shot) {
    return texts_shown(shot, {{demo_message_shown(508), 40, 410, 280, TextAlign::centre}});
}

// The retry review's words: its first item "Retry level", and no "Next level" among them.
::testing::AssertionResult retry_offered(WalkedGame& run, const ScreenGrab& shot) {
    const std::string words = screen_words(*run.game, shot, run.folder.path()).value_or("");
    if (words.find("Retry level") == std::string::npos || words.find("Next level") != std::string::npos)
        return ::testing::AssertionFailure() << "no \"Retry level\" alone among: " << words;
    return ::testing::AssertionSuccess();
}

// The arcade's first level from the start-rally page: its car with the automatic box, its next
// stage screen, and the level's first stage raced with the computer cars the race set-up tables
// give the rally (once, every rally's count was 0 and the set-up refused the race, ending the
// program). The race left through its quit question loses the level: the level's end results,
// the retry review, each of whose items does what it says (its first races the level again), and
// the leave question's "yes" leaves the arcade for the main menu.
TEST(EventsWalk, TheArcadesFirstStageRacesTheSetUpsComputerCarsAndALeftRaceLosesTheLevel) {
    START_WALK(run);
    WALK(arcade_to_its_first_stage(run));
    WALK(walk.press("Return", "menu::arcade_flow: level 0, stage 1: course 21"));
    WALK(walk.wait("race::load_stage: loaded"));
    WALK(walk.wait("replay check: recording, clock 1000:"));
    // The race set its game mode up as the arcade's, with a field of computer cars of kinds 1 to 3,
    // no two of a kind in a row, drawn for it; the race's cars 1 to 3 are on the course beside car 0.
    const std::string game_log = file_text(run.folder.path() / "var/logfile.txt");
    EXPECT_NE(game_log.find("gamemode 2\r\n"), std::string::npos) << game_log;
    const ArcadeSetUp set_up = arcade_set_up(game_log);
    EXPECT_GE(set_up.cars, 1) << game_log;
    EXPECT_LE(set_up.cars, 89) << game_log;
    ASSERT_EQ(set_up.types.size(), static_cast<std::size_t>(std::max(set_up.cars, 0))) << game_log;
    for (std::size_t i = 0; i < set_up.types.size(); ++i) {
        EXPECT_GE(set_up.types[i], 1) << i;
        EXPECT_LE(set_up.types[i], 3) << i;
        if (i > 0) {
            EXPECT_NE(set_up.types[i], set_up.types[i - 1]) << i;
        }
    }
    const std::string log = run.log();
    const std::size_t racing = log.find("replay check: recording, clock 1000:");
    ASSERT_NE(racing, std::string::npos);
    for (const char* car : {"; car 1 ", "; car 2 ", "; car 3 "})
        EXPECT_LT(log.find(car, racing), log.find('\n', racing)) << car;
    // Left through its quit question, the stage is not finished: the level is lost. The retry
    // review's first item races the level's first stage again (it once ended the arcade): its
    // stage screen, left with its question's "yes".
    WALK(walk.ask_and_answer("Escape", "y", "menu::arcade_level_end_results_loop: takes keys"));
    SHOT_SHOWS(level_end, level_lost_shown);
    WALK(walk.press("Return", "menu::arcade_retry_review_loop: takes keys"));
    // The review of a level lost offers the level again, not a next level.
    SHOT_SHOWS(retry_review, [&](const ScreenGrab& g) { return retry_offered(run, g); });
    // Each of its other items does what it says and comes back to it: "Watch replay" plays the
    // race's replay, "Save replay" opens the replay slots, "Options" the in-game options, and "Leave" asks
    // the leave question, whose Escape stays.
    constexpr std::string_view retry_review_loop = "menu::arcade_retry_review_loop: takes keys";
    WALK(walk.move("Down"));
    WALK(walk.press("Return", "menu::replay_viewer: opens slot 222"));
    WALK(walk.wait("replay check: playing, clock"));
    WALK(leave_viewer(walk));
    WALK(walk.wait(retry_review_loop));
    WALK(walk.move("Down"));
    WALK(walk.press("Return", "menu::save_replay_loop: takes keys"));
    WALK(walk.press("Escape", retry_review_loop));
    WALK(walk.move("Down"));
    WALK(walk.press("Return", "menu::in_game_options_loop: takes keys"));
    WALK(walk.press("Escape", retry_review_loop));
    WALK(walk.move("Down"));
    WALK(walk.press("Return", "menu::leave_question_loop: takes keys"));
    WALK(walk.press("Escape", retry_review_loop));
    // "Retry level", four up, races the level's first stage again.
    for (int k = 0; k < 4; ++k) WALK(walk.move("Up"));
    WALK(walk.press("Return", "menu::arcade_next_stage_loop: takes keys"));
    ASSERT_NO_FATAL_FAILURE(leave_arcade_and_the_game(run));
    EXPECT_EQ(run.log().find("an arcade car count of 0 or past the tables"), std::string::npos);
}


// The arcade's first stage from its count-down to the first seconds after the go, the race paused
// (P) about each second and its screen grabbed: no time box shows before the car's first split
// point (once the box against the car behind showed "CAR 01 -0:13.53" from the count-down on).
TEST(EventsWalk, TheArcadeShowsNoSplitBoxBeforeTheCarsFirstSplitPoint) {
    START_WALK(run);
    WALK(arcade_to_its_first_stage(run));
    WALK(walk.press("Return", "race::load_stage: loaded"));
    WALK(walk.wait("replay check: recording, clock 1:"));
    PausedDriver driver{*run.game, walk};
    int counting_down = 0;
    double time = 0;
    for (int sample = 0; sample < 40 && time < 3.0; ++sample) {
        const std::optional<PausedCar> car = driver.sample();
        ASSERT_TRUE(car) << "no paused car\n" << run.log();
        time = car->time;
        if (time <= 0) ++counting_down;
        const ScreenGrab shot = run.game->grab_until([](const ScreenGrab&) { return true; });
        ASSERT_TRUE(shot.present()) << "no grab of the screen";
        if (car->lines <= 1) {
            EXPECT_LT(split_box_ink(shot), 10u) << "a time box at race time " << time << ", " << car->lines << " lines crossed";
        }
        ASSERT_TRUE(driver.race_on(std::chrono::milliseconds(1'000)));
    }
    EXPECT_GE(counting_down, 3) << "samples of the count-down";
    EXPECT_GE(time, 3.0) << "the race not on for three seconds after the go";
    WALK(walk.ask_and_answer("Escape", "y", "menu::arcade_level_end_results_loop: takes keys"));
    WALK(walk.press("Return", "menu::arcade_retry_review_loop: takes keys"));
    ASSERT_NO_FATAL_FAILURE(leave_arcade_and_the_game(run));
}

// The loop's road: sixteen straight quads between road points on a circle of 60 m about (0, 0),
// 8 m wide about the line through their middles; the course runs anticlockwise (from +x towards
// +z), from the start line at road point 4, (0, 60). Where a car stands on it: how far it is from
// the middle of the quad beside it (inwards less than 0), and the share of its facing along that
// quad's way round (1 facing straight along it).
struct OnTheLoop {
    double across = 0, along = 0;
};
OnTheLoop on_the_loop(const PausedCar& car) {
    constexpr double quad_turn = 2 * std::numbers::pi / 16;
    const double turn = std::atan2(car.z, car.x);
    const double middle = (std::floor(turn / quad_turn) + 0.5) * quad_turn;
    return {std::hypot(car.x, car.z) * std::cos(turn - middle) - demo_loop_radius_metres * std::cos(quad_turn / 2),
            car.facing_x * -std::sin(middle) + car.facing_z * std::cos(middle)};
}
// On the road, its wheels inside its edges; facing along it, within 10 degrees.
constexpr double on_the_road = 3.0, facing_along = 0.985;

// How a walk runs the car off the loop: from the go, the accelerator alone (it runs straight on,
// wide of the first bend onto the outer grass), or the accelerator and Left (it turns off the
// road's inner edge a few metres past the start line, where the line moves over to that side).
struct OffTheLoop {
    const char* name;
    const char* steering;
};
constexpr OffTheLoop off_the_loop[] = {{"straight on wide of the first bend", nullptr},
                                       {"turned off the inner edge by the start", "Left"}};

// Run off the loop onto the grass either way, the car is put back by R, twice, on the road facing
// along it, in the arcade's first stage as in the single rally's; and so it is once more after it
// was driven on from there. (In the arcade the put-back keeps away from the computer cars and the
// line's first eight points: it may stand the car a good way from where it left the road.)
TEST(EventsWalk, RTwiceOnTheLoopPutsTheCarOnTheRoadFacingAlongItInTheArcadeAsInTheSingleRally) {
    struct Case {
        const char* name;
        WalkStep (*to_race)(WalkedGame&);
    };
    const Case cases[] = {
        {"arcade",
         [](WalkedGame& run) {
             if (WalkStep first = arcade_to_its_first_stage(run); !first) return first;
             return run.walk->press("Return", "race::load_stage: loaded");
         }},
        {"single rally", [](WalkedGame& run) { return run.into_a_single_rally(); }},
    };
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    for (const Case& c : cases)
        for (const OffTheLoop& way : off_the_loop) {
            SCOPED_TRACE(fmt::format("{}, {}", c.name, way.name));
            WALK(run.start());
            MenuWalk& walk = *run.walk;
            WALK(c.to_race(run));
            WALK(walk.wait("replay check: recording, clock 1:"));
            PausedDriver driver{*run.game, walk};
            std::optional<PausedCar> off;
            bool held = false;
            for (int sample = 0; sample < 200; ++sample) {
                off = driver.sample();
                ASSERT_TRUE(off) << "no paused car\n" << run.log();
                // Well off it: 6 m from its middle.
                if (off->time > 0 && std::abs(on_the_loop(*off).across) > 6) break;
                // The keys from the go (held in the count-down, the car would jump the start).
                if (off->time > 0 && !held) {
                    WALK(walk.hold("Up"));
                    if (way.steering) WALK(walk.hold(way.steering));
                    held = true;
                }
                ASSERT_TRUE(driver.race_on(std::chrono::milliseconds(200)));
            }
            ASSERT_TRUE(off && std::abs(on_the_loop(*off).across) > 6) << "the car never left the road";
            WALK(walk.release("Up"));
            if (way.steering) WALK(walk.release(way.steering));
            ASSERT_TRUE(driver.race_on(std::chrono::milliseconds(200)));
            // Each R puts the car back; the second, a moment later, where the first put it; the
            // third after the car was driven on from there for a second.
            std::size_t put_back = 0;
            const auto back_on_the_road = [&](const char* after, bool from_rest = true) {
                SCOPED_TRACE(fmt::format("R {}, {}", ++put_back, after));
                const std::size_t before = count_of(run.log(), "drive::put_back: car 0 put back on the course");
                WALK(walk.hold("r"));
                ASSERT_TRUE(run.game->wait_for("drive::put_back: car 0 put back on the course", before + 1)) << run.log();
                WALK(walk.release("r"));
                const std::optional<PausedCar> back = driver.sample();
                ASSERT_TRUE(back) << "no paused car";
                const OnTheLoop on = on_the_loop(*back);
                EXPECT_LT(std::abs(on.across), on_the_road)
                    << "put back at x " << back->x << " z " << back->z << ", left the road at x " << off->x << " z " << off->z;
                EXPECT_GT(on.along, facing_along) << "facing " << back->facing_x << " " << back->facing_z << " at x " << back->x
                                                  << " z " << back->z;
                if (from_rest) {
                    EXPECT_LT(back->speed, 1.0) << "at rest";
                }
            };
            back_on_the_road("off the road");
            ASSERT_TRUE(driver.race_on(std::chrono::milliseconds(500)));
            back_on_the_road("where the first put it");
            WALK(walk.hold("Up"));
            ASSERT_TRUE(driver.race_on(std::chrono::milliseconds(1000)));
            WALK(walk.release("Up"));
            // (By the time the race pauses, the engine, still revving from the drive, has moved the
            // car on again.)
            back_on_the_road("driven on from there", false);
            EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
            run.game->stop();
        }
}

// Where the arcade grid last placed its two cars ahead, as the game log's line has them: the
// nearer and the further line point (-1 when the log holds no such line).
struct ArcadeGridPlaces {
    int behind = -1, ahead = -1;
};

ArcadeGridPlaces last_arcade_grid(const std::string& game_log) {
    constexpr std::string_view line = "arcade grid: cars at line points ";
    ArcadeGridPlaces places;
    const std::size_t at = game_log.rfind(line);
    if (at != std::string::npos)
        (void)std::sscanf(game_log.c_str() + at + line.size(), "%d and %d", &places.behind, &places.ahead);
    return places;
}

// The car the arcade's first level gives: the first of the folder's cars to win.
constexpr std::uint32_t won_car = demo_cars_to_win[0];

// The arcade results page: its caption (text 531, typeface 25) at (237, 231), the player's name
// (typeface 15) at (360, 231) and a time from x 570 on that line; its labels (texts 526 to 530 and
// 520, typeface 26) ending at x 341; the player's place at (396, 299) and the position points it
// gives beside it at (540, 299), (cars - place) x 1,000 + 1,000, for a field of `cars` computer
// cars. The place found, or 0.
struct ArcadeResultsCheck {
    int cars = 0;
    int place = 0;
    ::testing::AssertionResult operator()(const ScreenGrab& shot) {
        constexpr auto right = TextAlign::right;
        if (auto texts = texts_shown(shot, {{demo_message_shown(531), 25, 237, 231},
                                            {"Adelaide", 15, 360, 231},
                                            {demo_message_shown(526), 26, 341, 299, right},
                                            {demo_message_shown(527), 26, 341, 322, right},
                                            {demo_message_shown(520), 26, 341, 345, right},
                                            {demo_message_shown(528), 26, 341, 391, right},
                                            {demo_message_shown(529), 26, 341, 415, right},
                                            {demo_message_shown(530), 26, 341, 461, right}});
            !texts)
            return texts;
        if (!line_drawn(shot, 232, 570, 660)) return ::testing::AssertionFailure() << "no time at (570, 231)";
        for (int p = 1; p <= cars + 1; ++p) {
            const std::string points = std::to_string((cars - p) * 1'000 + 1'000);
            if (texts_shown(shot, {{std::to_string(p), 25, 396, 299}, {points, 25, 540, 299}})) {
                place = p;
                return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << "no place of 1 to " << cars + 1 << " with its position points: "
                                             << line_runs(shot, 300);
    }
};

// The best times and best scores pages of the arcade: ten rows from y 240, 25 apart, each its
// place ending at x 200 and its name from x 240; the player's new row lit (the highlight
// typefaces, 13 for the place and 12 for the name).
::testing::AssertionResult new_row_lit(const ScreenGrab& shot) {
    for (std::int32_t k = 0; k < 10; ++k) {
        const std::int32_t y = 240 + 25 * k;
        if (texts_shown(shot, {{std::to_string(k + 1), 13, 200, y, TextAlign::right}, {"Adelaide", 12, 240, y}}))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no lit row of the player's: " << line_runs(shot, 241);
}

// The won car's display: the car screens' title (the demo language's "Car", typeface 43, centred
// at (400, 48)) over the carousel of the cars, drawn across line 400 and painted with its
// pictures (across a line from 200 to 400): each of the won car's two paint colours (the car screens' second car's, a step or so
// off through the frame's light) over a share of the carousel's band, where a car drawn without
// its pictures shows none.
::testing::AssertionResult won_car_shown(const ScreenGrab& shot) {
    if (auto title = texts_shown(shot, {{"Car", 43, 400, 48, TextAlign::centre}}); !title) return title;
    // The cars' front-end box stands over their middle: the carousel's band from line 120 to 500.
    bool drawn = false;
    for (std::uint32_t line = 200; line <= 400 && !drawn; line += 20) drawn = line_drawn(shot, line, 20, 640);
    if (!drawn) return ::testing::AssertionFailure() << "no cars on the lines from 200 to 400";
    static const auto paint = demo_folder().figures_car_paint;
    constexpr PictureRect carousel{0, 120, 800, 500};
    constexpr std::uint32_t least_painted = 200;
    const std::uint32_t first = paint_count(shot, carousel, paint[0], 24), second = paint_count(shot, carousel, paint[1], 24);
    if (first < least_painted || second < least_painted)
        return ::testing::AssertionFailure() << "the won car unpainted: " << first << " and " << second
                                             << " pixels of its two paints";
    return ::testing::AssertionSuccess();
}

// The next stage screen of the level's first stage raced before: the stage's best time line
// (text 843 with ":", two spaces and text 0, typeface 16, at (392, 508)) names the player (typeface 15, from x 422), whose
// time is the course's best now.
::testing::AssertionResult best_time_holder_shown(const ScreenGrab& shot) {
    const std::string label = demo_message_shown(843) + ":  " + demo_message_shown(0);
    return texts_shown(shot, {{label, 16, 392, 508}, {"Adelaide", 15, 422, 508}});
}

// The car numbers of the options' car lists (the kept cars, then the cars a won level gives), and
// the levels won, as var/zelk.toml holds them after a run.
struct SavedArcade {
    std::vector<std::int64_t> kept{}, to_win{};
    std::vector<std::int64_t> levels_won{};
};

SavedArcade saved_arcade(const std::filesystem::path& folder) {
    const TomlFile options(folder / "var/zelk.toml");
    SavedArcade saved;
    saved.kept = options.integers({"cars", "first_numbers"});
    saved.to_win = options.integers({"cars", "second_numbers"});
    saved.levels_won = options.integers({"pages", "arcade_levels_won"});
    return saved;
}

// The arcade's first level from the start-rally page, its six stages raced to their finishes on
// the folder's own courses, the game's clock fixed a frame: the sprints and the loose straight with
// the accelerator held, the two loops steered round from look to look at the paused car (the
// accelerator alone runs off the loop's first bend). Each stage's results page with the player's
// place and the position points it gives, the player ahead of a computer car on one stage at least,
// each time under the course's ten best shown among them, the review between stages going on to
// the next stage screen; after the sixth the level's best scores, and the level won: the won car's
// display, then the next level's review, whose first item goes on to the next level's car screen
// and first stage screen, where the leave question's "yes" leaves the arcade for the main menu.
// The folder as written gives the car (its options' second car list): the level is marked won and
// the won car moved from the second car list to the kept cars, once and last, in var/zelk.toml,
// which the level's end saved (once, with no car to give, the level's end ended the program); the
// level's first stage started again shows the player as its best time's holder, and the single
// rally's car screen offers the won car. var\hst.dat keeps the new times after the run, and a
// second run keeps them.
TEST(EventsWalk, TheArcadesFirstLevelRacedToItsFinishesScoresItsStagesKeepsTheTimesAndIsWon) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    const std::vector<BestTimeRow> before = best_time_rows(file_text(run.folder.path() / "var/hst.dat"));
    ASSERT_FALSE(before.empty());
    run.environment = {"ZELK_FRAME_MS=50"};
    WALK(run.start());
    MenuWalk& walk = *run.walk;
    const std::array<std::string, 12> bound = player_keys(run.folder.path(), 0);
    const DrivingKeys keys{bound[0], bound[1], bound[accelerate_key]};
    WALK(arcade_to_its_first_stage(run));
    std::vector<int> places;
    for (std::uint32_t stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(fmt::format("stage {}", stage));
        const DemoCourse& course = demo_courses[stage - 1];
        WALK(walk.press("Return", fmt::format("menu::arcade_flow: level 0, stage {}: course {}", stage, course.course)));
        WALK(walk.wait("race::load_stage: loaded"));
        WALK(walk.wait("replay check: recording, clock 1:"));
        if (course.road == DemoRoad::loop) {
            WALK(steer_round_the_loop(run, keys, "menu::arcade_results_loop"));
        } else {
            WALK(run.hold_accelerate_to_the_finish("menu::arcade_results_loop"));
        }
        const std::string game_log = file_text(run.folder.path() / "var/logfile.txt");
        ArcadeResultsCheck results{arcade_set_up(game_log).cars};
        ASSERT_GE(results.cars, 1);
        // The grid's two cars ahead stood on the road, past the start line and before the finish.
        const ArcadeGridPlaces grid = last_arcade_grid(game_log);
        EXPECT_GT(grid.behind, static_cast<int>(demo_start_line_point)) << game_log;
        EXPECT_LT(grid.ahead, static_cast<int>(demo_finish_line_point)) << game_log;
        EXPECT_LT(grid.behind, grid.ahead);
        SHOT_SHOWS(results_page, results);
        places.push_back(results.place);
        WALK(walk.press("Return", "menu::arcade_best_times_loop: takes keys"));
        SHOT_SHOWS(best_times_page, new_row_lit);
        if (stage == 6) break;
        WALK(walk.press("Return", "menu::arcade_review_options_loop: takes keys"));
        WALK(walk.press("Return", "menu::arcade_next_stage_loop: takes keys"));
    }
    EXPECT_TRUE(std::ranges::any_of(places, [](int place) { return place >= 1 && place < 3; }))
        << "the player behind both computer cars on every stage: " << fmt::format("{}", fmt::join(places, " "));
    WALK(walk.press("Return", "menu::arcade_best_scores_loop: takes keys"));
    SHOT_SHOWS(best_scores_page, new_row_lit);
    WALK(walk.press("Return", "menu::car_specs_display_loop: takes keys"));
    SHOT_SHOWS(won_car_display, won_car_shown);
    WALK(walk.press("Return", "menu::arcade_next_level_review_loop: takes keys"));
    // Saved at the level's end: the level won, and the won car kept once, no more a car to win.
    const SavedArcade won = saved_arcade(run.folder.path());
    EXPECT_EQ(won.levels_won, (std::vector<std::int64_t>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::ranges::count(won.kept, won_car), 1) << fmt::format("{}", fmt::join(won.kept, " "));
    EXPECT_EQ(won.kept.back(), won_car);
    EXPECT_EQ(std::ranges::count(won.to_win, won_car), 0) << fmt::format("{}", fmt::join(won.to_win, " "));
    EXPECT_EQ(won.to_win.size() + 1, demo_cars_to_win.size());
    // The review's first item goes on to the next level: its car screen, then its first stage's.
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    WALK(run.automatic_box_to("menu::arcade_next_stage_loop"));
    ASSERT_NO_FATAL_FAILURE(leave_arcade_and_the_game(run));
    // The level's first stage, started again, names the player's time the stage's best when it
    // stands first among its course's ten: the first stage is the loop, which the walk steers
    // round, and a steered lap may come in behind the course's best (the first of the new rows in
    // the file's order, the lowest course's block, is the first stage's).
    const std::vector<BestTimeRow> added = new_rows(before, best_time_rows(file_text(run.folder.path() / "var/hst.dat")));
    ASSERT_FALSE(added.empty());
    const bool first_stage_best = added.front().place == 0;
    WALK(run.start());
    WALK(arcade_to_its_first_stage(run));
    if (first_stage_best) {
        SHOT_SHOWS(first_stage_again, best_time_holder_shown);
    }
    ASSERT_NO_FATAL_FAILURE(leave_arcade_and_the_game(run));
    EXPECT_EQ(saved_arcade(run.folder.path()).levels_won, won.levels_won);
    // The single rally's car screen offers the won car, last of the kept cars: two Rights from the
    // car raced, the folder's first.
    WALK(run.start());
    WALK(car_screen_from_main_menu(*run.walk));
    for (int k = 0; k < 2; ++k) WALK(run.walk->move("Right"));
    WALK(run.automatic_box_to("menu::select_stage_loop"));
    WALK(run.move_to_stage_two());
    WALK(run.walk->press("Return", fmt::format("race::launch: player 1 races car {}", won_car)));
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    run.game->stop();
    // The six stages' new times stand in var\hst.dat's best times, each at its place among its
    // course's ten, and a second run keeps them.
    kept_new_times(run, before, 6);
}

}  // namespace events_walk_test
}  // namespace zelk::test
