// The 99 menus as the catalogue makes them: the moves between items, the actions of picks and
// links, and the lines that do not read.
#include <gtest/gtest.h>
#include <fmt/format.h>

#include <string>
#include <vector>

#include "menu_state/menu_action.hpp"
#include "menu_state/menu_catalogue.hpp"
#include "menu_state/static_menus.hpp"

namespace zelk::menu {
namespace {

// The bytes are packed into a word and decoded again, so the tests compare readable text. Bytes
// that name no action give the error text instead.
std::string catalogue_action_text(const ActionBytes& bytes) {
    const Result<MenuAction> action = decode_action(packed_action(bytes));
    return action ? debug_text(*action) : action.error().text;
}

// Items are numbered from 1, as in the catalogue, while the vector counts from 0. Item 0 would
// wrap round to an index far outside it, so callers must pass 1 or more.
const ItemLink& catalogue_link(std::uint16_t menu, std::uint32_t item, LinkSide side) {
    return static_menu(menu).items[item - 1].links[static_cast<std::size_t>(side)];
}

// The items a move reaches from `from`, move after move, until it comes back or stops.
std::vector<std::uint32_t> catalogue_walk(std::uint16_t menu, LinkSide side, std::uint32_t from) {
    std::vector<std::uint32_t> seen{from};
    // A full circle through n items lists n + 1 numbers, as the start appears twice: menu 5 has
    // five items and its walk to the right has six entries. The limit allows just that, and it
    // also stops a chain that circles without ever meeting its start, such as 1, 2, 3, 2.
    for (std::uint32_t at = from; seen.size() <= static_menu(menu).items.size();) {
        const ItemLink& link = catalogue_link(menu, at, side);
        // A link that is no move to an item ends the walk, so Up from item 3 of menu 5 gives {3}
        // alone.
        if (link.kind != static_cast<std::uint32_t>(LinkKind::Item)) break;
        at = link.target;
        seen.push_back(at);
        // The start is added before this check, so a closed walk ends with it. An item that leads
        // to itself gives {1, 1}, as in menu 23, which differs from the {1} of an item without a
        // move.
        if (at == from) break;
    }
    return seen;
}

TEST(MenuCatalogue, EveryMenuReadsWithTheItemCountOfItsRecords) {
    const std::vector<CatalogueMenu>& catalogue = menu_catalogue();
    ASSERT_EQ(catalogue.size(), menu_count);
    for (std::uint16_t m = 0; m < menu_count; ++m) {
        EXPECT_EQ(catalogue[m].number, m);
        // A menu's item count is the distance between its start and the next one's, so
        // menu_item_starts needs one entry more than there are menus for the last of them.
        EXPECT_EQ(static_menu(m).items.size(), std::size_t{menu_item_starts[m + 1u]} - menu_item_starts[m]) << m;
        EXPECT_EQ(static_menu(m).first_label, catalogue[m].first_label) << m;
    }
    EXPECT_EQ(catalogue[5].loops, "main_menu_loop");
    EXPECT_EQ(catalogue[8].loops, "no loop");
    EXPECT_EQ(static_menu(98).first_label, 100);
}

TEST(MenuCatalogue, MovesGoAsEachMenuSays) {
    using Walk = std::vector<std::uint32_t>;
    struct Case {
        std::uint16_t menu;
        LinkSide side;
        std::uint32_t from;
        Walk walk;
    };
    // The moves need not follow the item numbers: in menus 13, 15 and 17 the way down goes from 10
    // to 12, then 11, then back to 1, and menu 19 shows the same circle upwards.
    const Case cases[] = {
        {5, LinkSide::Right, 1, {1, 2, 3, 4, 5, 1}},
        {5, LinkSide::Left, 1, {1, 5, 4, 3, 2, 1}},
        {5, LinkSide::Up, 3, {3}},
        {5, LinkSide::Down, 3, {3}},
        {13, LinkSide::Down, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11, 1}},
        {15, LinkSide::Down, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11, 1}},
        {17, LinkSide::Down, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11, 1}},
        {19, LinkSide::Up, 1, {1, 11, 12, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {22, LinkSide::Up, 1, {1, 2, 1}},
        {23, LinkSide::Down, 1, {1, 1}},
        {83, LinkSide::Left, 3, {3, 8, 3}},
        {84, LinkSide::Right, 10, {10, 5, 10}},
        {6, LinkSide::Right, 1, {1, 2, 3, 4, 5, 6, 7, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(catalogue_walk(c.menu, c.side, c.from), c.walk)
            << "menu " << c.menu << " side " << static_cast<int>(c.side) << " from " << c.from;
}

TEST(MenuCatalogue, TheSavedGamePagesTurnOnItemElevenAndDoNothingOnItemTwelve) {
    for (const std::uint16_t menu : {83, 84}) {
        const char* use = menu == 83 ? "Loading" : "Saving";
        for (std::uint32_t k = 1; k <= 10; ++k) {
            // Items 1 to 10 form two groups of five, and a sideways move swaps between them: 3
            // goes to 8 and 8 back to 3. With only two groups, left and right reach the same item.
            const std::uint32_t other = k <= 5 ? k + 5 : k - 5;
            EXPECT_EQ(catalogue_link(menu, k, LinkSide::Left).target, other) << menu << " item " << k;
            EXPECT_EQ(catalogue_link(menu, k, LinkSide::Right).target, other) << menu << " item " << k;
        }
        // Index 10 is item 11. Both its sideways links run an action where the items above have
        // moves. The doubled braces in the expected texts are fmt's way to write a single one.
        const ItemDef& turn = static_menu(menu).items[10];
        EXPECT_EQ(turn.links[2].kind, static_cast<std::uint32_t>(LinkKind::Action));
        EXPECT_EQ(catalogue_action_text(turn.link_actions[2]), fmt::format("SavegamePage {{ up: false, using: {} }}", use));
        EXPECT_EQ(catalogue_action_text(turn.link_actions[3]), fmt::format("SavegamePage {{ up: true, using: {} }}", use));
        EXPECT_EQ(turn.pick_kind, 2u);
        for (const std::size_t side : {2, 3})
            EXPECT_EQ(static_menu(menu).items[11].links[side].kind, static_cast<std::uint32_t>(LinkKind::Nothing));
    }
}

TEST(MenuCatalogue, PicksAndLinksRunTheirActions) {
    struct Case {
        std::uint16_t menu;
        std::uint32_t item;
        int side;  // -1: the pick
        const char* action;
    };
    // An action's field often counts from a different start than its item: in menu 13 item 2 is
    // LearnRow(0) and item 9 LearnRow(7), while in menu 26 item 10 is ChooseKey(9). Moving an item
    // means changing both.
    const Case cases[] = {
        {3, 1, -1, "StartEvent(TimeTrial, One)"},
        {3, 5, -1, "StartEvent(TimeTrial, Four)"},
        {4, 7, -1, "StartEvent(SingleRally, SplitFour)"},
        {10, 3, -1, "StartEvent(Championship, Two)"},
        {11, 6, -1, "GoBack"},
        {13, 2, -1, "LearnRow(0)"},
        {13, 9, -1, "LearnRow(7)"},
        {26, 10, -1, "ChooseKey(9)"},
        {26, 12, -1, "ChooseKey(11)"},
        {6, 2, -1, "ArcadeLevel(1)"},
        {6, 6, -1, "ArcadeLevel(5)"},
        {70, 7, -1, "PlayerCarSpecs(3)"},
        {96, 7, -1, "AxisOpen(5)"},
        {96, 8, -1, "AxisStep { up: true }"},
        {0, 2, 2, "Toggle(ProgressBar)"},
        {0, 2, 3, "Toggle(ProgressBar)"},
        {0, 1, 2, "Nothing"},
        {52, 3, 2, "StepSetting { setting: View, up: false }"},
        {30, 10, 3, "Volume { which: Film, up: true }"},
        {40, 4, 2, "StageCounter { which: Group, up: false }"},
        {90, 2, 3, "OptionSwitch(ScreenModeCard)"},
        {48, 2, 0, "PreviousColourA"},
        {98, 13, 3, "AdvancedStep { row: 11, up: true }"},
        {87, 21, 2, "ReplayRange { up: false, using: Saving }"},
    };
    for (const Case& c : cases) {
        const ItemDef& item = static_menu(c.menu).items[c.item - 1];
        // A side of -1 selects the pick's bytes and never reaches the cast, where it would become
        // a huge index.
        const ActionBytes bytes = c.side < 0 ? item.action : item.link_actions[static_cast<std::size_t>(c.side)];
        EXPECT_EQ(catalogue_action_text(bytes), c.action) << "menu " << c.menu << " item " << c.item;
        // The bytes alone do not show that a link runs them, so its kind is checked too. Item 1 of
        // menu 0 has a left link of kind Action whose action is Nothing, which is not the same as
        // a link of kind Nothing.
        if (c.side >= 0) {
            EXPECT_EQ(item.links[static_cast<std::size_t>(c.side)].kind, static_cast<std::uint32_t>(LinkKind::Action));
        }
    }
    // The flag does not alter the links: the walk to the right through menu 6 still lists item 2.
    EXPECT_EQ(static_menu(6).items[1].passed_over, 1);
    EXPECT_EQ(static_menu(20).items[2].passed_over, 1);
    EXPECT_EQ(static_menu(13).items[9].pick_kind, 2u);
    EXPECT_EQ(static_menu(13).items[0].pick_kind, 1u);
}

TEST(MenuCatalogue, MenusWithTheItemsOfAnotherShowItsDefinitionsUnderTheirOwnLabel) {
    const std::vector<CatalogueMenu>& catalogue = menu_catalogue();
    struct Case {
        std::uint16_t menu, as;
        std::uint8_t label;
    };
    // Menu 15, for example, has the items of menu 13 but starts its labels at 94.
    for (const Case c : {Case{15, 13, 94}, Case{2, 1, 56}, Case{60, 58, 45}, Case{81, 80, 3}, Case{93, 25, 22}}) {
        EXPECT_EQ(catalogue[c.menu].same_as, c.as);
        EXPECT_EQ(static_menu(c.menu).first_label, c.label);
        // The sizes must agree before the loop, which uses one menu's count to index the other.
        ASSERT_EQ(static_menu(c.menu).items.size(), static_menu(c.as).items.size());
        for (std::size_t k = 0; k < static_menu(c.as).items.size(); ++k) {
            EXPECT_EQ(static_menu(c.menu).items[k].action, static_menu(c.as).items[k].action);
            EXPECT_EQ(static_menu(c.menu).items[k].links[1].target, static_menu(c.as).items[k].links[1].target);
        }
    }
}

// On the advanced page's second page item k shows row 6 + k - 2: only the row that deletes all
// saved data (row 13) asks to delete it.
TEST(MenuCatalogue, ReturnOnTheAdvancedSecondPageDeletesOnlyOnItsOwnRow) {
    // Items 2 to 13 show rows 6 to 17, so row 13 is item 9: 6 + 9 - 2.
    for (std::uint32_t k = 2; k <= 13; ++k) {
        const std::uint32_t row = 6 + k - 2;
        EXPECT_EQ(catalogue_action_text(static_menu(98).items[k - 1].action), row == 13 ? "DeleteSavedData" : "Nothing")
            << "item " << k << " (row " << row << ")";
    }
    // Index 13 is item 14, the one just after the rows.
    EXPECT_EQ(catalogue_action_text(static_menu(98).items[13].action), "ApplyAdvanced");
}

TEST(MenuCatalogue, LinesThatDoNotReadAreRefused) {
    struct Case {
        const char* line;
        const char* text;
    };
    // Each line is refused for a different reason. The second target list has one entry for two
    // items, "0..1" gives two values for three items, a menu cannot take its items from itself,
    // and a menu's number must equal the position of its line.
    const Case cases[] = {
        {"Menu 0 (a_loop; 2 items; first label 1; moves: Up next): 1: GoBack", "menu 0: item 2 is not given"},
        {"Menu 0 (a_loop; 1 item; first label 1): 1: GoAway", "menu 0: no action named \"GoAway\""},
        {"Menu 0 (a_loop; 2 items; first label 1; moves: Up targets 2): 1-2: GoBack", "1 targets for 2 items"},
        {"Menu 0 (a_loop; 1 item; first label 1): 1: Nothing; Left GoBack", "item 1's Left link runs no action"},
        {"Menu 0 (a_loop; 3 items; first label 1): 1-3: LearnRow (0..1)", "\"0..1\" do not go with the items"},
        {"Menu 0 (a_loop; 1 item; first label 1): 1: Toggle (Colour)", "the field value \"Colour\""},
        {"Menu 0 (a_loop; 1 item; first label 1): 1: Toggle", "needs 1 fields"},
        {"Menu 0 (a_loop; first label 1): items and moves as menu 0", "items as a menu not read before it"},
        {"Menu 1 (a_loop; 1 item; first label 1): 1: GoBack", "menu catalogue: menu 1 stands at line 0"},
    };
    for (const Case& c : cases) {
        const std::string_view line = c.line;
        // The span covers a single line, so the reader sees a catalogue of one menu that has to be
        // number 0.
        const Result<std::vector<CatalogueMenu>> read = read_menu_catalogue(std::span(&line, 1));
        ASSERT_FALSE(read.ok()) << c.line;
        // Only a part of the message is looked for, so the wording around it may change without
        // breaking the test.
        EXPECT_NE(read.error().text.find(c.text), std::string::npos) << read.error().text;
    }
}

}  // namespace
}  // namespace zelk::menu
