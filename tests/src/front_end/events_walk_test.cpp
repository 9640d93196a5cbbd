// The other events as a player starts them from the main menu's start-rally page in the demo
// folder: the arcade's first level as far as its car screen, backed out of, and again as far as
// its first stage's race against its computer cars, left and so lost; and the time trial as
// far as its service area, left there with the leave question's "yes" for the start-rally page,
// then, with the automatic box, on the sprint (stage 1-2) raced from its service area to the
// finish: its result, the stage's ten best times with the new one, the review and its leave
// question, the main menu; var\hst.dat keeps the new time, and so does a second run (the
// championship's walk is its own).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "walked_game.hpp"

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
    WALK(walk.open("menu::time_trial_select_players_loop"));
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    WALK(run.automatic_box_to("menu::time_trial_select_stage_loop"));
    WALK(run.move_to_stage_two());
    WALK(walk.press("Return", sprint_chosen));
    WALK(walk.wait("menu::service_area::service_area_loop: takes keys"));
    WALK(walk.press("Return", "race::load_stage: loaded"));
    WALK(run.accelerate_to_the_finish());
    // A time under the stage's ten best shows them; the review after them is left with its
    // question's "yes", and the main menu with its own.
    WALK(walk.press("Return", "menu::time_trial_best_times_loop: takes keys"));
    WALK(walk.press("Return", "menu::single_rally_review_loop: takes keys"));
    WALK(run.leave_review_and_the_game());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    // The new time stands in one block of ten of var\hst.dat's best times, at its place among them.
    const std::vector<BestTimeRow> after = best_time_rows(file_text(run.folder.path() / "var/hst.dat"));
    const std::vector<BestTimeRow> added = new_rows(before, after);
    ASSERT_EQ(added.size(), 1u) << "rows of the best times not in the folder's file";
    const BestTimeRow& time = added[0];
    EXPECT_GT(time.time, 0);
    for (const BestTimeRow& row : after) {
        if (row.image != time.image || row.block != time.block || row.place == time.place) continue;
        if (row.place < time.place) EXPECT_LE(row.time, time.time) << row.place;
        else EXPECT_GE(row.time, time.time) << row.place;
    }
    // A second run reads it into its best-times store and keeps it there: its end writes it again.
    WALK(run.start());
    WALK(run.quit());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    const std::vector<BestTimeRow> again = best_time_rows(file_text(run.folder.path() / "var/hst.dat"));
    EXPECT_EQ(new_rows(after, again).size(), 0u);
    EXPECT_EQ(new_rows(again, after).size(), 0u);
    EXPECT_EQ(run.game->stop(), 0) << run.log();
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

// The arcade's first level from the start-rally page: its car with the automatic box, its next
// stage screen, and the level's first stage raced with the computer cars the race set-up tables
// give the rally (once, every rally's count was 0 and the set-up refused the race, ending the
// program). The race left through its quit question loses the level: the level's end results,
// the retry review, whose leave question's "yes" leaves the arcade for the main menu.
TEST(EventsWalk, TheArcadesFirstStageRacesTheSetUpsComputerCarsAndALeftRaceLosesTheLevel) {
    START_WALK(run);
    WALK(walk.open(start_rally));
    for (int k = 0; k < 3; ++k) WALK(walk.move("Right"));
    WALK(walk.open("menu::arcade_select_level_loop"));
    WALK(walk.press("Return", "menu::arcade_flow: from level 0"));
    WALK(walk.wait("menu::select_car_loop: takes keys"));
    WALK(run.automatic_box_to("menu::arcade_next_stage_loop"));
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
    // Left through its quit question, the stage is not finished: the level is lost.
    WALK(walk.ask_and_answer("Escape", "y", "menu::arcade_level_end_results_loop: takes keys"));
    WALK(walk.press("Return", "menu::arcade_retry_review_loop: takes keys"));
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.move("Left"));
    WALK(walk.press("Return", std::string(main_menu) + ": takes keys"));
    WALK(run.quit());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
    EXPECT_EQ(run.log().find("an arcade car count of 0 or past the tables"), std::string::npos);
}

}  // namespace events_walk_test
}  // namespace zelk::test
