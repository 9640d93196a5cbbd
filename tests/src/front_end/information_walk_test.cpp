// The information pages as a player walks them from the main menu (options, information) in the
// demo folder, read on the game's own screenshots: the car figures screen turns to each car the
// folder offers with Left and Right, its name readable beside its turning model (it showed the
// extra car alone); the best-times page's selectors change the table they name, the lit row is
// the item the log names and the stage item reads the stage (its labels stood one item up, the
// rally and stage selectors left stage 1's table); and the course viewer shows each stage's own
// markers on its rally's map in the page's left half (which stayed empty).
#include "walked_game.hpp"
#include "zelk/demo/menu_pictures.hpp"
#include "zelk/test/picture_ink.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game_data/cars_store.hpp"

namespace zelk::test {
namespace information_walk_test {

// Main menu → Options → Information, the page `loop` of its items (`item` Downs from the first).
WalkStep information_page(MenuWalk& walk, std::uint32_t item, std::string_view loop) {
    if (WalkStep options = options_from_main_menu(walk); !options) return options;
    if (WalkStep down = walk.move("Down"); !down) return down;
    if (WalkStep information = walk.open("menu::information_loop"); !information) return information;
    for (std::uint32_t k = 0; k < item; ++k)
        if (WalkStep moved = walk.move("Down"); !moved) return moved;
    return walk.open(loop);
}

std::string lower_case(std::string text) {
    for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
    return text;
}

// The line a reader reads in a box of the 800 x 600 picture, four times as large.
std::string read_in(const WalkedGame& run, const ScreenGrab& shot, GrabBox box, std::string_view allowed = {}) {
    const PictureRect at = picture_of(shot);
    return read_words(*run.game, shot, {at.x0 + box.x0, at.y0 + box.y0, at.x0 + box.x1, at.y0 + box.y1}, 4, allowed)
        .value_or("(no reader)");
}

// The folder's cars in the car screens' order (the player's car 0, then the extra car 33): Right
// from the first turns to the second and on round to the first, Left back. Each time the first
// item (left of the model, on line 400) reads the car's name, and so does the line beside its
// model (the long description's first line, left of the turning car), on five shots as the model
// turns: the model turns clear above it, the line drawn whole with nothing over it or round it.
// (The model's box, lower, reached over that line's end at some turns of each car.)
TEST(InformationWalk, TheCarFiguresTurnToEachCarTheFolderOffersWithLeftAndRight) {
    START_WALK(run);
    WALK(information_page(walk, 0, "menu::car_specification_loop"));
    const std::uint32_t cars[] = {0, 33, 0, 33};
    const char* moves[] = {nullptr, "Right", "Right", "Left"};
    // The reader keeps to the names' own letters and the 5 it takes a lone capital S for, read
    // back as the S it is (no name holds a digit).
    std::string letters = " 5";
    for (const std::uint32_t car : {0u, 33u}) letters += demo_message_shown(cars_store::first_car_name_text + car);
    const auto read_name = [&](const ScreenGrab& g, GrabBox box) {
        std::string read = lower_case(read_in(run, g, box, letters));
        std::ranges::replace(read, '5', 's');
        return read;
    };
    for (std::size_t k = 0; k < std::size(cars); ++k) {
        if (moves[k]) WALK(walk.move(moves[k]));
        const std::string shown = demo_message_shown(cars_store::first_car_name_text + cars[k]);
        const std::string name = lower_case(shown);
        const auto beside_read = [&](const ScreenGrab& g) -> ::testing::AssertionResult {
            if (auto whole = texts_shown(g, {{shown, 15, 420, 213}}); !whole) return whole << " (the name beside the model)";
            const std::string beside = read_name(g, {414, 211, 476, 230});
            if (beside != name) return ::testing::AssertionFailure() << "the name beside the model reads \"" << beside << "\"";
            return ::testing::AssertionSuccess();
        };
        SHOT_SHOWS(page, [&](const ScreenGrab& g) -> ::testing::AssertionResult {
            const std::string item = read_name(g, {200, 396, 366, 422});
            if (item != name) return ::testing::AssertionFailure() << "the car item reads \"" << item << "\", not \"" << name << "\"";
            return beside_read(g);
        });
        // Four more shots, each taken a frame or more later, the model turned on.
        for (int turn = 0; turn < 4; ++turn) {
            std::string why;
            const std::optional<ScreenGrab> later = snapshot(*run.game, run.folder.path(), &why);
            ASSERT_TRUE(later) << why;
            EXPECT_TRUE(beside_read(*later)) << "car " << cars[k] << ", shot " << turn + 2;
        }
    }
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The best-times page's items (the table right of them from x 185): the stage set, the table
// kind, the rally, the stage and the details in a column from line 190, 40 apart, Back under
// them; the lit item's marker stands right of its name, before the table.
constexpr std::uint32_t first_item_line = 190, item_step = 40, marker_x0 = 171, marker_x1 = 185;
std::uint32_t item_line(std::uint32_t item) {
    return first_item_line + item_step * (item == 1 ? 5 : item - 2);
}

// The item whose marker box holds ink (anything but the backdrop's body), 0 when none or more.
std::uint32_t lit_item(const ScreenGrab& shot) {
    const PictureRect at = picture_of(shot);
    std::uint32_t lit = 0, seen = 0;
    for (std::uint32_t item = 1; item <= 6; ++item) {
        bool inked = false;
        for (std::uint32_t y = item_line(item); y < item_line(item) + 28 && !inked; ++y)
            for (std::uint32_t x = marker_x0; x < marker_x1 && !inked; ++x)
                inked = (shot.at(at.x0 + x, at.y0 + y) & 0xFFFFFFu) != demo::backdrop_body;
        if (inked) lit = item, ++seen;
    }
    return seen == 1 ? lit : 0;
}

// What a reader sees of the page: the lit item, an item's name, the table's first holder and its
// first time.
struct BestTimesRead {
    std::uint32_t lit = 0;
    std::string item, holder, time;
};
BestTimesRead best_times_read(const WalkedGame& run, const ScreenGrab& shot, std::uint32_t item) {
    BestTimesRead read;
    read.lit = lit_item(shot);
    read.item = read_in(run, shot, {0, item_line(item) + 2, 170, item_line(item) + 26});
    read.holder = read_in(run, shot, {236, 236, 420, 258});
    read.time = read_in(run, shot, {500, 236, 796, 258});
    return read;
}

// From the page's first lit item (the stage set) Down to the rally, the stage and the details, each
// changed with Right: the log names the item each key was taken on and the marker stands at that
// item; Right on the rally shows another rally's table under another name, on the stage another
// stage's under that stage's name, on the details the same holders with their seal codes in place
// of their times.
TEST(InformationWalk, TheBestTimesSelectorsChangeTheTableTheyNameTheLitRowTheLogsItem) {
    START_WALK(run);
    WALK(information_page(walk, 2, "menu::view_best_times_loop"));
    SHOT_SHOWS(opened, [](const ScreenGrab& g) { return lit_item(g) == 2; });
    BestTimesRead before = best_times_read(run, *opened, 4);
    EXPECT_NE(before.time.find(':'), std::string::npos) << before.time;
    for (const std::uint32_t item : {4u, 5u, 6u}) {
        for (std::uint32_t k = item == 4 ? 2 : 1; k > 0; --k) WALK(walk.move("Down"));
        // The log names the item the key was taken on.
        WALK(walk.press("Right", fmt::format(": key {} taken, item {}", game_key_code("Right"), item)));
        BestTimesRead after;
        SHOT_SHOWS(changed, [&](const ScreenGrab& g) -> ::testing::AssertionResult {
            after = best_times_read(run, g, item);
            if (after.lit != item) return ::testing::AssertionFailure() << "item " << after.lit << " lit, the log's is " << item;
            if (item == 6) {
                if (after.holder != before.holder || after.time.find(':') != std::string::npos || after.time.find('-') == std::string::npos)
                    return ::testing::AssertionFailure() << "the details show \"" << after.holder << "\" \"" << after.time << "\"";
                return ::testing::AssertionSuccess();
            }
            if (after.item.empty() || after.item == before.item || after.holder == before.holder)
                return ::testing::AssertionFailure() << "item " << item << " reads \"" << after.item << "\" (before \""
                                                     << before.item << "\"), the table's first holder \"" << after.holder
                                                     << "\" (before \"" << before.holder << "\")";
            return ::testing::AssertionSuccess();
        });
        before = best_times_read(run, *changed, item + 1);
    }
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The stage's two markers (sprites 156 and 157) centred on its rally's map where its sixth of the
// route starts and ends, in the map's box left of the card.
::testing::AssertionResult markers_on_the_map(const ScreenGrab& shot, std::uint32_t stage) {
    if (!stage_map_shown(shot)) return ::testing::AssertionFailure() << "no stage map in the left half";
    const std::uint32_t route = stage_map_route_x1 - stage_map_route_x0;
    for (const auto& [glyph, stages_done] : {std::pair{156u, stage - 1}, std::pair{157u, stage}}) {
        const std::uint32_t x = stage_map_route_x0 + route * stages_done / 6;
        if (!sprite_at(shot, glyph, x - 5, stage_map_middle_row - 5))
            return ::testing::AssertionFailure() << "stage " << stage << ": no sprite " << glyph << " centred at x " << x;
    }
    return ::testing::AssertionSuccess();
}

// The course viewer opens on the first rally's first stage and its third item steps the stage:
// each of the first three stages shows its own two markers on the map.
TEST(InformationWalk, TheCourseViewerShowsEachStagesOwnMarkersOnItsRallysMap) {
    START_WALK(run);
    WALK(information_page(walk, 1, "menu::view_courses_loop"));
    SHOT_SHOWS(first, [](const ScreenGrab& g) { return markers_on_the_map(g, 1); });
    WALK(walk.move("Down"));
    WALK(walk.move("Down"));
    for (std::uint32_t stage = 2; stage <= 3; ++stage) {
        WALK(walk.move("Right"));
        SHOT_SHOWS(next, [stage](const ScreenGrab& g) { return markers_on_the_map(g, stage); });
    }
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

}  // namespace information_walk_test
}  // namespace zelk::test
