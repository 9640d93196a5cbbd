// The menus as a player meets them in the demo folder, on the game's own screenshots: each screen's
// title and its items' texts where the menus' looks place them (found with the folder's fonts, so
// an empty or misplaced text fails), and the lit item told apart (a column's marker glyph beside
// it, a row's button in its lit caps) moving with the menu's own keys.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pad_walk.hpp"
#include "walked_game.hpp"
#include "zelk/test/picture_ink.hpp"
#include "zelk/test/text_stamp.hpp"

#include "menu_state/menu_looks.hpp"
#include "menu_state/static_menus.hpp"
#include "zelk/core/strings/added_texts.hpp"

namespace zelk::test {
namespace menu_looks_walk_test {

std::string english(std::uint32_t id) {
    const strings::AddedTextsRef texts = language::english_texts();
    const auto found = texts->find(static_cast<std::uint16_t>(id));
    return found == texts->end() ? std::string() : found->second;
}

// Item n of menu m as its definition places it: a row's name centred on its place (slot 40; a
// button's place is its box's, a plain row's name's own, its marker below it), a column's ending
// there (slot 42).
ExpectedText item_text(std::uint16_t menu, std::uint32_t number,
                       std::optional<std::string> shown = std::nullopt) {
    const menu::ItemDef& item = menu::static_menu(menu).items[number - 1];
    const bool button = item.look == 4, row = button || item.box_y > item.text_y;
    return {shown ? *shown : english(item.text), row ? 40u : 42u, button ? item.box_x : item.text_x,
            button ? item.box_y - 3 : item.text_y, row ? TextAlign::centre : TextAlign::right};
}

ExpectedText title_text(std::uint16_t menu) {
    return {english(menu::menu_title_text(static_cast<std::uint8_t>(menu))), menu::title_typeface,
            menu::title_x, menu::title_y, TextAlign::centre};
}

// The demo sprite `glyph` (one pixel inside its frame) anywhere on picture line y + 1 in [x0, x1).
bool sprite_on_line(const ScreenGrab& shot, std::uint32_t glyph, std::int32_t x0, std::int32_t x1,
                    std::int32_t y) {
    for (std::int32_t x = std::max(x0, 0); x < x1; ++x)
        if (sprite_at(shot, glyph, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))) return true;
    return false;
}

// The items drawn lit: a column's with the marker glyph 0 at its box place, a row's whose button
// has the lit left cap (glyph 15 of its sprite list) on its line within 110 pixels left of its
// place (a button reaches half its text and 40 pixels further; the next item's stands further).
std::vector<std::uint32_t> lit_items(const ScreenGrab& shot, std::uint16_t menu) {
    std::vector<std::uint32_t> lit;
    for (const menu::ItemDef& item : menu::static_menu(menu).items) {
        const bool row = item.look == 4;
        if (row ? sprite_on_line(shot, 15, item.box_x - 110, item.box_x, item.box_y)
                : sprite_at(shot, 0, static_cast<std::uint32_t>(item.box_x),
                            static_cast<std::uint32_t>(item.box_y)))
            lit.push_back(item.value);
    }
    return lit;
}

// The title, one item lit (`lit` when given) and the items `numbers` (all when empty) with their
// own texts and `others` as given. The lit item's pulse blends its palette towards another
// typeface's, which inks glyph pixels the plain one leaves: it shows some ink at its place.
::testing::AssertionResult menu_shown(const ScreenGrab& shot, std::uint16_t menu,
                                      std::optional<std::uint32_t> lit = std::nullopt,
                                      std::vector<std::uint32_t> numbers = {},
                                      std::vector<std::pair<std::uint32_t, std::string>> others = {}) {
    if (auto title = texts_shown(shot, {title_text(menu)}); !title)
        return title << " (menu " << menu << "'s title)";
    const std::vector<std::uint32_t> drawn_lit = lit_items(shot, menu);
    if (drawn_lit.size() != 1 || (lit && drawn_lit.front() != *lit))
        return ::testing::AssertionFailure() << fmt::format("menu {}: items [{}] lit, item {} expected", menu,
                                                            fmt::join(drawn_lit, ", "), lit.value_or(0));
    if (numbers.empty())
        for (std::uint32_t n = 1; n <= menu::static_menu(menu).items.size(); ++n) numbers.push_back(n);
    for (std::pair<std::uint32_t, std::string> shown : others) numbers.push_back(shown.first);
    for (const std::uint32_t n : numbers) {
        const auto other =
            std::find_if(others.begin(), others.end(), [n](const auto& o) { return o.first == n; });
        const ExpectedText expected =
            item_text(menu, n, other == others.end() ? std::nullopt : std::optional(other->second));
        if (n == drawn_lit.front()) {
            // The lit text's ink is looked for across the middle line of its plain stamp, over the
            // half of its width beside its place (the pulse's blend inks it, if not as the stamp).
            std::string why;
            const std::optional<TextStamp> stamp = stamp_text(expected.text, expected.face, &why);
            const std::int32_t width = stamp ? static_cast<std::int32_t>(stamp->width) : 16;
            const std::int32_t line = expected.y + (stamp ? stamp->top + static_cast<std::int32_t>(stamp->height) / 2 : 1);
            const std::int32_t left = expected.align == TextAlign::right    ? expected.x - width / 2
                                      : expected.align == TextAlign::centre ? expected.x - width / 4
                                                                            : expected.x;
            if (!line_drawn(shot, static_cast<std::uint32_t>(std::max(line, 0)), static_cast<std::uint32_t>(std::max(left, 0)),
                            static_cast<std::uint32_t>(std::max(left + width / 2, 1))))
                return ::testing::AssertionFailure() << fmt::format(
                           "menu {}'s lit item {} has no text at ({}, {})", menu, n, expected.x, expected.y);
        } else if (auto item = texts_shown(shot, {expected}); !item) {
            return item << " (menu " << menu << " item " << n << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// A row menu's buttons stand apart: between each two neighbours on a line, the column halfway
// from one's place to the next's holds the backdrop from the text's line to below the button.
::testing::AssertionResult buttons_apart(const ScreenGrab& shot, std::uint16_t menu) {
    const PictureRect picture = picture_of(shot);
    const auto items = menu::static_menu(menu).items;
    for (std::size_t k = 1; k < items.size(); ++k) {
        const menu::ItemDef &left = items[k - 1], &right = items[k];
        if (left.box_y != right.box_y) continue;
        const std::int32_t x = (left.box_x + right.box_x) / 2;
        for (std::int32_t y = left.text_y; y < left.box_y + 25; ++y) {
            const std::uint32_t row = picture.y0 + static_cast<std::uint32_t>(y);
            if (shot.at(picture.x0 + static_cast<std::uint32_t>(x), row) != shot.at(picture.x0, row))
                return ::testing::AssertionFailure()
                       << fmt::format("menu {}: items {} and {} meet at ({}, {})", menu, k, k + 1, x, y);
        }
    }
    return ::testing::AssertionSuccess();
}

// The screenshot `name` shows menu m's title and items, one of them lit (SHOWS_ITEMS) or item
// `lit` (SHOWS_MENU).
#define SHOWS_ITEMS(name, menu) SHOT_SHOWS(name, [&](const ScreenGrab& g) { return menu_shown(g, menu); })
#define SHOWS_MENU(name, menu, lit) \
    SHOT_SHOWS(name, [&](const ScreenGrab& g) { return menu_shown(g, menu, lit); })

// The main menu's row and the pages it leads to: the start-rally row, the network row and the
// saved championships' slot page; Right moves the lit button along a row.
TEST(MenuLooksWalk, TheMainMenuAndItsPagesShowTheirItemsAndTheLitOneMovesAlong) {
    START_WALK(run);
    SHOWS_MENU(main_first, 5, 1);
    WALK(walk.move("Right"));
    SHOWS_MENU(main_second, 5, 2);
    WALK(walk.open("menu::load_championship_loop"));
    SHOWS_ITEMS(saved_games, 83);
    WALK(walk.back(main_menu));
    WALK(walk.move("Right"));
    WALK(walk.open("menu::network_rally_loop"));
    SHOWS_MENU(network, 7, 1);
    WALK(walk.back(main_menu));
    for (int k = 0; k < 2; ++k) WALK(walk.move("Left"));
    WALK(walk.open("menu::start_rally_loop"));
    SHOWS_MENU(start_rally, 48, 1);
    WALK(walk.move("Right"));
    SHOWS_MENU(start_rally_moved, 48, 2);
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The options' column and its pages: the graphics page (its items' texts are the page's own), the
// sound page beside its volume bars and the players; Down moves the marker down a column.
TEST(MenuLooksWalk, TheOptionsPagesShowTheirItemsAndTheLitOneMovesDown) {
    START_WALK(run);
    WALK(options_from_main_menu(walk));
    SHOWS_MENU(options, 49, 1);
    WALK(walk.move("Down"));
    SHOWS_MENU(options_moved, 49, 2);
    for (int k = 0; k < 3; ++k) WALK(walk.move("Down"));
    WALK(walk.open("menu::visual_options_loop"));
    // The page opens on its second item; the first set's names are the demo language's texts.
    SHOT_SHOWS(graphics, [](const ScreenGrab& g) {
        return menu_shown(g, 90, std::nullopt, {1, 19},
                          {{2, demo_message_shown(896)}, {3, demo_message_shown(897)}, {10, demo_message_shown(909)},
                           {15, demo_message_shown(910)}});
    });
    WALK(walk.back("menu::options_loop"));
    WALK(walk.move("Up"));
    WALK(walk.open("menu::audio_setup_loop"));
    SHOWS_MENU(sound, 30, 2);
    WALK(walk.back("menu::options_loop"));
    for (int k = 0; k < 3; ++k) WALK(walk.move("Up"));
    WALK(walk.open("menu::player_details_loop"));
    SHOWS_ITEMS(players, 51);
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// A single rally's way in: its page's eight buttons apart from one another, the car screen's
// items the carousel car's name and the player's gearing, and the stage screen's the stage set,
// the rally's title and the stage's line.
TEST(MenuLooksWalk, TheSingleRallysPagesShowTheirChoicesByName) {
    START_WALK(run);
    WALK(walk.open("menu::start_rally_loop"));
    WALK(walk.open("menu::simple_select_players_loop"));
    SHOT_SHOWS(single_rally, [](const ScreenGrab& g) {
        if (auto items = menu_shown(g, 4, 1); !items) return items;
        return buttons_apart(g, 4);
    });
    WALK(walk.press("Return", "menu::select_car_loop: takes keys"));
    // The player's car is car 0, named by text 546; the gearing's name is text 543 + gearing.
    const std::string car = demo_message_shown(546), gearing = demo_message_shown(543 + demo_gearing);
    SHOT_SHOWS(car_screen, [&](const ScreenGrab& g) { return menu_shown(g, 22, 1, {}, {{1, car}, {2, gearing}}); });
    WALK(walk.move("Down"));
    SHOT_SHOWS(car_screen_moved, [&](const ScreenGrab& g) { return menu_shown(g, 22, 2, {}, {{1, car}, {2, gearing}}); });
    WALK(walk.press("Return", "menu::select_stage_loop: takes keys"));
    // The first rally's title (text 1048) and its first stage's line (label 1154, stage 1 of 6,
    // the stage's name, text 1000).
    const std::string line = fmt::format("{} 1/6: {}", demo_message_shown(1154), demo_message_shown(1000));
    SHOT_SHOWS(stage_screen, [&](const ScreenGrab& g) {
        return menu_shown(g, 1, 1, {}, {{1, demo_message_shown(832)}, {2, demo_message_shown(1048)}, {3, line}});
    });
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// Player 1's controller page, which the details page opens once a pad is listed (its ninth item
// is passed over without one): its items beside the pad's panel.
TEST(MenuLooksWalk, APlayersControllerPageShowsItsItems) {
    WalkedGame run;
    PadWalk pad(run);
    if (!run.display.running()) GTEST_SKIP() << "no virtual X display: " << run.display.why();
    WALK(run.start());
    WALK(pad.controller_page_by_keys(*run.walk));
    SHOWS_ITEMS(controller, 12);
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// A single rally's first stage raced for ten seconds and left through the race's quit question:
// the rally's review column, its lit item moved down.
TEST(MenuLooksWalk, TheSingleRallysReviewShowsItsItems) {
    START_WALK(run);
    WALK(run.single_rally_raced_to_its_review());
    SHOWS_MENU(review, 78, 1);
    WALK(walk.move("Down"));
    SHOWS_MENU(review_moved, 78, 2);
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The rows of the picture in [y0, y1) that hold a pixel in [x0, x1) other than the fill colour.
std::set<std::uint32_t> rows_off_fill(const ScreenGrab& shot, std::uint32_t fill, std::uint32_t x0, std::uint32_t x1,
                                      std::uint32_t y0, std::uint32_t y1) {
    const PictureRect at = picture_of(shot);
    std::set<std::uint32_t> rows;
    for (std::uint32_t y = y0; y < y1; ++y)
        for (std::uint32_t x = x0; x < x1; ++x)
            if ((shot.at(at.x0 + x, at.y0 + y) & 0xFFFFFFu) != fill) rows.insert(y);
    return rows;
}

// The service area's four bottom boxes (28 pixels high from y 493 and 521, 334 wide from x 66 and
// 401): each box's caption (texts 1161 to 1164, centred on the box at x 233 or 568) stands on rows
// of its own above the item's name (ending at the box's right, x 392 or 727), as two texts side by
// side on one line read as one.
::testing::AssertionResult bottom_captions_above_names(const ScreenGrab& shot) {
    struct Box {
        std::uint32_t left, top;
        const char* item;
    };
    const PictureRect at = picture_of(shot);
    for (const Box& box : {Box{66, 493, "load set-up"}, Box{401, 493, "save set-up"}, Box{66, 521, "stage details"},
                           Box{401, 521, "back"}}) {
        const std::uint32_t fill = shot.at(at.x0 + box.left + 20, at.y0 + box.top + 14) & 0xFFFFFFu;
        const std::uint32_t centre = box.left + 167, name_end = box.left + 326;
        const std::set<std::uint32_t> caption = rows_off_fill(shot, fill, centre - 22, centre + 22, box.top + 1, box.top + 26);
        const std::set<std::uint32_t> name = rows_off_fill(shot, fill, name_end - 40, name_end, box.top + 1, box.top + 26);
        if (caption.empty() || name.empty())
            return ::testing::AssertionFailure() << box.item << ": " << caption.size() << " rows of its caption, " << name.size()
                                                 << " of its name";
        if (*caption.rbegin() >= *name.begin())
            return ::testing::AssertionFailure() << box.item << ": its caption's rows " << *caption.begin() << " to "
                                                 << *caption.rbegin() << " reach its name's, " << *name.begin() << " to " << *name.rbegin();
    }
    return ::testing::AssertionSuccess();
}

// The service area of a time trial, as it opens: its bottom boxes' captions over their names.
TEST(MenuLooksWalk, TheServiceAreasBottomBoxesShowTheirCaptionsAboveTheirNames) {
    START_WALK(run);
    WALK(run.to_service_area());
    SHOT_SHOWS(service, bottom_captions_above_names);
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// The options pages that draw values beside their names put each name on its value's line: the
// graphics page's first set on its values' lines (139 on, 27 apart; the window mode's at 382) with
// the display's value at its first, and the sound page's music-in-races switch on its value's
// line, 463.
TEST(MenuLooksWalk, TheOptionsPagesNamesStandOnTheirValuesLines) {
    START_WALK(run);
    WALK(options_from_main_menu(walk));
    for (int k = 0; k < 4; ++k) WALK(walk.move("Down"));
    WALK(walk.open("menu::visual_options_loop"));
    const auto name_on = [](std::uint32_t text, std::int32_t y) {
        return ExpectedText{demo_message_shown(text), 42, 430, y, TextAlign::right};
    };
    static constexpr std::uint32_t first_set_names[] = {896, 897, 899, 900, 901, 906, 907, 908, 909};
    const auto names_on_value_lines = [&](const ScreenGrab& g) {
        for (std::size_t k = 0; k < std::size(first_set_names); ++k) {
            const std::int32_t y = 139 + 27 * static_cast<std::int32_t>(k);
            if (auto shown = texts_shown(g, {name_on(first_set_names[k], y)}); !shown) return shown << " (row " << k << ")";
        }
        return texts_shown(g, {{demo_message_shown(911), 41, 465, 139}});
    };
    SHOT_SHOWS(graphics, names_on_value_lines);
    WALK(walk.back("menu::options_loop"));
    WALK(walk.move("Up"));
    WALK(walk.open("menu::audio_setup_loop"));
    const std::string music_in_races = english(*language::added_text_id("menus.music_in_races"));
    const auto switch_on_its_line = [&](const ScreenGrab& g) {
        if (auto name = texts_shown(g, {{music_in_races, 42, 430, 463, TextAlign::right}}); !name) return name;
        if (texts_shown(g, {{demo_message_shown(1389), 41, 490, 463}})) return ::testing::AssertionSuccess();
        return texts_shown(g, {{demo_message_shown(1390), 41, 490, 463}});
    };
    SHOT_SHOWS(sound, switch_on_its_line);
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

// Player 1's page: the sensitivity row shows its slider, the knob 2 pixels a step from x 442 on
// the row's line (374); Right and Left move it a step each, and leaving the page keeps the value
// in the options.
TEST(MenuLooksWalk, ThePlayerPagesSensitivitySliderMovesWithRightAndLeftAndIsKept) {
    START_WALK(run);
    const auto stored = [&] {
        try {
            return TomlFile(run.folder.path() / "var/zelk.toml").integer({"players", "player_1", "controller_sensitivity"});
        } catch (const std::exception&) {
            return std::int64_t{0};
        }
    };
    const std::int64_t before = stored();
    ASSERT_LE(before, 95) << "the folder's sensitivity leaves no room for the steps";
    WALK(options_from_main_menu(walk));
    WALK(walk.open("menu::player_details_loop"));
    WALK(walk.open("menu::player_pages::player1_details"));
    for (int k = 0; k < 6; ++k) WALK(walk.move("Down"));
    const auto knob_at = [](std::int64_t value) {
        return [value](const ScreenGrab& g) { return sprite_at(g, 6, static_cast<std::uint32_t>(442 + 2 * value), 374); };
    };
    SHOT_SHOWS(first, knob_at(before));
    for (const char* key : {"Right", "Right", "Right", "Right", "Right", "Left"}) WALK(walk.move(key));
    SHOT_SHOWS(moved, knob_at(before + 4));
    EXPECT_FALSE(knob_at(before)(*moved)) << "the knob left where it stood";
    WALK(walk.back("menu::player_details_loop"));
    EXPECT_EQ(stored(), before + 4);
    EXPECT_EQ(MenuWalk::refusal_in(run.log()), "");
}

}  // namespace menu_looks_walk_test
}  // namespace zelk::test
