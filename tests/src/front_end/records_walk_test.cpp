// A stage's record beaten as a player beats it from the main menu in the demo folder as its
// writer leaves it: a new championship's first stage (the loop, record 14.60 in the best times of
// the championship's stages) steered round under the record; the stage's best times page comes
// with the player's time first and lit, and var\hst.dat keeps it; after a restart the single
// rally's stage page, the same stage's result (the single rally keeps no times of its own: its
// pages show the record the championship set) and the information pages' best times name the
// player as the record's holder.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "loop_steering.hpp"
#include "zelk/test/picture_ink.hpp"
#include "walked_game.hpp"

namespace zelk::test {
namespace records_walk_test {

// The demo language's first player name (text 396), the player's as the saves name him.
const std::string player = std::string(demo_player_names[0]);

// The best times of the championship's stages (the first of the best-time images of var\hst.dat):
// blocks of ten 156-byte rows, one block a stage in the stages' order (the loop, 1-1, first), a
// row's time (hundredths) at byte 20 and its name at 32.
struct KeptTime {
    std::int32_t time = 0;
    std::string name{};
};
std::array<KeptTime, 10> loop_best_times(const std::filesystem::path& folder) {
    const std::string file = file_text(folder / "var/hst.dat");
    const BestImagePlace times = best_image_place(1);
    std::array<KeptTime, 10> rows{};
    if (file.size() < times.at + times.size) return rows;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const char* row = file.data() + times.at + k * times.record;
        std::memcpy(&rows[k].time, row + 20, 4);
        rows[k].name.assign(row + 32, strnlen(row + 32, 31));
    }
    return rows;
}

// The stage's record line under a stage's card or result: text 843, ":" and two spaces and text 0
// (typeface 16) at (392, 508), then the holder's name (typeface 15) from x 422.
::testing::AssertionResult record_held_by(const ScreenGrab& shot, const std::string& holder) {
    const std::string label = demo_message_shown(843) + ":  " + demo_message_shown(0);
    return texts_shown(shot, {{label, 16, 392, 508}, {holder, 15, 422, 508}});
}

// The stage's best times page under the section's heading and the stage's line (stage 1): ten
// rows from y 240, 25 apart, its place ending at x 200 and its name from x 240; the player's new
// row lit (typefaces 13 and 12) in the first place.
::testing::AssertionResult player_first_and_lit(const ScreenGrab& shot) {
    if (auto heading = section_heading_shown(shot, 1); !heading) return heading;
    return texts_shown(shot, {{"1", 13, 200, 240, TextAlign::right}, {player, 12, 240, 240}});
}

TEST(RecordsWalk, AChampionshipStageDrivenUnderItsRecordBecomesTheRecordOnItsPagesAndAfterARestart) {
    START_WALK(run);
    const std::array<KeptTime, 10> before = loop_best_times(run.folder.path());
    ASSERT_EQ(before[0].time, 1'460) << "the folder's loop record";
    ASSERT_NE(before[0].name, player);
    const std::array<std::string, 12> bound = player_keys(run.folder.path(), 0);
    const DrivingKeys keys{bound[0], bound[1], bound[accelerate_key]};

    // A new championship: its first stage, the loop, steered round to its finish.
    WALK(run.into_a_championship());
    WALK(run.on_to_next_stage());
    SHOT_SHOWS(next_stage, [&](const ScreenGrab& g) { return record_held_by(g, before[0].name); });
    WALK(walk.press("Return", "race::load_stage: loaded"));
    WALK(walk.wait("replay check: recording, clock 1:"));
    WALK(steer_round_the_loop(run, keys, "menu::class_stage_results_loop"));
    WALK(walk.press("Return", "menu::overall_stage_results_loop: takes keys"));
    // The time under the record: the stage's best times with the player's first.
    WALK(walk.press("Return", "menu::best_times_loop: takes keys"));
    SHOT_SHOWS(best_times, player_first_and_lit);
    WALK(walk.press("Return", "menu::championship_races_review_loop: takes keys"));
    WALK(walk.press("Escape", "menu::leave_question_loop: takes keys"));
    WALK(walk.move("Left"));
    WALK(walk.press("Return", "menu::main_menu_loop: takes keys"));
    WALK(run.quit());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");

    // var\hst.dat: the player's time first among the loop's ten, the old record second.
    const std::array<KeptTime, 10> after = loop_best_times(run.folder.path());
    EXPECT_EQ(after[0].name, player);
    EXPECT_GT(after[0].time, 0);
    EXPECT_LT(after[0].time, before[0].time);
    for (std::size_t k = 1; k < after.size(); ++k) {
        EXPECT_EQ(after[k].time, before[k - 1].time) << k;
        EXPECT_EQ(after[k].name, before[k - 1].name) << k;
    }

    // After a restart: the single rally's stage page names the player as the loop's record
    // holder, and so does the stage's result when it is driven again.
    WALK(run.start());
    MenuWalk& again = *run.walk;
    WALK(again.open("menu::start_rally_loop"));
    WALK(again.open("menu::simple_select_players_loop"));
    WALK(again.press("Return", "menu::select_car_loop: takes keys"));
    WALK(again.press("Return", "menu::select_stage_loop: takes keys"));
    SHOT_SHOWS(stage_page, [&](const ScreenGrab& g) { return record_held_by(g, player); });
    WALK(again.press("Return", "menu::flow: the stage chosen: set 0, rally 0, stage 1: course 21"));
    WALK(again.wait("replay check: recording, clock 1:"));
    WALK(steer_round_the_loop(run, keys, "menu::stage_result_loop"));
    SHOT_SHOWS(stage_result, [&](const ScreenGrab& g) { return record_held_by(g, player); });
    WALK(again.press("Return", "menu::single_rally_review_loop: takes keys"));
    WALK(run.leave_event_from_review());
    WALK(again.back(main_menu));
    WALK(options_from_main_menu(again));
    WALK(again.move("Down"));
    WALK(again.open("menu::information_loop"));
    WALK(again.move("Down"));
    WALK(again.move("Down"));
    WALK(again.open("menu::view_best_times_loop"));
    // The information pages' best times open on the championship's stages' first, the loop's: the
    // player's time first, read as a reader reads it (tesseract) from the first row's name (from
    // x 240) and time (at x 630).
    const std::string kept = fmt::format("{}.{:02}", after[0].time / 100, after[0].time % 100);
    SHOT_SHOWS(best_times_view, [&](const ScreenGrab& g) -> ::testing::AssertionResult {
        const PictureRect at = picture_of(g);
        const std::string holder =
            read_words(*run.game, g, {at.x0 + 236, at.y0 + 236, at.x0 + 420, at.y0 + 258}, 4).value_or("(no reader)");
        const std::string time =
            read_words(*run.game, g, {at.x0 + 500, at.y0 + 236, at.x0 + 796, at.y0 + 258}, 4, "0123456789:. ").value_or("");
        if (holder.find(player) == std::string::npos || time.find(kept) == std::string::npos)
            return ::testing::AssertionFailure() << "the first row reads \"" << holder << "\" \"" << time << "\", not "
                                                 << player << " " << kept;
        return ::testing::AssertionSuccess();
    });
    WALK(again.back("menu::information_loop"));
    WALK(again.back("menu::options_loop"));
    WALK(again.back(main_menu));
    WALK(run.quit());
    EXPECT_EQ(run.game->stop(), 0) << run.log();
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

}  // namespace records_walk_test
}  // namespace zelk::test
