// The replay viewer's panel: the layout diagrams and camera badges of its items, the items' marks
// from the replay's state, the items' pictures, and the status strip drawn into its texture and
// put on the screen in pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "menu/replay_viewer/list_marks.hpp"
#include "race/viewer/layout_diagram.hpp"
#include "race/viewer/viewer_items.hpp"
#include "zelk/test/panic_text.hpp"
#include "zelk/test/reports.hpp"

namespace zelk::race::viewer {
namespace {

using replay_v2::ReplayCell;

// A replay cell of `chunks` blocks standing on block `at`, whose block's layout code is `code`.
std::unique_ptr<ReplayCell> panel_cell(std::uint32_t chunks, std::uint32_t at, std::uint8_t code) {
    auto cell = std::make_unique<ReplayCell>();
    cell->tail_head[2] = chunks;
    cell->current_block = at;
    // Each block has eight bytes in the camera table and its layout code is byte 5 of them, so
    // block 4's code lies at 8 * 4 + 5 = 37. Tests that change the code later work out the same
    // index by hand and must use the block they passed as `at`. A position at or past `index_room`
    // has no entry, so the code is dropped instead of being written outside the table.
    if (at < replay_v2::index_room) cell->cameras.table[8 * std::size_t{at} + 5] = code;
    cell->viewer.mark_out = chunks;
    cell->viewer.sound_state = 2;  // several cars
    return cell;
}

// Codes 30 and up name groups and pairs the tests choose: code -> layout kind.
LayoutKind test_layout_kind(std::uint8_t code) {
    // The values are, in order, the shape (0 a single view, 1 a pair, 2 a group), the first
    // player, the number of players in a group, whether a pair is stacked, and the group's
    // arrangement. Code 31 is four players from player 0 in arrangement 3. Code 32 joins four
    // players to arrangement 5, a combination the diagrams refuse.
    switch (code) {
        case 0: case 1: return {0, code};
        case 2: case 3: return {1, 0, 0, code == 3};
        case 30: return {2, 0, 3, false, 2};
        case 31: return {2, 0, 4, false, 3};
        case 32: return {2, 0, 4, false, 5};
        case 33: return {1, 2, 0, true};
        case 34: return {1, 2, 0, false};
        case 35: return {0, 3};
        default: return {};
    }
}

// The numbers keep the order of the labels, so a comparison with the result checks the order too.
std::vector<std::uint32_t> label_numbers(const ItemOverlay& overlay) {
    std::vector<std::uint32_t> numbers;
    for (const OverlayLabel& label : overlay.labels) numbers.push_back(label.number);
    return numbers;
}

// Labels count players from 1, so players 2 and 3 are expected as 3 and 4. Players 0 and 1 are
// already in the pictures and need nothing on top; a layout of other players borrows the same
// picture and adds one part and one label for each of them.
TEST(LayoutDiagram, EachLayoutCodeGivesItsPictureAndParts) {
    const OverlayPart single{0, 0, {32, 10, 4, 4}, {10, 11, 20, 24}};
    struct Case {
        std::uint8_t code;
        std::uint32_t picture;
        std::vector<std::uint32_t> numbers;
    };
    const Case cases[] = {
        {0, 0, {}},       // player 0 alone: the picture shows it
        {1, 1, {}},       // player 1 alone
        {2, 3, {}},       // players 0 and 1 side by side
        {3, 2, {}},       // players 0 and 1 one above the other
        {5, 0, {4}},      // no layout: the single view numbered code - 1
        {9, 0, {8}},      //
        {20, 20, {}},     // no layout past the pairs: the code is the picture
        {33, 2, {3, 4}},  // players 2 and 3 one above the other
        {34, 3, {3, 4}},  // and side by side
        {35, 0, {4}},     // player 3 alone
    };
    for (const Case& c : cases) {
        const Result<ItemOverlay> overlay = layout_diagram(test_layout_kind(c.code), c.code);
        ASSERT_TRUE(overlay.ok()) << int{c.code};
        EXPECT_EQ(overlay->picture, c.picture) << int{c.code};
        EXPECT_EQ(label_numbers(*overlay), c.numbers) << int{c.code};
        EXPECT_EQ(overlay->parts.size(), c.numbers.size()) << int{c.code};
    }
    EXPECT_EQ(layout_diagram({}, 5)->parts.front(), single);
    const ItemOverlay upper = *layout_diagram(test_layout_kind(33), 33);
    EXPECT_EQ(upper.parts[0].target, (Rect{15, 8, 16, 14}));
    EXPECT_EQ(upper.parts[1].target, (Rect{14, 25, 19, 13}));
    // The digits' scales are the f32 values of 12/13 and 20/13.
    EXPECT_EQ(upper.labels[0].scale, static_cast<float>(12.0 / 13.0));
    EXPECT_EQ(layout_diagram({}, 5)->labels[0].scale, static_cast<float>(20.0 / 13.0));
    EXPECT_EQ(layout_diagram({}, 5)->labels[0].x, 23.35f);

    // Without a layout, codes 5 and 9 still name a single view and 20 is its own picture, but
    // these codes between them need the pair that the layout would give, and its absence is an
    // error.
    for (const std::uint8_t code : {10, 14, 18})
        EXPECT_EQ(layout_diagram({}, code).error().text, layout_pair_missing) << int{code};
    // The number of players and the arrangement are judged together: arrangement 5 is refused for
    // four players here, yet the next test walks it for three. The last entry fails on its shape,
    // 3.
    for (const LayoutKind& kind : {LayoutKind{2, 0, 4, false, 5}, LayoutKind{2, 0, 3, false, 1},
                                   LayoutKind{2, 0, 2, false, 2}, LayoutKind{3, 0, 5, false, 2}})
        EXPECT_EQ(layout_diagram(kind, 40).error().text, group_split_missing) << kind.group << " " << int{kind.arrangement};
}

// The arguments are the first player, the number of players and the arrangement. Arrangement 2 is
// two by two cells, so three players give one background and four strips but three labels; parts
// and labels do not match by index as they do for single views and pairs.
TEST(LayoutDiagram, AGroupIsBoxedDividedAndNumberedByItsCells) {
    const ItemOverlay three = group_diagram(0, 3, 2);
    ASSERT_EQ(three.parts.size(), 5u);
    EXPECT_EQ(three.parts[0], (OverlayPart{0, 0, {32, 10, 4, 4}, {10, 11, 20, 24}})) << "the background";
    // The bottom cells' boxes start at (1, 23) and (24, 23), the right ones' at (24, 7) and (24, 23),
    // the fourth cell divided though no player is in it.
    EXPECT_EQ(three.parts[1], (OverlayPart{1, 2, {10, 22, 4, 3}, {2, 22, 22, 3}}));
    EXPECT_EQ(three.parts[2], (OverlayPart{1, 2, {10, 22, 4, 3}, {25, 22, 21, 3}}));
    EXPECT_EQ(three.parts[3], (OverlayPart{1, 3, {24, 12, 1, 4}, {24, 7, 1, 17}}));
    EXPECT_EQ(three.parts[4], (OverlayPart{1, 3, {24, 12, 1, 4}, {24, 23, 1, 17}}));
    EXPECT_EQ(label_numbers(three), (std::vector<std::uint32_t>{1, 2, 3}));
    // The first cell is 22 x 15 pixels inside: digits of 12, centred at 2 + 11.
    EXPECT_EQ(three.labels[0], (OverlayLabel{1, 13.0f, 9.0f, 12.0f / 13.0f}));
    EXPECT_EQ(three.labels[2], (OverlayLabel{3, 13.0f, 25.0f, 12.0f / 13.0f}));
    EXPECT_EQ(three.picture, 0u);

    // The walk advances itself at each call and gives nothing after its last cell, so it can be
    // used once. A cell is its number, x, y, width and height on a grid of 12 by 12: four rows are
    // 12 / 4 = 3 high and start at 0, 3, 6 and 9.
    CellWalk walk{3, 4, 0};
    std::vector<DiagramCell> rows;
    while (const auto cell = next_diagram_cell(walk)) rows.push_back(*cell);
    EXPECT_EQ(rows, (std::vector<DiagramCell>{{0, 0, 0, 12, 3}, {1, 0, 3, 12, 3}, {2, 0, 6, 12, 3}, {3, 0, 9, 12, 3}}));
    // Three players in arrangement 5 take one cell across the whole upper half and two of 6 x 6
    // below it, which together fill the grid: 72 + 36 + 36 = 144.
    CellWalk split{5, 3, 0};
    EXPECT_EQ(*next_diagram_cell(split), (DiagramCell{0, 0, 0, 12, 6}));
    EXPECT_EQ(*next_diagram_cell(split), (DiagramCell{1, 0, 6, 6, 6}));
    EXPECT_EQ(*next_diagram_cell(split), (DiagramCell{2, 6, 6, 6, 6}));
    EXPECT_FALSE(next_diagram_cell(split));
    // Four rows 7 pixels high take digits of 6.
    EXPECT_EQ(group_diagram(4, 4, 3).labels.back(), (OverlayLabel{8, 24.0f, 32.0f, 6.0f / 13.0f}));
}

TEST(CameraBadges, AButtonShowingAnotherPlayerIsNumbered) {
    // A group of three: buttons 0, 1 and 2 show players 0, 1 and 2.
    const auto cell = panel_cell(10, 4, 30);
    for (const std::uint32_t item : {13u, 25u}) EXPECT_TRUE(item_overlay(*cell, item, test_layout_kind)->parts.empty());
    // Item 26 is button 2 and shows player 2, yet it is badged, with 2 + 1 = 3; button 1 showing
    // player 1 was not.
    const ItemOverlay badge = *item_overlay(*cell, 26, test_layout_kind);
    ASSERT_EQ(badge.parts.size(), 1u);
    EXPECT_EQ(badge.parts[0], (OverlayPart{0, 0, {40, 14, 3, 3}, {23, 8, 15, 17}}));
    EXPECT_EQ(badge.labels[0], (OverlayLabel{3, 31.7f, 9.0f, 1.125f}));
    EXPECT_TRUE(item_overlay(*cell, 27, test_layout_kind)->parts.empty()) << "button 3 is absent";
    // One view of player 3: both buttons show it, and button 1 carries the badge of the odd ones.
    cell->cameras.table[8 * 4 + 5] = 35;
    const ItemOverlay odd = *item_overlay(*cell, 25, test_layout_kind);
    EXPECT_EQ(odd.parts[0].target, (Rect{24, 9, 18, 16}));
    EXPECT_EQ(label_numbers(odd), (std::vector<std::uint32_t>{4}));
    EXPECT_TRUE(item_overlay(*cell, 3, test_layout_kind)->parts.empty()) << "an item without an overlay";
    // Item 3 has no overlay and gives an empty one, but item 15 needs the camera entry of the
    // current block. At block 5400 there is none to read, and that is an error, not an empty
    // overlay.
    EXPECT_EQ(item_overlay(*panel_cell(5400, 5400, 0), 15, test_layout_kind).error().text, camera_byte_text);
}

using menu::replay_viewer::ItemMarks;
using menu::replay_viewer::item_off;
using menu::replay_viewer::item_unavailable;

// The items whose marks have the bit.
std::vector<std::uint32_t> marked(const ItemMarks& marks, std::uint8_t bit) {
    std::vector<std::uint32_t> items;
    for (std::uint32_t n = 0; n < marks.size(); ++n)
        if (marks[n] & bit) items.push_back(n);
    return items;
}

ItemMarks marks_of(const ReplayCell& cell) {
    ItemMarks marks{};
    // Both mark bits are set beforehand, so a mark that is merely left alone, not lifted, shows up
    // in the tests as an item wrongly marked.
    marks.fill(0xC1);  // stale marks over kind 1
    const Status done = menu::replay_viewer::list_clear_marks(cell, marks, test_layout_kind);
    EXPECT_TRUE(done.ok()) << done.error().text;
    return marks;
}

bool has(const std::vector<std::uint32_t>& items, std::uint32_t item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

TEST(ViewerMarks, AnEmptyReplayHasNothingToWorkOn) {
    for (const std::uint8_t code : {2, 30, 31}) {
        const auto cell = panel_cell(0, 0, code);
        // A marked range, a filled clipboard and a changed replay would each enable items in a
        // replay with blocks. They are set here to show that having no blocks outweighs them for
        // items 0 to 17 and 21 to 25.
        cell->viewer.mark_in = 3;
        cell->viewer.mark_out = 9;
        cell->viewer.clip_length = 4;
        cell->viewer.replay_changed = 1;
        const std::vector<std::uint32_t> unavailable = marked(marks_of(*cell), item_unavailable);
        for (std::uint32_t item = 0; item <= 25; ++item)
            EXPECT_EQ(has(unavailable, item), item <= 17 || item >= 21) << int{code} << " " << item;
        // The layout code of block 0 still decides the number of buttons. A button the layout
        // lacks is marked off instead of unavailable, so with code 2 neither 26 nor 27 is expected
        // here, and with code 30 only 26 is.
        EXPECT_EQ(has(unavailable, 26), code != 2) << "three or more buttons";
        EXPECT_EQ(has(unavailable, 27), code == 31) << "four buttons";
    }
}

TEST(ViewerMarks, PositionMarksAndClipboardChooseTheItemsThatWork) {
    struct Case {
        const char* name;
        std::uint32_t chunks, at, in, out, clip;
        std::vector<std::uint32_t> unavailable, available;
    };
    // Item 2 works while the out mark lies past the position: 101 > 100 does, 100 and 0 do not.
    // Item 10 needs the in mark before the position, and item 17 a range that is not empty. Item
    // 18 needs a clipboard that is filled and fits in 5400 blocks: 5390 + 10 = 5400 fits, 5391 +
    // 10 = 5401 does not.
    const Case cases[] = {
        {"at the end, O <= 100", 100, 100, 0, 100, 1, {2, 13, 14, 15, 16, 23, 24, 25}, {10, 17, 18}},
        {"at the end, O past it", 100, 100, 0, 101, 1, {}, {2, 10}},
        {"at the end, I at it", 100, 100, 100, 100, 1, {2, 10, 17}, {}},
        {"nothing marked", 100, 50, 0, 0, 1, {17, 2}, {10}},
        {"a clipboard that fits", 5390, 7, 0, 5390, 10, {}, {18}},
        {"a clipboard one past", 5391, 7, 0, 5391, 10, {18}, {}},
        {"an empty clipboard", 10, 7, 0, 10, 0, {18}, {}},
    };
    for (const Case& c : cases) {
        const auto cell = panel_cell(c.chunks, c.at, 2);
        cell->viewer.mark_in = c.in;
        cell->viewer.mark_out = c.out;
        cell->viewer.clip_length = c.clip;
        cell->viewer.replay_changed = 1;
        const ItemMarks marks = marks_of(*cell);
        const std::vector<std::uint32_t> unavailable = marked(marks, item_unavailable);
        for (const std::uint32_t item : c.unavailable) EXPECT_TRUE(has(unavailable, item)) << c.name << " " << item;
        for (const std::uint32_t item : c.available) EXPECT_FALSE(has(unavailable, item)) << c.name << " " << item;
        EXPECT_EQ(marked(marks, item_off), (std::vector<std::uint32_t>{26, 27})) << c.name << ": two buttons";
        // The low six bits hold the item's kind, 1 from the fill value 0xC1, and must survive the
        // clearing and setting of the two bits above them.
        for (const std::uint8_t m : marks) EXPECT_EQ(m & 0x3F, 1) << c.name << ": the kind and other bits stay";
    }
}

TEST(ViewerMarks, TheLayoutAndTheReplayHideOrGreyTheirItems) {
    const auto cell = panel_cell(20, 5, 1);
    cell->viewer.viewing_last_race = 1;
    cell->viewer.sound_state = 1;
    cell->header.set_u32(replay_v2::header::cars, 1);
    ItemMarks marks = marks_of(*cell);
    EXPECT_EQ(marked(marks, item_unavailable), (std::vector<std::uint32_t>{13, 14, 15, 18, 19}));
    EXPECT_EQ(marked(marks, item_off), (std::vector<std::uint32_t>{20, 26, 27}));
    // The same cell is marked again after each change of block 5's code, at 8 * 5 + 5 = 45.
    // Buttons come back as the layout gains them, first 26 and then 27, while item 20 stays off
    // through all three layouts.
    cell->cameras.table[8 * 5 + 5] = 30;  // three buttons, within the replay
    marks = marks_of(*cell);
    EXPECT_EQ(marked(marks, item_off), (std::vector<std::uint32_t>{20, 27}));
    cell->cameras.table[8 * 5 + 5] = 31;  // four
    EXPECT_EQ(marked(marks_of(*cell), item_off), (std::vector<std::uint32_t>{20}));
    cell->cameras.table[8 * 5 + 5] = 6;  // a single view without a layout
    EXPECT_TRUE(has(marked(marks_of(*cell), item_unavailable), 24));
}

TEST(ViewerMarks, ABrokenListOrPositionIsRefused) {
    test::ReportCatcher reports;
    const auto cell = panel_cell(10, 3, 2);
    ItemMarks marks{};
    // Kind 2 is an item with choices, which this list must not contain. It is a panic, unlike the
    // unreadable camera byte below, which comes back as an error.
    marks[7] = 2;
    EXPECT_EQ(test::panic_text([&] { (void)menu::replay_viewer::list_clear_marks(*cell, marks, test_layout_kind); }),
              "menu::replay_viewer::list_clear_marks refused: an item with choices in a list that has none");
    const auto far = panel_cell(5400, 5400, 0);
    // The fill is the two mark bits over kind 0, so clearing them leaves zeros. The marks are
    // cleared before the camera byte is read, and the failed read does not bring the old ones
    // back.
    marks.fill(0xC0);
    EXPECT_EQ(menu::replay_viewer::list_clear_marks(*far, marks, test_layout_kind).error().text, camera_byte_text);
    EXPECT_EQ(marks, ItemMarks{}) << "the marks stay cleared";
}

TEST(ViewerItems, EachItemHasItsPictureOrTheOneItsCameraEntryChooses) {
    const auto cell = panel_cell(10, 2, 33);
    // A negative width takes the picture from right to left: item 12 starts at 48 and runs back to
    // 0, over the columns that item 0 shows the right way round.
    const std::pair<std::uint32_t, PictureEntry> fixed[] = {
        {0, {0, 0, 48, 48}},      {3, {145, 0, 47, 48}},   {9, {191, 0, -47, 48}}, {12, {48, 0, -48, 48}},
        {17, {96, 144, 48, 48}},  {21, {192, 48, 20, 48}}, {23, {96, 192, 48, 48}}, {26, {144, 48, 48, 48}},
        {27, {192, 192, 48, 48}},
    };
    for (const auto& [item, entry] : fixed) EXPECT_EQ(*viewer_item(*cell, item, test_layout_kind), entry) << item;
    // The pointer goes to the entry of block 2, the cell's current one, so every write through it
    // below changes what the next call reads.
    std::uint8_t* entry = &cell->cameras.table[8 * 2];
    entry[2] = 0;
    entry[3] = 8;
    entry[4] = 2;
    EXPECT_EQ(*viewer_item(*cell, 14, test_layout_kind), (PictureEntry{144, 192, 48, 48}));
    EXPECT_EQ(*viewer_item(*cell, 24, test_layout_kind), (PictureEntry{48, 144, 48, 48}));
    EXPECT_EQ(*viewer_item(*cell, 16, test_layout_kind), (PictureEntry{48, 144, 48, 48}));
    // Item 15 takes the diagram's picture among the last seven: players 2 and 3 one above the other.
    EXPECT_EQ(*viewer_item(*cell, 15, test_layout_kind), (PictureEntry{96, 96, 48, 48}));

    // Each item fails on its own byte of the entry: 9 in byte 2 stops item 14. In byte 4, the
    // value 2 still had a picture for item 16 and 3 is the first without one.
    entry[2] = 9;
    EXPECT_EQ(viewer_item(*cell, 14, test_layout_kind).error().text, camera_byte_past_pictures);
    entry[4] = 3;
    EXPECT_EQ(viewer_item(*cell, 16, test_layout_kind).error().text, camera_byte_past_pictures);
    entry[5] = 20;  // a code that is its own picture, past the seven
    EXPECT_EQ(viewer_item(*cell, 15, test_layout_kind).error().text, camera_byte_past_pictures);
    // The list ends at item 27, so 28 is the first number refused.
    EXPECT_EQ(viewer_item(*cell, 28, test_layout_kind).error().text, item_past_list);
    EXPECT_EQ(viewer_item(*panel_cell(5400, 5400, 0), 24, test_layout_kind).error().text, camera_byte_text);
}

TEST(ViewerItems, APlacementIsReadWholeOrRefused) {
    test::ReportCatcher reports;
    std::vector<std::uint8_t> source(40);
    // Every byte holds its own offset, so the values read tell where the placement was taken from.
    for (std::size_t n = 0; n < source.size(); ++n) source[n] = static_cast<std::uint8_t>(n);
    const auto read = read_placement(source, 24);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ((*read)[0], 24);
    EXPECT_EQ((*read)[15], 39);
    // A placement is 16 bytes: from 24 it ends exactly at 40, from 25 it would need a byte 40 that
    // is not there. At the largest offset, adding 16 would wrap round to 15 and look small enough,
    // so that case guards the way the bound is worked out.
    EXPECT_EQ(read_placement(source, 25).error().text, "past the end of a buffer");
    EXPECT_EQ(read_placement(source, ~0ull).error().text, "past the end of a buffer");
}

}  // namespace
}  // namespace zelk::race::viewer
