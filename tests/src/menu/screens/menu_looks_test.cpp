// The menus' looks as the owners are built with them: every item and every menu's title has a text
// a player reads, the items stand on the picture the way the menu's moves go, the dimmed and
// enabled typefaces, and the label area's title labels beside the words the stage choices write.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "zelk/test/menu_screen.hpp"

#include "menu_state/menu_action.hpp"
#include "menu_state/menu_catalogue.hpp"
#include "menu_state/menu_looks.hpp"
#include "menu_state/menu_owner.hpp"
#include "menu_state/menus_store.hpp"
#include "menu_state/static_menus.hpp"
#include "screens/menu_items/draw_menu_items.hpp"
#include "screens/steps/stage_steps.hpp"
#include "zelk/core/strings/added_texts.hpp"

namespace zelk::menu {
namespace {

std::string english_text(std::uint32_t id) {
    const strings::AddedTextsRef texts = language::english_texts();
    const auto found = texts->find(static_cast<std::uint16_t>(id));
    return found == texts->end() ? std::string() : found->second;
}

// The menus that show a list of their own (the others show the one they name).
std::vector<std::uint8_t> menus_with_lists() {
    std::vector<std::uint8_t> menus;
    for (const CatalogueMenu& entry : menu_catalogue())
        if (!entry.same_as) menus.push_back(entry.number);
    return menus;
}

// The graphics page (two sets of items) and the advanced page (two pages of rows, three items
// never shown) put the items they show on lines that others of their items stand on.
bool shows_sets(std::uint8_t menu) {
    return menu == 90 || menu == 98;
}

constexpr auto item_side = [](LinkSide side) { return static_cast<std::size_t>(side); };
bool goes_to_item(const ItemLink& link) {
    return link.kind == static_cast<std::uint32_t>(LinkKind::Item);
}

// The made texts of the menus' text buffers that the screens' own programs write (the second
// heading, the caption, the title): an item that shows one reads what its screen wrote there.
bool a_buffer_text(std::uint32_t id) { return id >= 0x1003 && id <= 0x1005; }

// The service area's screen draws a title of its own, the player's service, where the menu's
// would stand under its panel: the menu's title is blank.
constexpr std::uint16_t own_title_menu = 35;

TEST(MenuLooks, EveryItemAndEveryMenusTitleHasAText) {
    const auto owner = build_menu_owner();
    for (std::uint16_t m = 0; m < menu_count; ++m) {
        const auto items = menus_store::menu_items(owner->menus_store, m);
        for (std::size_t k = 0; k < items.size(); ++k) {
            const MenuItem item = *items[k].read();
            if (a_buffer_text(item.text)) continue;
            EXPECT_NE(english_text(item.text), "")
                << "menu " << m << " item " << k + 1 << ": text " << item.text;
        }
        const Result<std::vector<screens::MenuLabel>> labels =
            screens::read_label_list(owner->menus_store, static_menu(m).first_label);
        ASSERT_TRUE(labels) << "menu " << m << ": " << labels.error().text;
        ASSERT_EQ(labels->size(), 1u) << "menu " << m;
        const screens::MenuLabel& title = labels->front();
        EXPECT_EQ(english_text(title.text) == "", m == own_title_menu)
            << "menu " << m << "'s title label " << int{static_menu(m).first_label} << " reads \""
            << english_text(title.text) << "\"";
        EXPECT_LE(title.typeface, 62u) << "menu " << m;
        EXPECT_EQ(std::pair(title.x, title.y), std::pair(title_x, title_y)) << "menu " << m;
    }
}

TEST(MenuLooks, MenusSharingATitleLabelShareTheirTitle) {
    std::map<std::uint8_t, std::pair<std::uint16_t, std::uint32_t>> first_of_label;
    for (std::uint16_t m = 0; m < menu_count; ++m) {
        const auto [at, fresh] = first_of_label.try_emplace(static_menu(m).first_label, m,
                                                            menu_title_text(static_cast<std::uint8_t>(m)));
        if (!fresh) {
            EXPECT_EQ(menu_title_text(static_cast<std::uint8_t>(m)), at->second.second)
                << "menus " << at->second.first << " and " << m << " start at label " << int{at->first};
        }
    }
}

// The replay entries of the reviews name what they do: the first plays the last race's replay
// ("Watch replay"), the second opens the save slot screen on it ("Save replay").
TEST(MenuLooks, TheReviewsReplayItemsNameWhatTheyDo) {
    const auto owner = build_menu_owner();
    const std::map<std::uint8_t, std::string_view> named{
        {static_cast<std::uint8_t>(ActionId::ReplayItemA), "menus.watch_replay"},
        {static_cast<std::uint8_t>(ActionId::ReplayItemB), "menus.save_replay"}};
    int seen = 0;
    for (const CatalogueMenu& entry : menu_catalogue()) {
        const auto items = menus_store::menu_items(owner->menus_store, entry.number);
        for (const ItemDef& def : entry.items) {
            const auto wanted = named.find(def.action[0]);
            if (wanted == named.end() || def.value == 0 || def.value > items.size()) continue;
            ++seen;
            EXPECT_EQ(items[def.value - 1].read()->text, language::added_text_id(wanted->second).value_or(0))
                << "menu " << int{entry.number} << " item " << def.value << " should read " << wanted->second;
        }
    }
    EXPECT_GE(seen, 10) << "the reviews' replay items";
}

// The course and stage choices write a title into word 4 (the end word) of their menu's first
// label + 5: that label must be no menu's title, or that menu's label list would lose its end.
TEST(MenuLooks, TheLabelWordsTheStageChoicesWriteEndNoMenusTitle) {
    const auto owner = build_menu_owner();
    const MenuNumbers numbers = initial_menu_numbers();
    std::set<std::uint32_t> titles;
    for (std::uint16_t m = 0; m < menu_count; ++m) titles.insert(static_menu(m).first_label);
    for (const std::size_t field : {screens::stage_choice_field, screens::course_choice_field}) {
        const std::uint32_t written = static_menu(numbers[field]).first_label + 5u;
        EXPECT_FALSE(titles.contains(written)) << "field " << field << " writes into label " << written;
        ASSERT_TRUE(menus_store::write_label_word(owner->menus_store, written * label_size + 16, 705).ok());
        for (std::uint16_t m = 0; m < menu_count; ++m)
            EXPECT_TRUE(screens::read_label_list(owner->menus_store, static_menu(m).first_label))
                << "menu " << m;
    }
}

// Up/Down menus stand as columns: every Down move to an item goes to one lower down, but for the
// one move that comes round to the top. Left/Right menus stand as rows: a Right move goes to an
// item right of it on its line or to the next line, but for the one that comes round.
TEST(MenuLooks, ItemsStandTheWayTheMovesGo) {
    for (const std::uint8_t m : menus_with_lists()) {
        const std::span<const ItemDef> items = static_menu(m).items;
        // The service area and the slot pages pair their items across columns; the graphics and
        // advanced pages show one set of their items at a time on one set of lines.
        if (m == 35 || (m >= 83 && m <= 88) || shows_sets(m)) continue;
        for (const LinkSide side : {LinkSide::Down, LinkSide::Right}) {
            std::size_t linked = 0, round = 0;
            for (const ItemDef& item : items) {
                const ItemLink& link = item.links[item_side(side)];
                if (!goes_to_item(link) || link.target == item.value || link.target > items.size()) continue;
                ++linked;
                const ItemDef& to = items[link.target - 1];
                const bool on =
                    side == LinkSide::Down
                        ? to.text_y > item.text_y
                        : to.text_y > item.text_y || (to.text_y == item.text_y && to.text_x > item.text_x);
                if (!on) ++round;
            }
            if (linked > 1) {
                EXPECT_LE(round, 1u) << "menu " << int{m} << (side == LinkSide::Down ? " down" : " across");
            }
        }
    }
}

// The item standing next to `from` on the picture the way the arrow points: the nearest one in
// its column (names in a column share their x; a row's name overlapping it) above or below it, or on its line left or right of
// it; none when no item stands there.
const ItemDef* neighbour_on_screen(std::span<const ItemDef> items, const ItemDef& from, LinkSide side) {
    constexpr std::int32_t same_column = 130, same_line = 10;
    const ItemDef* nearest = nullptr;
    std::int32_t nearest_distance = 0;
    for (const ItemDef& other : items) {
        if (&other == &from) continue;
        const std::int32_t dx = other.text_x - from.text_x, dy = other.text_y - from.text_y;
        std::int32_t distance = 0;
        switch (side) {
        case LinkSide::Up: distance = std::abs(dx) <= same_column && dy < 0 ? -dy : 0; break;
        case LinkSide::Down: distance = std::abs(dx) <= same_column && dy > 0 ? dy : 0; break;
        case LinkSide::Left: distance = std::abs(dy) <= same_line && dx < 0 ? -dx : 0; break;
        case LinkSide::Right: distance = std::abs(dy) <= same_line && dx > 0 ? dx : 0; break;
        }
        if (distance > 0 && (!nearest || distance < nearest_distance)) nearest = &other, nearest_distance = distance;
    }
    return nearest;
}

// Every item's neighbour on the picture is where the arrow pointing at it goes: items that only
// Left/Right moves join stand on one line, those that only Up/Down moves join in one column, so
// that no item stands below another that Down cannot reach. (The service area's boxes and the
// graphics and advanced pages' sets of rows are laid by their screens' own drawing.)
TEST(MenuLooks, EveryItemsNeighbourOnThePictureIsWhereTheArrowPointingAtItGoes) {
    constexpr std::array<std::pair<LinkSide, const char*>, 4> sides{
        {{LinkSide::Up, "Up"}, {LinkSide::Down, "Down"}, {LinkSide::Left, "Left"}, {LinkSide::Right, "Right"}}};
    for (const std::uint8_t m : menus_with_lists()) {
        if (m == 35 || shows_sets(m)) continue;
        const std::span<const ItemDef> items = static_menu(m).items;
        for (const ItemDef& item : items)
            for (const auto& [side, name] : sides) {
                const ItemDef* next = neighbour_on_screen(items, item, side);
                if (!next) continue;
                const ItemLink& link = item.links[item_side(side)];
                EXPECT_TRUE(goes_to_item(link) && link.target == next->value)
                    << "menu " << int{m} << ": item " << next->value << " stands " << name << " of item " << item.value
                    << ", where " << name << " goes " << (goes_to_item(link) ? fmt::format("to item {}", link.target) : "to no item");
            }
    }
}

TEST(MenuLooks, ItemsStandApartOnThePictureInTheirTypefaces) {
    for (const std::uint8_t m : menus_with_lists()) {
        const std::span<const ItemDef> items = static_menu(m).items;
        std::set<std::pair<std::int32_t, std::int32_t>> places;
        for (const ItemDef& item : items) {
            const std::string where = fmt::format("menu {} item {}", m, item.value);
            EXPECT_GE(item.text_x, 40) << where;
            EXPECT_LE(item.text_x, 780) << where;
            EXPECT_GE(item.text_y, 60) << where;
            EXPECT_LE(item.text_y + 27, 600) << where;
            if (!shows_sets(m)) {
                EXPECT_TRUE(places.emplace(item.text_x, item.text_y).second) << where << " stands on another";
            }
            // A row's names (on buttons, or plain with the lit marker under them) are centred.
            const bool row = item.look == 4 || item.box_y > item.text_y;
            EXPECT_EQ(typeface_slot(item.typeface_choice), item.passed_over ? 51
                                                           : row            ? 40
                                                                            : 42)
                << where;
            if (item.look == 4) {
                EXPECT_EQ(item.decoration.kind, 1u) << where << ": a button needs its sprite list";
            }
            if (item.look == 1) {
                EXPECT_EQ(item.decoration.kind, 0u) << where << ": a lit item's marker";
            }
        }
    }
    EXPECT_EQ(typeface_slot(static_menu(6).items[1].typeface_choice), 51)
        << "the arcade's first level starts passed over";
}

// A column item's lit marker stands just right of its name, a plain row's under its middle; a slot
// page's mark (">", its slot's name drawn 4 pixels right of it by the screen) has its marker left
// of it instead, clear of the mark and of the name.
TEST(MenuLooks, ALitMarkerStandsClearOfTheNameItMarks) {
    const std::uint32_t slot_mark = *language::added_text_id("menus.slot");
    std::size_t slot_marks = 0;
    for (const std::uint8_t m : menus_with_lists()) {
        for (const ItemDef& item : static_menu(m).items) {
            if (item.look != 1) continue;
            const std::string where = fmt::format("menu {} item {}", m, item.value);
            if (item.text == slot_mark) {
                ++slot_marks;
                EXPECT_LE(item.box_x + 5, item.text_x - 14) << where << ": the marker left of the mark";
            } else if (item.box_y > item.text_y) {
                // A plain row's name is centred on its place: the marker stands under its middle,
                // below the name's capitals.
                EXPECT_LE(std::abs(item.box_x + 2 - item.text_x), 1) << where << ": the marker under the name";
                EXPECT_GE(item.box_y, item.text_y + 20) << where << ": the marker below the name's line";
            } else {
                EXPECT_GT(item.box_x, item.text_x) << where << ": the marker right of the name";
            }
        }
    }
    // The saved games' pages, the set-ups' and the replays'.
    EXPECT_EQ(slot_marks, 2u * 10 + 2u * 30 + 2u * 20);
}

}  // namespace
}  // namespace zelk::menu
