// The race loop's keyboard step: the input store's key tables are merged from its raw key states
// once a turn (either control or shift key reads as both, the extra buttons as keys 115 and 116), keys
// held long repeat, Ctrl+F12 toggles the race freeze, and keypad 0 writes a screenshot every turn
// it is held while screenshots are switched on.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "input/key_tables.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk {
struct Session;
}

namespace zelk::gfx {

inline constexpr std::uint8_t key_left_control = 29;
inline constexpr std::uint8_t key_right_control = 97;
inline constexpr std::uint8_t key_left_shift = 42;
inline constexpr std::uint8_t key_right_shift = 54;
inline constexpr std::uint8_t key_keypad_0 = 82;
inline constexpr std::uint8_t key_f11 = 87;
inline constexpr std::uint8_t key_f12 = 88;
inline constexpr std::uint8_t key_extra_1 = 115;  // bit 0 of the extra-buttons word
inline constexpr std::uint8_t key_extra_2 = 116;  // bit 1
inline constexpr std::uint8_t repeat_turns = 64;

// The process-wide race-frozen flag (0 or 1); only Ctrl+F12 changes it.
std::atomic<std::uint8_t>& race_frozen();

// One turn of the key tables (steps 1 to 6 of the keyboard step): the merge, the pressed and
// repeat tables, and Ctrl hiding F11 and F12 from the game while it toggles the freeze on F12.
using RawKeys = std::array<std::atomic<std::uint8_t>, 256>;
// `taps` (the keys that went down since the last turn, taken and cleared) read as down and pressed
// this turn.
void update_key_tables(RawKeys& raw, input::KeyTables& tables, RawKeys* taps = nullptr);

// The whole step once a turn: the input store's key tables (none without a store), the
// screenshot while keypad 0 is held and the owner's screenshot switch is on, and the freeze pair
// (0, the race-frozen flag) stored in the race settings of `race`. A screenshot that fails is
// logged and the game goes on. Gives the race-frozen flag.
std::uint8_t take_screenshot(shell::LoopHandles& handles, Session& race);

}  // namespace zelk::gfx
