// The information page's car figures screen (main menu, options, information, cars) as a player
// meets it in the demo folder: the front end's backdrop behind its texts, the first page the car's
// long description under its name, and the figures' units read as they are written.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "walked_game.hpp"
#include "zelk/demo/menu_pictures.hpp"
#include "zelk/test/picture_ink.hpp"

#include "game_data/cars_store.hpp"
#include "menu_state/lists_store.hpp"
#include "menu_state/menus_store.hpp"

namespace zelk::test {
namespace car_pages_walk_test {

constexpr std::string_view car_figures = "menu::car_specification_loop";
constexpr std::uint32_t car_count = 34, torque_unit_text = 1372, revs_text = 1369;

// Main menu → Options → Information → Cars: the car figures screen, on its first page.
WalkStep car_figures_from_main_menu(MenuWalk& walk) {
    if (WalkStep options = options_from_main_menu(walk); !options) return options;
    if (WalkStep down = walk.move("Down"); !down) return down;
    if (WalkStep information = walk.open("menu::information_loop"); !information) return information;
    return walk.open(car_figures);
}

// The car page's picture behind the texts: the backdrops' calm body colour where nothing is drawn
// (left of the items, over the lower half) and the top band's own colours above it.
::testing::AssertionResult backdrop_shown(const ScreenGrab& shot) {
    const PictureRect at = picture_of(shot);
    const std::uint32_t body = shot.at(at.x0 + 60, at.y0 + 380) & 0xFFFFFFu, band = shot.at(at.x0 + 400, at.y0 + 12) & 0xFFFFFFu;
    if (body != demo::backdrop_body || band == 0 || band == demo::backdrop_body)
        return ::testing::AssertionFailure() << fmt::format("the body is {:06X} and the band {:06X}", body, band);
    return ::testing::AssertionSuccess();
}

std::string trimmed(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
    return line;
}

std::string lower_case(std::string text) {
    for (char& c : text) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return text;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(trimmed(line));
    return lines;
}

// The lines of a long description where the first page draws them (from x 420 on line 213, a line
// every 21 pixels, the values' typeface's line step) as a reader reads them one by one: the first,
// the name, left of the turning car; a line that `lines` leaves blank is not read.
std::vector<std::string> description_read(const WalkedGame& run, const ScreenGrab& shot, const std::vector<std::string>& lines) {
    const PictureRect at = picture_of(shot);
    std::vector<std::string> read;
    for (std::uint32_t k = 0; k < lines.size(); ++k) {
        const std::uint32_t top = at.y0 + 213 + 21 * k;
        const GrabBox box{at.x0 + 414, top - 2, at.x0 + (k == 0 ? 468u : 792u), top + 17};
        read.push_back(lines[k].empty() ? "" : trimmed(read_words(*run.game, shot, box, 4).value_or("(no reader)")));
    }
    return read;
}

TEST(CarPagesWalk, TheCarFiguresShowTheBackdropTheLongDescriptionAndTheUnitsAsWritten) {
    START_WALK(run);
    WALK(car_figures_from_main_menu(walk));
    // The screen opens on the player's car; Right turns to the extra car.
    WALK(walk.move("Right"));

    // The first page: the backdrop, and at the name's place the long description of the car the
    // first item names.
    SHOT_SHOWS(first_page, [&](const ScreenGrab& g) -> ::testing::AssertionResult {
        if (auto backdrop = backdrop_shown(g); !backdrop) return backdrop;
        // (The reader may take the name's capital X for a small one.)
        const std::string name = lower_case(description_read(run, g, {"the name"}).front());
        for (std::uint32_t car = 0; car < car_count; ++car) {
            if (lower_case(demo_message_shown(cars_store::first_car_name_text + car)) != name) continue;
            const std::vector<std::string> description = lines_of(demo_message_shown(cars_store::first_car_description_text + car));
            std::vector<std::string> read = description_read(run, g, description);
            if (!read.empty() && lower_case(read.front()) == name) read.front() = description.front();
            if (description.size() < 3 || read != description)
                return ::testing::AssertionFailure() << "the first page reads \"" << fmt::format("{}", fmt::join(read, " / "))
                                                     << "\" for \"" << fmt::format("{}", fmt::join(description, " / ")) << "\"";
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no car's name read on the first page: \"" << name << "\"";
    });

    // The first figures page: the torque's unit and its revs as the language writes them (the
    // folder's units imperial), each letter its own ("ft" no pair of crosses).
    WALK(walk.move("Down"));
    WALK(walk.move("Right"));
    std::string torque;
    // (The reader takes the unit's l for an I; its last word is what a cut f mistakes.)
    const std::string unit_text = demo_message_shown(torque_unit_text);
    const std::string unit = unit_text.substr(unit_text.rfind(' ') + 1) + "@";
    SHOT_SHOWS(figures_page, [&](const ScreenGrab& g) -> ::testing::AssertionResult {
        const PictureRect shown = picture_of(g);
        torque = read_words(*run.game, g, {shown.x0 + 576, shown.y0 + 352, shown.x0 + 792, shown.y0 + 376}, 4).value_or("");
        if (torque.find(unit) == std::string::npos || torque.find(demo_message_shown(revs_text)) == std::string::npos)
            return ::testing::AssertionFailure() << "the torque reads \"" << torque << "\"";
        return ::testing::AssertionSuccess();
    });
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The page item names the page it shows: from the first page (where the screen opens) through
// the three figures pages, each Right on the item turns to the next page, and the item reads
// that page's title.
TEST(CarPagesWalk, ThePageItemReadsTheTitleOfThePageShown) {
    START_WALK(run);
    WALK(car_figures_from_main_menu(walk));
    WALK(walk.move("Down"));
    for (std::uint32_t page = 0; page < 4; ++page) {
        if (page > 0) WALK(walk.move("Right"));
        const std::string title = demo_message_shown(menu::first_page_title + page);
        SHOT_SHOWS(shown, [&](const ScreenGrab& g) -> ::testing::AssertionResult {
            // The item's line (its text ends at x 360), short of the figures (from x 520 on).
            const PictureRect at = picture_of(g);
            const std::string line =
                trimmed(read_words(*run.game, g, {at.x0 + 160, at.y0 + 424, at.x0 + 515, at.y0 + 454}, 4).value_or(""));
            if (line.find(title) == std::string::npos)
                return ::testing::AssertionFailure() << "page " << page << "'s item reads \"" << line << "\", not \"" << title << "\"";
            return ::testing::AssertionSuccess();
        });
    }
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

}  // namespace car_pages_walk_test
}  // namespace zelk::test
