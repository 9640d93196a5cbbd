// A single rally as a player starts it in the demo folder, player 1 first taking a gamepad on his
// controller page by the pad alone (pad_walk.hpp), which in the race turns the car and speeds it
// up, has its motors set and is unplugged, the race going on from the keys: one player, the car with an automatic
// gearbox chosen on the car screen, the stage screen (the stage's card and best time shown on
// both stages) moved on to 1-2, the race loaded on that stage's course (the sprint's) and the
// accelerate key held from the pad's going to the finish; the stage result, the rally's review and
// its leave question, and the main menu, which the program is left from. The stage choice's card
// and the stage result's panel are checked on the game's own screenshots.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pad_walk.hpp"
#include "walked_game.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/screen_checks.hpp"
#include "zelk/test/text_stamp.hpp"

namespace zelk::test {
namespace rally_walk_test {

// Car 0's gear on a replay check line.
struct CarMotion {
    int gear = 0;
    bool read = false;
};
CarMotion first_car(std::string_view line) {
    CarMotion motion;
    const std::size_t at = line.find(" car 0 ");
    if (at == std::string_view::npos) return motion;
    const std::string rest(line.substr(at));
    motion.read = std::sscanf(rest.c_str(), " car 0 %*8x speed %*8x gear %d;", &motion.gear) == 1;
    return motion;
}

// The box of the picture's pixels unlike the backdrop (the pixel at x 0 of each row) in
// [x0, x1) x [y0, y1): its left and right ends, none when nothing is drawn there.
std::optional<std::pair<std::int32_t, std::int32_t>> drawn_span(const ScreenGrab& shot, std::int32_t x0, std::int32_t x1,
                                                                std::int32_t y0, std::int32_t y1) {
    const PictureRect picture = picture_of(shot);
    std::int32_t first = x1, last = x0;
    for (std::int32_t y = y0; y < y1; ++y) {
        const auto row = picture.y0 + static_cast<std::uint32_t>(y);
        const std::uint32_t backdrop = shot.at(picture.x0, row);
        for (std::int32_t x = x0; x < x1; ++x)
            if (shot.at(picture.x0 + static_cast<std::uint32_t>(x), row) != backdrop) first = std::min(first, x), last = std::max(last, x + 1);
    }
    if (last <= first) return std::nullopt;
    return std::pair{first, last};
}

// The stage result's panel: its labels (texts 518 to 520, typeface 26) ending at x 492 on the
// lines y 207, 252 and 297, the player's name (the demo language's first player name, text 396, "Adelaide",
// typeface 25) from x 545 on the first and the player's time from x 510 on the second: a time
// under an hour as the results write it, "mm:ss.hh". The demo fonts' digits differ in width, so
// the time starts where "00:00.00" starts and ends no nearer and no farther than a time of all
// its narrowest or all its widest digits would (a pixel's kerning either way), and nothing else
// is drawn on its line from the labels' end to the panel's right.
::testing::AssertionResult stage_result_shown(const ScreenGrab& shot) {
    constexpr auto right = TextAlign::right;
    if (auto texts = texts_shown(shot, {{demo_message_shown(518), 26, 492, 207, right},
                                        {demo_message_shown(519), 26, 492, 252, right},
                                        {demo_message_shown(520), 26, 492, 297, right},
                                        {"Adelaide", 25, 545, 207}});
        !texts)
        return texts;
    const std::optional<TextStamp> time = stamp_text("00:00.00", 25);
    if (!time) return ::testing::AssertionFailure() << "no stamp of a time";
    std::uint32_t narrowest = time->width, widest = time->width;
    for (char digit = '1'; digit <= '9'; ++digit) {
        const std::string same(2, digit);
        const std::optional<TextStamp> other = stamp_text(same + ":" + same + "." + same, 25);
        if (!other || other->left != time->left) return ::testing::AssertionFailure() << "no stamp of a time of " << digit << "s";
        narrowest = std::min(narrowest, other->width), widest = std::max(widest, other->width);
    }
    const std::int32_t x = 510 + time->left, y = 252 + time->top, h = static_cast<std::int32_t>(time->height);
    const auto span = drawn_span(shot, 500, 800, y - 1, y + h + 1);
    if (span && span->first == x && span->second >= x + static_cast<std::int32_t>(narrowest) - 1 &&
        span->second <= x + static_cast<std::int32_t>(widest) + 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no time from x 510 on line 252 (" << time->width << " x " << time->height
                                         << " from (" << x << ", " << y << ")); the line there: "
                                         << line_runs(shot, static_cast<std::uint32_t>(y + 1));
}

TEST(RallyWalk, ASingleRallyOnStageOneTwoRacesTheSprintToItsFinishThenLeavesToTheMainMenu) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    PadWalk pad(run);
    WALK(run.start());
    MenuWalk& walk = *run.walk;
    // Player 1 takes a gamepad by the pad alone, and races with it until it is unplugged.
    WALK(pad.choose_for_player_one(run));
    WALK(car_screen_from_main_menu(walk));
    WALK(run.automatic_box_to("menu::select_stage_loop"));
    ASSERT_TRUE(run.game->grab_until(stage_choice_shown).present()) << run.log();
    WALK(run.move_to_stage_two());
    ASSERT_TRUE(run.game->grab_until(stage_choice_shown).present()) << run.log();
    SHOT_SHOWS(stage_choice, stage_card_texts_shown);
    WALK(walk.press("Return", sprint_chosen));
    WALK(walk.wait("race::load_stage: loaded"));
    WALK(pad.drive_until_felt_then_unplug(walk, run));
    WALK(run.hold_accelerate_to_the_finish());
    SHOT_SHOWS(result, stage_result_shown);
    // The box has shifted up on the way: the highest gear of car 0 on the check lines (the last of
    // them may fall after the finish, where the car stands in neutral).
    const std::string raced = run.log();
    int highest = 0;
    for (std::size_t at = raced.find("replay check: recording, clock "); at != std::string::npos;
         at = raced.find("replay check: recording, clock ", at + 1)) {
        const CarMotion motion = first_car(raced.substr(at, raced.find('\n', at) - at));
        if (motion.read) highest = std::max(highest, motion.gear);
    }
    EXPECT_GE(highest, 2) << raced;
    // The result, the rally's review, and its leave question's "yes" end the event.
    WALK(walk.press("Return", "menu::single_rally_review_loop: takes keys"));
    WALK(run.leave_review_and_the_game());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    // The race's settings as the game log lists them: the sprint's course.
    EXPECT_NE(file_text(run.folder.path() / "var/logfile.txt").find("[morvatracknum] 22"), std::string::npos);
}

// A single rally on the sprint started from the menus with the automatic box, the accelerator
// held from the count-down's first check line on: the car goes at the go (the grid holds it until
// step 800, the check line at 1000 finds it moving in a gear) and on to the finish. (It once stood
// in neutral at 0.01 for the whole stage, the key let go and pressed again or not.)
TEST(RallyWalk, TheAcceleratorHeldThroughTheCountDownTakesTheCarOffAtTheGoAndToTheFinish) {
    START_WALK_WITH(run, race_fixed_clock);
    const std::string accelerate = player_keys(run.folder.path(), 0)[accelerate_key];
    ASSERT_FALSE(accelerate.empty());
    WALK(car_screen_from_main_menu(walk));
    WALK(run.automatic_box_to("menu::select_stage_loop"));
    WALK(run.move_to_stage_two());
    WALK(walk.press("Return", sprint_chosen));
    WALK(walk.wait("race::load_stage: loaded"));
    WALK(walk.wait("replay check: recording, clock 1:"));
    WALK(walk.hold(accelerate));
    WALK(walk.wait("replay check: recording, clock 1000:"));
    const CheckedCar gone = checked_car(run.log(), 1000, 0);
    ASSERT_TRUE(gone.read) << run.log();
    EXPECT_GE(gone.gear, 1) << run.log();
    EXPECT_GT(gone.speed, 3.0f) << run.log();
    WALK(walk.wait("menu::stage_result_loop: takes keys"));
    WALK(walk.release(accelerate));
    SHOT_SHOWS(result, stage_result_shown);
}

constexpr std::string_view review = "menu::single_rally_review_loop";

// The replay check lines of one mode ("recording" or "playing"), each from its clock on, in the
// order the log holds them.
std::vector<std::string> check_lines(const std::string& log, std::string_view mode) {
    const std::string head = "replay check: " + std::string(mode) + ", ";
    std::vector<std::string> lines;
    for (std::size_t at = log.find(head); at != std::string::npos; at = log.find(head, at + 1)) {
        const std::size_t from = at + head.size();
        lines.push_back(log.substr(from, log.find_first_of("\r\n", from) - from));
    }
    return lines;
}

// The stage screen opens on the rally's first stage, which races as it is (a stage the race could
// not look up ended the event once); the race left through its quit question goes on to the
// review, whose replay items view the race's replay and save it into the first replay slot under
// a typed name; the review left with the leave question's "yes" ends the event at the start-rally
// page (the player items of the in-game options were once looked for on the screen's own menu),
// and the options' replay item opens the saved replay from the replay slot screen (its name in the
// slot's place on the game's own screenshot), where the viewer saves it into the second slot and
// opens that one as another replay.
TEST(RallyWalk, TheFirstStageRacesItsReplayIsViewedAndSavedAndTheEventIsLeftFromItsReview) {
    WalkedGame run;
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    // The viewer's direct keys (S saves into a slot chosen on the save slot screen).
    std::ofstream(run.folder.path() / "var/tov.cfg", std::ios::app) << "replaykeys 1\r\n";
    run.environment = {race_fixed_clock};
    WALK(run.start());
    MenuWalk& walk = *run.walk;
    WALK(run.into_a_single_rally());
    // Ten seconds raced: a replay of whole seconds to view.
    WALK(walk.wait("replay check: recording, clock 1000:"));
    WALK(walk.ask_and_answer("Escape", "y", std::string(review) + ": takes keys"));
    // The review's second item views the race's replay, its third saves it.
    WALK(walk.move("Down"));
    WALK(walk.press("Return", "menu::replay_viewer: opens slot 222"));
    WALK(walk.wait("replay check: playing, clock 1000:"));
    // Played in the run that raced it, the replay checks as its recording did, step 1 on: the
    // race left nothing behind that the viewer's race starts from.
    {
        const std::string log = run.log();
        const std::vector<std::string> recorded = check_lines(log, "recording");
        std::vector<std::string> played = check_lines(log, "playing");
        ASSERT_GE(played.size(), 2u) << log;
        played.resize(std::min(played.size(), recorded.size()));
        EXPECT_EQ(played, std::vector<std::string>(recorded.begin(), recorded.begin() + static_cast<std::ptrdiff_t>(played.size())));
    }
    WALK(leave_viewer(walk));
    WALK(walk.move("Down"));
    WALK(walk.press("Return", "menu::save_replay_loop: takes keys"));
    WALK(walk.press("Return", "shell::text_input: on"));
    WALK(walk.type("Dust", "typed, 4 characters"));
    WALK(walk.press("Return", "menu::name_entry: key 28 taken, 4 characters"));
    // Back on the review, which the save came back to before it took the next key.
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    const std::filesystem::path saved = run.folder.path() / "savedata/replay/replay00";
    EXPECT_TRUE(std::filesystem::exists(saved) || std::filesystem::exists(saved.string() + ".zelr")) << run.log();
    WALK(walk.move("Left"));
    WALK(walk.press("Return", "menu::start_rally_loop: takes keys"));
    // From the main menu, the options' third item: the replay slot screen, on the saved replay.
    WALK(walk.back(main_menu));
    for (int k = 0; k < 3; ++k) WALK(walk.move("Right"));
    WALK(walk.open("menu::options_loop"));
    for (int k = 0; k < 2; ++k) WALK(walk.move("Down"));
    WALK(walk.press("Return", "menu::load_replay_loop: takes keys"));
    // The replay slot screen shows its slots' names in two columns from line 181, 27 apart: the
    // saved "Dust" first, the empty slots' one name under it.
    const auto names_row = [](const ScreenGrab& g, std::uint32_t row) { return ink_width(g, 198, 380, 181 + 27 * row, any_ink, 20); };
    const ScreenGrab slots = run.game->grab_until([&](const ScreenGrab& g) { return names_row(g, 0) > 0 && names_row(g, 2) > 0; });
    ASSERT_TRUE(slots.present()) << run.log();
    EXPECT_NE(names_row(slots, 0), names_row(slots, 1)) << "slot 0's name";
    EXPECT_EQ(names_row(slots, 1), names_row(slots, 2)) << "the empty slots' name";
    // On the game's own screenshot, the saved name in the first column (x 198) on the first line.
    SHOT_SHOWS(slots_shot, [](const ScreenGrab& g) { return texts_shown(g, {{"Dust", 41, 198, 181}}); });
    WALK(walk.press("Return", "menu::replay_viewer: opens slot 0"));
    WALK(walk.wait("menu::replay_viewer: takes keys"));
    // S saves it into another slot, chosen and named on the save slot screen: the second.
    WALK(walk.press("s", "menu::save_replay_loop: takes keys"));
    WALK(walk.move("Down"));
    WALK(walk.press("Return", "shell::text_input: on"));
    WALK(walk.type("Mud", "typed, 3 characters"));
    WALK(walk.press("Return", "menu::name_entry: key 28 taken, 3 characters"));
    WALK(walk.wait("menu::replay_viewer: action 13:"));
    EXPECT_TRUE(std::filesystem::exists(run.folder.path() / "savedata/replay/replay01")) << run.log();
    // The panel's "open another replay", the second row's eighth item: the replay slot screen
    // opens the second slot's replay.
    WALK(walk.press("Right", "menu::replay_viewer: item 7"));
    WALK(walk.press("Down", "menu::replay_viewer: item 20"));
    WALK(walk.press("Return", "menu::load_replay_loop: takes keys"));
    WALK(walk.move("Down"));
    WALK(walk.press("Return", "menu::replay_viewer: opens slot 1"));
    WALK(walk.wait("menu::replay_viewer: action 12: at 0,"));
    WALK(escape_viewer(walk));
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    // Each play of the race's replay or its copies in the slots checked as the recording did.
    const std::string log = run.log();
    const std::vector<std::string> recorded = check_lines(log, "recording");
    for (const std::string& played : check_lines(log, "playing")) {
        const std::string clock = played.substr(0, played.find(':'));
        const auto same_clock = std::find_if(recorded.begin(), recorded.end(),
                                             [&](const std::string& line) { return line.starts_with(clock + ":"); });
        if (same_clock != recorded.end()) {
            EXPECT_EQ(played, *same_clock);
        }
    }
}

}  // namespace rally_walk_test
}  // namespace zelk::test
