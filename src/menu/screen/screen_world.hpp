// What the screen loop reaches outside the menu state: the window pump and the frame, the
// drawing of items and programs, the moves along links, the screenshot, the menu sounds, the game
// clock, the input record's keys, the action of a picked item, the lobby and the closing path.
// The program fills it with the real services (some still stand-ins, below); tests put their
// own in its place.
#pragma once

#include <cstdint>
#include <functional>

#include "menu/loops/loop_context.hpp"
#include "menu/loops/loop_descriptor.hpp"
#include "menu_state/process_values.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

struct ScreenState;

// Move directions: Up, Down, Right (the fourth link), Left (the third link).
enum class MoveDirection : std::uint8_t { Up = 0, Down = 1, Right = 2, Left = 3 };

struct ScreenWorld {
    // The frame drawer: takes the window events, draws the screen's programs and shows the frame.
    std::function<Status(ScreenState&, bool first)> draw_screen_frame;
    // The function-list interpreter, run with a key.
    std::function<Status(Owners&, ProgramKey)> run_fn_list;
    std::function<Status(Owners&, std::uint16_t menu)> draw_menu_items;
    std::function<Status(LoopContext&, std::uint16_t menu, MoveDirection)> move_along_link;
    std::function<Status(Owners&)> screen_screenshot;
    // The wash of the picture buffer onto the window; the screen lock and its release.
    std::function<Status(Owners&)> wash;
    std::function<bool(Owners&)> lock_screen;
    std::function<void(Owners&)> clear_screen_lock;
    std::function<void(Owners&, std::uint32_t kind)> play_menu_sound;
    std::function<std::uint32_t(Owners&)> game_clock;
    std::function<void()> show_queued_notices;
    // The input record: its last key and pending text character (each taken: it becomes 0), the
    // last key forgotten, whether it holds a keyboard layout, and a key's question answer
    // (1 yes, 0xFFFFFFFF no, 2 the third answer, 0 none).
    std::function<std::uint8_t(Owners&)> take_last_key;
    std::function<std::uint32_t(Owners&)> take_text_char;
    std::function<void(Owners&)> forget_last_key;
    std::function<bool(Owners&)> has_keyboard_layout;
    std::function<Result<std::int32_t>(Owners&, std::uint8_t key)> question_answer;
    // Whether a network game runs (the network record's byte).
    std::function<bool(Owners&)> network_game;
    // One loop step of a step list (and the screen's own forgetting of the last key).
    std::function<Result<bool>(const LoopStep&, LoopContext&)> run_loop_step;
    // The picked item's action (the packed word), its errors handled by the action wrapper.
    std::function<Status(LoopContext&, std::uint32_t action)> perform_item_action;
    std::function<Status(LoopContext&, std::uint8_t mode, const Invitation&)> lobby_loop;
    // The closing path: saves, stops the workers and ends the program; never returns.
    std::function<void(LoopContext&)> close_from_screen;
    // What the refusal waits of the actions use: the window pump, whether the input record holds
    // a pending key, and a sleep of some milliseconds on the monotonic clock.
    std::function<void(Owners&)> follow_window;
    std::function<bool(Owners&)> key_pending;
    std::function<void(std::uint32_t ms)> sleep_ms;
    // The save of the settings when a settings page is left.
    std::function<void(Owners&)> save_settings;
};

// The world the screen loops use.
ScreenWorld& screen_world();
// The program's own services.
ScreenWorld default_screen_world();

// The frame hook the screen loop calls every frame once it is set: Ok(true) sets the screen up
// again. Set at most once, before the front end starts.
using FrameHook = Result<bool> (*)(LoopContext&);
void set_frame_hook(FrameHook hook);
FrameHook frame_hook();

}  // namespace zelk::menu
