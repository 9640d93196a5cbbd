// The replay viewer's list and actions: the items' actions and the keys, the highlight's moves,
// the cut, copy, paste and undo of the per-second tables, the position's steps, the viewer bytes
// carried forward, camera editing, and the time bar's and the tip's arithmetic.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "menu/replay_viewer/viewer_bar.hpp"
#include "menu/replay_viewer/viewer_edits.hpp"
#include "menu/replay_viewer/viewer_list.hpp"
#include "race/viewer/play_runs.hpp"
#include "zelk/test/panic_text.hpp"
#include "zelk/test/reports.hpp"

namespace zelk::menu::replay_viewer {
namespace {

using race::replay_v2::ReplayCell;

// Second s of a table: its eight bytes tell the table and the second apart.
std::uint8_t table_byte(std::uint8_t table, std::uint32_t second, std::size_t k) {
    // The sum is cut to a byte: table 1, second 10, byte 0 gives 97 + 70 + 0 + 1 = 168. Within one
    // table the groups of eight repeat after 256 seconds, which is more than the spans compared
    // here.
    return static_cast<std::uint8_t>(table * 97 + second * 7 + k + 1);
}

// A replay of `length` seconds over full 5,400 x 8 tables, marked over the whole of it.
std::unique_ptr<ReplayCell> edit_cell(std::uint32_t length) {
    // The length in seconds lives in tail_head[2], and second s takes the eight bytes from 8 * s
    // in both tables. Seconds past the length stay as the new cell has them, which zero_from
    // relies on being zero.
    auto cell = std::make_unique<ReplayCell>();
    cell->tail_head[2] = length;
    for (std::uint32_t s = 0; s < length; ++s) {
        for (std::size_t k = 0; k < 8; ++k) {
            cell->index[8 * s + k] = table_byte(0, s, k);
            cell->cameras.table[8 * s + k] = table_byte(1, s, k);
        }
    }
    cell->viewer.mark_out = length;
    return cell;
}

// Whether seconds [at, at + count) of both tables hold the synthetic seconds from `from`.
bool holds_seconds(const ReplayCell& cell, std::uint32_t at, std::uint32_t from, std::uint32_t count) {
    // The place and the origin are separate so that moved seconds can be followed: after seconds
    // 10 to 19 are cut, (10, 20, 80) asks whether place 10 now holds what was made for second 20,
    // and so on for 80 seconds.
    for (std::uint32_t i = 0; i < count; ++i) {
        for (std::size_t k = 0; k < 8; ++k) {
            if (cell.index[8 * (at + i) + k] != table_byte(0, from + i, k)) return false;
            if (cell.cameras.table[8 * (at + i) + k] != table_byte(1, from + i, k)) return false;
        }
    }
    return true;
}

// Looks through to the end of the tables, not just to the old length, so a shortened replay that
// leaves stale seconds behind is caught.
bool zero_from(const ReplayCell& cell, std::uint32_t at) {
    for (std::size_t i = 8 * std::size_t{at}; i < cell.index.size(); ++i) {
        if (cell.index[i] != 0 || cell.cameras.table[i] != 0) return false;
    }
    return true;
}

// Notes the seeks, plays and resets an action asks for. The reset works on the cell pointer, which
// run_action sets before it hands the calls over; the calls also point back here, so this object
// must outlive them.
struct Seeks {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> to;
    std::vector<std::array<std::uint32_t, 3>> plays;
    ReplayCell* cell = nullptr;
    std::uint32_t resets = 0;
    ViewerCalls calls() {
        ViewerCalls c;
        // An edit's reset is the viewer's own; the cell has no file, so nothing is read again.
        c.reset_after_edit = [this] {
            // The count is kept beside the real reset, whose own seek is noted as a second with
            // step 0.
            ++resets;
            return race::viewer::reset_after_edit(*cell, [this](std::uint32_t s) {
                to.emplace_back(s, 0);
                return ok();
            });
        };
        c.go_to = [this](std::uint32_t s, std::uint32_t step) {
            to.emplace_back(s, step);
            return ok();
        };
        c.play_part = [this](std::uint32_t s, std::uint32_t step, std::uint32_t end) -> Result<bool> {
            plays.push_back({s, step, end});
            // The count covers all plays noted by this object, not those of one action, so earlier
            // plays bring the stop nearer.
            return plays.size() >= 3;  // the player stops the third play
        };
        return c;
    }
};

// The asks are made afresh and dropped, so tests that need to see them call act directly.
Result<std::uint8_t> run_action(ReplayCell& cell, Seeks& seeks, const ViewerAction& action) {
    ViewerAsks asks;
    seeks.cell = &cell;
    return act(cell, seeks.calls(), asks, action);
}

TEST(ViewerEdits, CutOfTheMarkedPartAndItsUndo) {
    auto cell = edit_cell(100);
    // The marks take out seconds 10 to 19. Seconds 20 to 99 move down to 10 to 89, the ten places
    // from 90 are cleared, and the position 95 no longer exists, so it is brought back to 90.
    cell->viewer.mark_in = 10, cell->viewer.mark_out = 20, cell->current_block = 95;
    Seeks seeks;
    ASSERT_EQ(*run_action(*cell, seeks, {Act::Cut}), action_stay);
    EXPECT_EQ(cell->tail_head[2], 90u);
    EXPECT_EQ(cell->viewer.clip_length, 10u);
    EXPECT_TRUE(holds_seconds(*cell, 0, 0, 10));
    EXPECT_TRUE(holds_seconds(*cell, 10, 20, 80));
    EXPECT_TRUE(zero_from(*cell, 90));
    EXPECT_EQ(cell->viewer.mark_in, 0u);
    EXPECT_EQ(cell->viewer.mark_out, 90u);
    EXPECT_EQ(cell->current_block, 90u);  // held within the new length
    EXPECT_EQ(cell->frame_in_block, 0u);
    EXPECT_EQ(seeks.resets, 1u);
    EXPECT_EQ(cell->viewer.replay_changed, 1u);

    // Moves the mark off 0 so that the undo has something visible to put back; the cut had already
    // left it at 0.
    cell->viewer.mark_in = 3;
    ASSERT_TRUE(run_action(*cell, seeks, {Act::Undo}).ok());
    EXPECT_EQ(cell->tail_head[2], 100u);
    EXPECT_TRUE(holds_seconds(*cell, 0, 0, 100));
    EXPECT_TRUE(zero_from(*cell, 100));
    EXPECT_EQ(cell->viewer.mark_in, 0u);
    EXPECT_EQ(cell->viewer.mark_out, 100u);
    EXPECT_EQ(cell->viewer.undo_chunk_count, 0u);
    // One step only: a second undo changes nothing.
    cell->viewer.mark_in = 3;
    ASSERT_TRUE(run_action(*cell, seeks, {Act::Undo}).ok());
    EXPECT_EQ(cell->viewer.mark_in, 3u);
}

TEST(ViewerEdits, PasteOpensTheTablesAtTheSecond) {
    auto cell = edit_cell(100);
    cell->viewer.mark_in = 10, cell->viewer.mark_out = 20;
    Seeks seeks;
    ASSERT_TRUE(run_action(*cell, seeks, {Act::Cut}).ok());
    cell->current_block = 5;
    // The table now reads 0 to 9, then 20 to 99. Opening it at 5 puts the ten cut seconds at 5 to
    // 14, moves old seconds 5 to 9 up to 15 to 19, and leaves 20 to 99 back at their first places.
    ASSERT_TRUE(run_action(*cell, seeks, {Act::Paste}).ok());
    EXPECT_EQ(cell->tail_head[2], 100u);
    EXPECT_TRUE(holds_seconds(*cell, 0, 0, 5));
    EXPECT_TRUE(holds_seconds(*cell, 5, 10, 10));  // the cut part
    EXPECT_TRUE(holds_seconds(*cell, 15, 5, 5));
    EXPECT_TRUE(holds_seconds(*cell, 20, 20, 80));
    EXPECT_EQ(cell->viewer.mark_in, 0u);
    EXPECT_EQ(cell->viewer.mark_out, 100u);
    EXPECT_EQ(cell->current_block, 5u);
    // One reset for the cut and one for the paste.
    EXPECT_EQ(seeks.resets, 2u);
}

TEST(ViewerEdits, CopyKeepsTheTablesAndFillsTheCutPart) {
    auto cell = edit_cell(50);
    // The position 50 equals the length, one past the last second 49. A paste is allowed there and
    // appends, giving 50 + 10 = 60 seconds.
    cell->viewer.mark_in = 40, cell->viewer.mark_out = 50, cell->current_block = 50;
    Seeks seeks;
    ASSERT_TRUE(run_action(*cell, seeks, {Act::Copy}).ok());
    EXPECT_EQ(cell->viewer.clip_length, 10u);
    // A copy leaves the tables as they are, so it has nothing to keep for an undo.
    EXPECT_EQ(cell->viewer.undo_chunk_count, 0u);
    ASSERT_TRUE(run_action(*cell, seeks, {Act::Paste}).ok());  // at the end
    EXPECT_EQ(cell->tail_head[2], 60u);
    EXPECT_TRUE(holds_seconds(*cell, 50, 40, 10));
}

// Two outcomes are told apart: an action that quietly does nothing and succeeds, and one that is
// refused with an error. Both must leave the length, the index, the marks and the undo untouched.
TEST(ViewerEdits, EditsThatFindNothingToDoOrAreRefused) {
    struct Case {
        const char* name;
        std::uint32_t length, in, out, second, clip;
        Act code;
        const char* error;  // nullptr: nothing changes
    };
    // The numbers sit near the limits. 5395 + 10 seconds would pass the 5,400 the table holds, and
    // 5401 is one past it. A paste at 91 is one past the end of a 90 second replay, while a paste
    // exactly at the end is accepted elsewhere. Two marks at 40 enclose no seconds.
    const Case cases[] = {
        {"paste past the table's room", 5395, 0, 5395, 3, 10, Act::Paste, nullptr},
        {"paste with an empty cut part", 90, 0, 90, 3, 0, Act::Paste, nullptr},
        {"cut with the marks the wrong way round", 90, 40, 40, 3, 0, Act::Cut, nullptr},
        {"cut of a mark past the length", 90, 10, 95, 3, 0, Act::Cut, "a cut outside the replay's table"},
        {"copy of a mark past the table", 90, 10, 5401, 3, 0, Act::Copy, "marks outside the replay's table"},
        {"paste past the replay's end", 90, 0, 90, 91, 10, Act::Paste,
         "a paste past the replay's end: the original moves memory by a negative count"},
        {"mark 1 past mark 2", 90, 0, 40, 50, 0, Act::SetMark1, nullptr},
        {"mark 2 before mark 1", 90, 60, 90, 50, 0, Act::SetMark2, nullptr},
        {"undo with nothing kept", 90, 5, 40, 50, 0, Act::Undo, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = edit_cell(c.length);
        auto& v = cell->viewer;
        v.mark_in = c.in, v.mark_out = c.out, cell->current_block = c.second;
        v.clip_length = c.clip;
        // The cut part gets 8 bytes for each second it claims, so its length and its bytes agree
        // and a paste is turned down for the reason the case names.
        v.clip_index.assign(8 * c.clip, 0xAA), v.clip_cameras.assign(8 * c.clip, 0xAA);
        const std::vector<std::uint8_t> index = cell->index;
        Seeks seeks;
        const Result<std::uint8_t> done = run_action(*cell, seeks, {c.code});
        if (c.error != nullptr) {
            ASSERT_FALSE(done.ok());
            EXPECT_EQ(done.error().text, c.error);
        } else {
            EXPECT_TRUE(done.ok());
        }
        EXPECT_EQ(cell->tail_head[2], c.length);
        EXPECT_EQ(cell->index, index);
        EXPECT_EQ(v.mark_in, c.in);
        EXPECT_EQ(v.mark_out, c.out);
        EXPECT_EQ(v.undo_chunk_count, 0u);
    }
}

TEST(ViewerEdits, PositionMovesAndSteps) {
    struct Case {
        const char* name;
        std::uint32_t second, step;
        ViewerAction action;
        std::uint32_t to_second, to_step;
    };
    constexpr std::uint32_t length = 100;
    // A second has steps 0 to 99, so a step back from 3:0 lands on 2:99 and a step on from 99:99
    // lands on 100:0. The end itself is a valid position and stepping on from it changes nothing.
    // Moves stop at the ends instead of wrapping: 4 less 10 becomes 0, 95 plus 10 becomes 100, and
    // the step goes to 0.
    const Case cases[] = {
        {"back a step over a second", 3, 0, {Act::BackStep}, 2, 99},
        {"back a step at the start", 0, 0, {Act::BackStep}, 0, 0},
        {"back a step within a second", 3, 40, {Act::BackStep}, 3, 39},
        {"on a step into the last second", length - 1, 99, {Act::OnStep}, length, 0},
        {"on a step at the end", length, 7, {Act::OnStep}, length, 7},
        {"back 10 near the start", 4, 30, {Act::Move, 0, 4, 10}, 0, 0},
        {"on 10 near the end", 95, 30, {Act::Move, 0, 5, 10}, length, 0},
        {"to the first mark", 50, 30, {Act::Move, 0, 1}, 20, 0},
        {"to the second mark", 50, 30, {Act::Move, 0, 2}, 60, 0},
        {"to the end", 50, 30, {Act::Move, 0, 3}, length, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = edit_cell(length);
        cell->viewer.mark_in = 20, cell->viewer.mark_out = 60;
        cell->current_block = c.second, cell->frame_in_block = c.step;
        Seeks seeks;
        ASSERT_TRUE(run_action(*cell, seeks, c.action).ok());
        EXPECT_EQ(cell->current_block, c.to_second);
        EXPECT_EQ(cell->frame_in_block, c.to_step);
    }
}

TEST(ViewerEdits, PlaysGoFromWhereTheyShould) {
    auto cell = edit_cell(100);
    // The position lies inside the marks but differs from both, so each of the three plays has its
    // own start: the position with its step, the first mark, or the beginning.
    cell->viewer.mark_in = 20, cell->viewer.mark_out = 60, cell->current_block = 30, cell->frame_in_block = 5;
    Seeks seeks;
    ASSERT_TRUE(run_action(*cell, seeks, {Act::PlayToEnd}).ok());
    ASSERT_TRUE(run_action(*cell, seeks, {Act::PlayMarked}).ok());
    // The two plays above count too, so the loop's first pass is the third play and reports a
    // stop. Without that answer the loop would have no reason to end.
    ASSERT_TRUE(run_action(*cell, seeks, {Act::PlayLoop}).ok());  // until the player stops it (the third play)
    // Each triple is the starting second, the starting step and the second to stop at.
    const std::vector<std::array<std::uint32_t, 3>> plays{{30, 5, 100}, {20, 0, 60}, {0, 0, 100}};
    EXPECT_EQ(seeks.plays, plays);
}

TEST(ViewerEdits, ViewerBytesStepAndCarryForward) {
    auto cell = edit_cell(10);
    // Byte 4 of a second is the one the speed action steps. Seconds 0 to 6 hold 2 and 7 to 9 hold
    // 1; stepping at second 3 turns 2 into 0 and carries it on through second 6. It stops at 7,
    // where a different value was set, and seconds before 3 keep theirs.
    for (std::uint32_t s = 0; s < 10; ++s) cell->cameras.table[8 * s + 4] = s < 7 ? 2 : 1;
    cell->current_block = 3;
    Seeks seeks;
    ASSERT_TRUE(run_action(*cell, seeks, {Act::StepViewerByte, 0, kind_speed}).ok());
    for (std::uint32_t s = 0; s < 10; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(cell->cameras.table[8 * s + 4], s < 3 ? 2 : s < 7 ? 0 : 1);
    }
    // The undo covers all ten seconds of the replay, not just the four that changed.
    EXPECT_EQ(cell->viewer.undo_chunk_count, 10u);

    // Gives the switch a known start, so one press must turn it to 1.
    cell->cameras.table[8 * 3 + 3] = 0;
    ASSERT_TRUE(run_action(*cell, seeks, {Act::SwitchHud, 0, kind_hud_2}).ok());
    EXPECT_EQ(cell->cameras.table[8 * 3 + 3], 1);

    // A car change the replay does not allow changes nothing.
    const std::uint8_t shown = cell->cameras.table[8 * 3 + 5];
    ASSERT_TRUE(run_action(*cell, seeks, {Act::StepViewerByte, 0, kind_shown_car}).ok());
    EXPECT_EQ(cell->cameras.table[8 * 3 + 5], shown);
}

// Editing is entered from the list, steered with the arrow keys and left by escape, which must
// also take back what was changed in the meantime.
TEST(ViewerEdits, CameraEditingAndItsEscape) {
    auto cell = edit_cell(10);
    cell->current_block = 2;
    std::vector<std::int32_t> steps;
    ViewerCalls calls;
    calls.step_camera = [&steps](std::int32_t direction) {
        steps.push_back(direction);
        return ok();
    };
    ViewerAsks asks;
    ASSERT_TRUE(act(*cell, calls, asks, item_action(25)).ok());
    EXPECT_EQ(cell->viewer.selected_button, 2u);
    ASSERT_TRUE(act(*cell, calls, asks, *editing_key_action(keys::left)).ok());
    ASSERT_TRUE(act(*cell, calls, asks, *editing_key_action(keys::right)).ok());
    cell->cameras.table[8 * 2] = 0x55;
    ASSERT_TRUE(act(*cell, calls, asks, *editing_key_action(keys::escape)).ok());
    EXPECT_EQ(cell->viewer.selected_button, 0u);
    EXPECT_TRUE(holds_seconds(*cell, 2, 2, 1));  // undone
    // The direct key steps the camera once, adding the last -1, and leaves the editing mode
    // closed.
    ASSERT_TRUE(act(*cell, calls, asks, *direct_key_action(keys::j, {true, false})).ok());
    EXPECT_EQ(cell->viewer.selected_button, 0u);
    EXPECT_EQ(steps, (std::vector<std::int32_t>{-1, 1, -1}));
    EXPECT_FALSE(editing_key_action(keys::space));
}

TEST(ViewerEdits, SavingEmptiesTheUndoOnlyWhenWrittenAndAnotherReplayIsAskedFor) {
    auto cell = edit_cell(20);
    cell->current_block = 4;
    std::vector<bool> saves;
    // The save call reads this by reference, so changing it later changes how the next save
    // answers.
    bool written = false;
    std::uint32_t slot_screens = 0;
    ViewerCalls calls;
    calls.save = [&](bool own) -> Result<bool> {
        saves.push_back(own);
        return written;
    };
    calls.open_another = [&]() -> Result<bool> {
        ++slot_screens;
        return true;
    };
    ViewerAsks asks;
    ASSERT_TRUE(act(*cell, calls, asks, item_action(14)).ok());  // a change to undo
    ASSERT_TRUE(act(*cell, calls, asks, item_action(21)).ok());
    // The kept undo spans the replay's 20 seconds. Dropping it after a save that wrote nothing
    // would lose the way back although the change is still unsaved.
    EXPECT_EQ(cell->viewer.undo_chunk_count, 20u);  // not written: the undo stays
    written = true;
    ASSERT_TRUE(act(*cell, calls, asks, item_action(22)).ok());
    EXPECT_EQ(cell->viewer.undo_chunk_count, 0u);
    // Items 21 and 22 reach the same call and differ in the flag they pass.
    EXPECT_EQ(saves, (std::vector<bool>{true, false}));

    cell->viewer.viewing_last_race = 1;  // the replay held in memory: no other replay is opened
    ASSERT_TRUE(act(*cell, calls, asks, item_action(20)).ok());
    EXPECT_EQ(slot_screens, 0u);
    EXPECT_FALSE(asks.leave);
    cell->viewer.viewing_last_race = 0;
    ASSERT_TRUE(act(*cell, calls, asks, item_action(20)).ok());
    EXPECT_EQ(slot_screens, 1u);
    EXPECT_TRUE(asks.leave);
    // The asks are shared by the whole test and leave is already set by now, so just the picture
    // flag is looked at here.
    ASSERT_TRUE(act(*cell, calls, asks, item_action(23)).ok());
    EXPECT_TRUE(asks.picture);

    auto empty = edit_cell(0);  // nothing to save
    ASSERT_TRUE(act(*empty, calls, asks, item_action(21)).ok());
    // Still the two saves from before: with a length of 0 the save call is not reached.
    EXPECT_EQ(saves.size(), 2u);
}

TEST(ViewerList, HighlightMovesOverThePanel) {
    struct Case {
        std::uint8_t from, key;
        bool moved;
        std::uint8_t to;
    };
    // Down leads from 5 to 18 and on to 26, and up from 26 returns to 18. A direction with no
    // neighbour, or a key that is no direction, reports false and leaves the highlight in place,
    // which is not an error.
    const Case cases[] = {{5, keys::down, true, 18},  {18, keys::down, true, 26}, {26, keys::right, true, 27},
                          {27, keys::up, true, 20},   {12, keys::right, false, 12}, {0, keys::left, false, 0},
                          {13, keys::up, true, 0},    {19, keys::down, false, 19}, {26, keys::up, true, 18},
                          {4, keys::enter, false, 4}};
    for (const Case& c : cases) {
        // The key fits in the last three digits, so the item can be read off in front of them.
        SCOPED_TRACE(int(c.from) * 1000 + c.key);
        ListState list{true, c.from};
        const Result<bool> moved = list_step(list, c.key, &panel_neighbours());
        ASSERT_TRUE(moved.ok());
        EXPECT_EQ(*moved, c.moved);
        EXPECT_EQ(list.item, c.to);
    }
    // Without a neighbour table the list is a plain ring of 28 items: up from 0 gives 27 and down
    // from 27 gives 0.
    ListState round{true, 0};
    EXPECT_TRUE(*list_step(round, keys::up, nullptr));
    EXPECT_EQ(round.item, 27);
    EXPECT_TRUE(*list_step(round, keys::down, nullptr));
    EXPECT_EQ(round.item, 0);

    // The item number is valid but nothing is lit, so both the move and the dim question must
    // refuse instead of using it.
    ListState unlit{false, 3};
    EXPECT_EQ(list_step(unlit, keys::up, &panel_neighbours()).error().text, none_lit);
    ItemMarks marks{};
    EXPECT_EQ(lit_item_dim(unlit, marks).error().text, none_lit);
}

TEST(ViewerList, DimItems) {
    // Two things make an item dim in these cases. Top bits of 01 or 10 do, as in 0x40, 0x80 and
    // 0xBF, while 00 and 11 do not. Low bits of 5 do so whatever the top bits are, as in 0x05,
    // 0x15 and 0xC5.
    for (const auto& [state, dim] : std::vector<std::pair<std::uint8_t, bool>>{
             {0x00, false}, {0x3F, false}, {0x40, true}, {0x80, true}, {0xBF, true}, {0xC0, false}, {0x05, true},
             {0xC5, true}, {0x15, true}, {0x03, false}}) {
        EXPECT_EQ(item_dim(state), dim) << int(state);
    }
    ItemMarks marks{};
    // Item 18 lies directly under item 5, so dimming it answers the question for 5 and not for 6.
    // The lit item's own answer depends on its own mark, hence false for 6 and true for 18.
    marks[18] = 0x80;
    EXPECT_TRUE(item_below_dim(marks, 5));
    EXPECT_FALSE(item_below_dim(marks, 6));
    EXPECT_TRUE(item_below_dim(marks, 19));  // nothing under it
    EXPECT_FALSE(*lit_item_dim({true, 6}, marks));
    EXPECT_TRUE(*lit_item_dim({true, 18}, marks));
}

TEST(ViewerCommands, ItemsAndKeys) {
    EXPECT_EQ(item_action(3), (ViewerAction{Act::Move, 0, 4, 10}));
    EXPECT_EQ(item_action(21), (ViewerAction{Act::Save, 1, 0, 0}));
    EXPECT_EQ(item_action(27), (ViewerAction{Act::EditCamera, 0, 4, 0}));
    test::ReportCatcher catcher;
    // The last item is 27, so 28 is the first number refused. The refusal is a panic, not a
    // returned error, and its text is caught here.
    EXPECT_EQ(test::panic_text([] { (void)item_action(28); }),
              "viewer list refused: an item past the items of the viewer's list");

    struct Case {
        std::uint8_t key;
        KeySettings settings;
        std::optional<ViewerAction> action;
    };
    const KeySettings none{false, false}, direct{true, false}, capture{false, true};
    // F1 and F2 work with both settings off, the editing keys need the first and F5 to F8 the
    // second. Page down carries move 4, which goes back, and page up move 5, which goes on. F8
    // passes 0, leaving the period to the kept rate.
    const Case cases[] = {
        {keys::f1, none, ViewerAction{Act::PlayToEnd}},
        {keys::f2, none, ViewerAction{Act::PlayToEnd}},
        {keys::space, none, std::nullopt},
        {keys::space, direct, ViewerAction{Act::PlayToEnd}},
        {keys::page_down, direct, ViewerAction{Act::Move, 0, 4, 10}},
        {keys::page_up, direct, ViewerAction{Act::Move, 0, 5, 10}},
        {keys::del, direct, ViewerAction{Act::Cut}},
        {keys::insert, direct, ViewerAction{Act::Paste}},
        {keys::k, direct, ViewerAction{Act::StepCameraOnce, 0, 1}},
        {keys::l, direct, ViewerAction{Act::StepCameraOnce, 0, 2}},
        {keys::s, direct, ViewerAction{Act::Save, 0}},
        {keys::f5, direct, std::nullopt},
        {keys::f5, capture, ViewerAction{Act::Capture, 0, 160}},
        {keys::f6, capture, ViewerAction{Act::Capture, 0, 80}},
        {keys::f7, capture, ViewerAction{Act::Capture, 0, 40}},
        {keys::f8, capture, ViewerAction{Act::Capture, 0, 0}},
        {std::uint8_t{0x10}, direct, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        EXPECT_EQ(direct_key_action(c.key, c.settings), c.action);
    }
}

TEST(ViewerCommands, CaptureRateAndPeriod) {
    for (const auto& [rate, kept, moved] : std::vector<std::tuple<std::uint32_t, std::uint32_t, bool>>{
             {0, 1, true}, {1, 1, false}, {25, 25, false}, {100, 100, false}, {101, 100, true}}) {
        // The moved flag tells whether the rate had to be brought into 1 to 100, so 1 and 100
        // themselves report false.
        const CaptureRate r = kept_capture_rate(rate);
        EXPECT_EQ(r.rate, kept) << rate;
        EXPECT_EQ(r.moved, moved) << rate;
    }
    // A period given by the key wins over the rate. Otherwise it is 1000 / 25 = 40, and a rate of
    // 0 counts as 1, which avoids a division by zero.
    EXPECT_EQ(capture_period(80, 25), 80u);
    EXPECT_EQ(capture_period(0, 25), 40u);
    EXPECT_EQ(capture_period(0, 0), 1000u);
}

TEST(ViewerBar, OffsetsTipAndBlink) {
    // An offset is the whole pixels and the remainder of second x width / length. Mark 25 gives 25
    // x 600 / 100 = 150, and the position 10 with step 50 counts as 10.5 seconds, giving 63.
    // Below, 2 x 7 / 3 gives 4 with 2 left over.
    const BarPositions bar = *bar_positions(25, 50, 10, 50, 600, 100);
    EXPECT_EQ(bar.mark_1, (BarOffset{150, 0}));
    EXPECT_EQ(bar.mark_2, (BarOffset{300, 0}));
    EXPECT_EQ(bar.position, (BarOffset{63, 0}));
    EXPECT_EQ(bar_positions(1, 2, 0, 0, 7, 3)->mark_2, (BarOffset{4, 2}));
    // A length of 0 cannot be divided by, and the next line's quotient would not fit in 32 bits;
    // both come back as the same error.
    EXPECT_EQ(bar_positions(0, 0, 0, 0, 600, 0).error().text, mark_past_bar);
    EXPECT_EQ(bar_positions(0xFFFFFFFF, 0, 0, 0, 0xFFFFFFFF, 1).error().text, mark_past_bar);

    // The tip stays solid up to 1000 and then fades over 250: at 1125 half is left, 255 x 125 /
    // 250 = 127 after truncation, and at 1249 it is 1. From 1250 there is no value at all, which
    // differs from an alpha of 0.
    EXPECT_EQ(tip_alpha(0), 255);
    EXPECT_EQ(tip_alpha(999), 255);
    EXPECT_EQ(tip_alpha(1000), 255);
    EXPECT_EQ(tip_alpha(1125), 127);
    EXPECT_EQ(tip_alpha(1249), 1);
    EXPECT_EQ(tip_alpha(1250), std::nullopt);

    // The colour changes every 8 counts, starting with red, so 40 counts cover two full rounds and
    // the start of a third. With the second argument true it stays red throughout.
    for (std::uint32_t t = 0; t < 40; ++t) {
        const bool lit = (t >= 8 && t < 16) || (t >= 24 && t < 32);
        EXPECT_EQ(blink_colour(t, false), lit ? colour_yellow : colour_red) << t;
        EXPECT_EQ(blink_colour(t, true), colour_red) << t;
    }
}

}  // namespace
}  // namespace zelk::menu::replay_viewer
