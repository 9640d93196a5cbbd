// The highlight of a network screen's list moved by Up and Down, its blink, and the name a row
// shows.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "menu_state/stores.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::list_state {

inline constexpr std::uint8_t key_escape = 0x01, key_return = 0x1C, key_up = 0x66, key_down = 0x6B;
inline constexpr std::uint32_t rows_shown = 16;
inline constexpr std::string_view none_lit = "a list's highlighted item asked for while none is lit";
inline constexpr std::string_view name_without_end = "a network name without its end";

// Up or Down moves the highlight over `count` rows (Up on an empty list lights row 0); true when
// the key was taken. The caller restarts the blink.
bool step(ListState& list, std::uint8_t key, std::uint32_t count);

// A list opened afresh: row 0 lit at the top, the blink started at the tick.
void open_list(ListState& list, std::uint32_t tick);

// Lit for 8 ticks after each move, then unlit for 8.
inline bool blink_lit(const ListState& list) { return ((list.now_tick - list.blink_base) & 8u) == 0; }

// The bytes before the first NUL of a 64-byte name; a name without one is refused.
Result<std::string_view> network_name_text(const std::array<std::uint8_t, 64>& name);

}  // namespace zelk::menu::list_state
