// The viewer screen's turns over a fake window: the escape count, the keys to the list, the
// render button and camera editing, the highlight kept on usable items, and the items' colours.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "menu/replay_viewer/viewer_bar.hpp"
#include "menu/replay_viewer/viewer_turns.hpp"

namespace zelk::menu::replay_viewer {
namespace {

using race::replay_v2::ReplayCell;

// A window whose keys come from a script, one a turn (0: none), with the items' state bytes it
// is given after every change.
struct FakeWindow {
    std::deque<std::uint8_t> keys;
    ItemMarks marks{};
    std::uint32_t draws = 0, renders = 0, marks_made = 0;
    bool quit = false;
    ScreenPort port() {
        ScreenPort p;
        p.quit = [this] { return quit; };
        p.draw = [this](ScreenState&) {
            ++draws;
            return ok();
        };
        p.take_key = [this]() -> std::uint8_t {
            if (keys.empty()) return 0;
            const std::uint8_t key = keys.front();
            keys.pop_front();
            return key;
        };
        p.escape_or_enter_held = [] { return false; };
        p.make_marks = [this](ItemMarks& m) {
            ++marks_made;
            m = marks;
            return ok();
        };
        p.render = [this] {
            ++renders;
            return ok();
        };
        return p;
    }
};

std::unique_ptr<ReplayCell> turns_cell(std::uint32_t length) {
    auto cell = std::make_unique<ReplayCell>();
    cell->tail_head[2] = length;
    cell->viewer.mark_out = length;
    return cell;
}

// The turns' result after the script, or nullopt when the viewer is still open after it.
std::optional<std::uint8_t> run_script(ReplayCell& cell, FakeWindow& window, ScreenState& state,
                                       const ViewerCalls& calls = {}) {
    const ScreenPort port = window.port();
    const std::size_t turns = window.keys.size() + 2;
    for (std::size_t i = 0; i < turns; ++i) {
        const Result<std::optional<std::uint8_t>> turn = viewer_turn(cell, port, calls, state);
        EXPECT_TRUE(turn.ok());
        if (!turn.ok() || *turn) return turn.ok() ? *turn : std::nullopt;
    }
    return std::nullopt;
}

TEST(ViewerTurns, TwoEscapesLeaveAndAnotherKeyBetweenThemDoesNot) {
    struct Case {
        const char* name;
        std::deque<std::uint8_t> keys;
        std::optional<std::uint8_t> result;
    };
    const Case cases[] = {
        {"two presses", {keys::escape, 0, keys::escape}, result_left},
        {"a key between", {keys::escape, 0, keys::m, keys::escape}, std::nullopt},
        {"one press", {keys::escape}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = turns_cell(100);
        FakeWindow window;
        window.keys = c.keys;
        ScreenState state;
        EXPECT_EQ(run_script(*cell, window, state), c.result);
    }
    auto cell = turns_cell(100);
    FakeWindow window;
    window.quit = true;
    ScreenState state;
    EXPECT_EQ(run_script(*cell, window, state), result_left);
    EXPECT_EQ(window.draws, 0u);
}

TEST(ViewerTurns, EnterCarriesOutTheItemAndEscapeUndoesCameraEditing) {
    auto cell = turns_cell(100);
    cell->current_block = 40;
    std::vector<std::uint32_t> played;
    ViewerCalls calls;
    calls.play_part = [&played](std::uint32_t s, std::uint32_t, std::uint32_t end) -> Result<bool> {
        played = {s, end};
        return false;
    };
    FakeWindow window;
    ScreenState state;
    window.keys = {keys::enter};
    run_script(*cell, window, state, calls);
    EXPECT_EQ(played, (std::vector<std::uint32_t>{40, 100}));
    EXPECT_EQ(window.marks_made, 1u);

    // Down to item 19 then left to 13 (edit camera 1), Enter starts editing; Esc undoes and ends it
    // without counting towards leaving.
    window.keys = {keys::down, keys::left, keys::left, keys::left, keys::left, keys::left, keys::left, keys::enter};
    run_script(*cell, window, state, calls);
    EXPECT_EQ(state.list.item, 13);
    EXPECT_EQ(cell->viewer.selected_button, 1u);
    EXPECT_EQ(item_colour(state, 13, true), colour_red);
    window.keys = {keys::escape, keys::escape};
    EXPECT_EQ(run_script(*cell, window, state, calls), std::nullopt);
    EXPECT_EQ(cell->viewer.selected_button, 0u);
}

TEST(ViewerTurns, TheRenderButton) {
    struct Case {
        const char* name;
        std::uint32_t length;
        std::uint8_t from;
        std::deque<std::uint8_t> keys;
        bool button;
        std::uint32_t renders;
        std::uint8_t item;
    };
    const Case cases[] = {
        {"right of item 26", 100, 26, {keys::right}, true, 0, 26},
        {"left of item 27", 100, 27, {keys::left}, true, 0, 27},
        {"a replay of no length", 0, 26, {keys::right}, false, 0, 27},
        {"down where nothing is below", 100, 21, {keys::down}, true, 0, 21},
        {"Enter renders and leaves it", 100, 26, {keys::right, keys::enter}, false, 1, 26},
        {"left to item 26", 100, 27, {keys::left, keys::left}, false, 0, 26},
        {"up leaves it", 100, 26, {keys::right, keys::up}, false, 0, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = turns_cell(c.length);
        FakeWindow window;
        window.keys = c.keys;
        ScreenState state;
        state.list.item = c.from;
        run_script(*cell, window, state);
        EXPECT_EQ(state.render_button, c.button);
        EXPECT_EQ(window.renders, c.renders);
        EXPECT_EQ(state.list.item, c.item);
    }
}

TEST(ViewerTurns, TheHighlightLeavesItemsThatCannotBeChosen) {
    auto cell = turns_cell(100);
    FakeWindow window;
    window.marks[8] = item_unavailable;
    window.marks[9] = item_unavailable;
    ScreenState state;
    state.list.item = 7;
    // Right from 7: 8 and 9 are dim after the move, so the highlight steps on to 10.
    window.keys = {keys::right};
    run_script(*cell, window, state);
    EXPECT_EQ(state.list.item, 10);
    // A key that is not an arrow on a dim item: back to play, or to undo when play is dim too.
    window.marks[10] = item_unavailable;
    window.keys = {keys::f1};
    run_script(*cell, window, state);
    EXPECT_EQ(state.list.item, play_item);
    window.marks[play_item] = item_unavailable;
    window.keys = {keys::f1};
    run_script(*cell, window, state);
    EXPECT_EQ(state.list.item, undo_item);
}

TEST(ViewerTurns, TheLitItemBlinksFromTheLastKey) {
    ScreenState state;
    state.last_key_time = 100;
    state.marks[3] = item_unavailable;
    for (std::uint32_t t = 0; t < 32; ++t) {
        state.now = 100 + t;
        const bool yellow = (t >= 8 && t < 16) || t >= 24;
        EXPECT_EQ(item_colour(state, play_item, false), yellow ? colour_yellow : colour_red) << t;
        EXPECT_EQ(render_button_colour(state, false), colour_white);
    }
    EXPECT_EQ(item_colour(state, 3, false), colour_grey);
    EXPECT_EQ(item_colour(state, 4, false), colour_white);
    state.render_button = true;
    state.now = 108;
    EXPECT_EQ(item_colour(state, play_item, false), colour_white);
    EXPECT_EQ(render_button_colour(state, false), colour_yellow);
}

}  // namespace
}  // namespace zelk::menu::replay_viewer
