// The viewer screen's turns: each takes the window's events, draws the frame and the panel,
// reads one key, keeps the escape count, turns the key into a command for the viewer's actions
// (the list, the render button and camera editing), and keeps the highlight on a usable item
// afterwards. What the screen draws and reads comes in through `ScreenPort`, so the turns run the
// same over the real window and in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "menu/replay_viewer/list_marks.hpp"
#include "menu/replay_viewer/viewer_edits.hpp"
#include "menu/replay_viewer/viewer_list.hpp"

namespace zelk::menu::replay_viewer {

inline constexpr std::uint8_t result_no_replay = 0, result_saved = 1, result_left = 2, result_played = 3;
inline constexpr std::uint8_t play_item = 6, undo_item = 19, render_left_item = 26, render_right_item = 27;
inline constexpr std::uint32_t repeat_ticks = 6;

struct ScreenState {
    ListState list{true, play_item};
    std::uint8_t previous = play_item;
    std::uint32_t now = 0, last_key_time = 0, repeat = 0;
    std::uint8_t last_key = 0;
    bool escape_state = false;
    std::uint32_t escape_count = 0;
    bool render_button = false;
    ItemMarks marks{};
    ViewerAsks asks;
};

struct ScreenPort {
    std::function<bool()> quit;                               // the window's events taken: the quit flag
    std::function<Status(ScreenState& state)> draw;           // the frame, the panel; shown
    std::function<std::uint8_t()> take_key;                   // the waiting key, taken and cleared; 0 none
    std::function<bool()> escape_or_enter_held;
    std::function<std::uint32_t()> ticks;                     // the input thread's tick count
    std::function<void()> idle;                               // a turn without a key waits 1 ms
    std::function<Status(ItemMarks& marks)> make_marks;       // the items' state bytes again
    std::function<Status()> render;                           // the render button's Enter
    std::function<Status()> screenshot;                       // keypad 0
    KeySettings settings;
};

// The highlighted item's colour, or the render button's (`render_button` true), for this turn.
std::uint32_t item_colour(const ScreenState& state, std::uint8_t item, bool editing);
std::uint32_t render_button_colour(const ScreenState& state, bool editing);

// One turn: Ok(nullopt) to go on, Ok(result) to leave.
Result<std::optional<std::uint8_t>> viewer_turn(race::replay_v2::ReplayCell& cell, const ScreenPort& port,
                                                const ViewerCalls& calls, ScreenState& state);
// Turns until the player leaves (2), the window's quit flag (2) or an error.
Result<std::uint8_t> run_turns(race::replay_v2::ReplayCell& cell, const ScreenPort& port, const ViewerCalls& calls,
                               ScreenState& state);

}  // namespace zelk::menu::replay_viewer
