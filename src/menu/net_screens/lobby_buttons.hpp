// The lobby's eight buttons in two rows under the chat: ready, car, course and chat below;
// settings, save replay, computer cars and start mode above. Which are offered, how they are
// drawn right to left, how the arrow keys move the highlight among them and what a key asks of
// the lobby.
#pragma once

#include <array>
#include <cstdint>

#include "menu/net_screens/net_screen.hpp"

namespace zelk::menu::net_screens {

namespace lobby_key {
inline constexpr std::uint8_t escape = 0x01, tab = 0x0F, enter = 0x1C, up = 0x66, left = 0x68, right = 0x69,
                              down = 0x6B;
}

inline constexpr strings::TextId not_ready_text = 0x20DA, ready_text = 349, car_text = 347, course_text = 348,
                                 chat_text = 350, settings_text = 0x20D8, save_replay_text = 0x20F8,
                                 bots_text = 0x2078, start_grid_text = 0x20F6, start_arcade_text = 0x20F7;
inline constexpr std::int32_t lower_row_y = 547, upper_row_y = 498, rows_right_edge = 784;
// The line that names the buttons' keys, in the band over the table, left of the title (the
// project's own text and place: the lobby's look leaves them open), in the chat's typeface.
inline constexpr strings::TextId keys_line_text = 0x20DB;
inline constexpr std::int32_t keys_line_x = 10, keys_line_y = 72;
inline constexpr std::uint32_t keys_line_slot = 15;
inline constexpr std::uint32_t chat_button = 3, car_button = 1;
inline constexpr std::string_view highlight_off_text = "a list's highlighted item asked for while none is lit";

// What the buttons read of this machine's state.
struct ButtonView {
    std::uint8_t own_flags = 0;
    bool became_host = false;
    bool replay_available = false;
    bool result_posted = false;
    std::uint32_t computer_cars = 0;  // the host's wish, 0 to 7
    std::uint32_t start_mode = 0;     // 0 grid, 1 arcade
};

struct ButtonFace {
    strings::TextId text = 0;
    bool offered = false;
};
// The eight buttons' texts and whether each is offered.
std::array<ButtonFace, 8> button_faces(const ButtonView& view);

// The nearest offered button of the upper row to the left (further left on screen: a higher
// number) or to the right, else the index given back.
std::uint32_t step_upper_row(std::uint32_t index, bool left, bool replay, bool host);

// What a key asks of the lobby, with the highlighted index it leaves.
enum class KeyAsk : std::uint8_t { Moved, Unmoved, Tab, Leave, Press, Common };
struct KeyOutcome {
    KeyAsk ask = KeyAsk::Common;
    std::uint32_t index = 0;
};
KeyOutcome button_key(const ButtonView& view, std::uint32_t index, std::uint8_t key);

// The next computer-car count in byte 5 of a record (0..7, then 0), and the start mode turned.
std::uint8_t next_computer_cars_byte(std::uint8_t byte5);
inline std::uint8_t toggled_start_mode_byte(std::uint8_t byte5) { return byte5 ^ 0x10; }
// The ready button's new flags: not ready turns ready (in-a-race and back cleared).
std::uint8_t toggled_ready_flags(std::uint8_t flags);

std::uint8_t own_flags(net::NetStore& store);
void set_own_flags(net::NetStore& store, std::uint8_t flags);
ButtonView button_view(net::NetStore& store);

// The keys' line, then both rows, the lower one first, each from the right edge leftwards.
Status draw_lobby_buttons(NetScreen& screen);

}  // namespace zelk::menu::net_screens
