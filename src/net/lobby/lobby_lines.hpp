// Two drawing helpers of the lobby: a line of its text column (with the edit mark, and the
// window's text-input place, while the chat entry is being typed), and a lobby item shown dimmed
// when this machine's player state does not let it be used.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "net/lobby/screen_port.hpp"

namespace zelk::net {

inline constexpr std::uint32_t chat_item_row = 3;

// Prints the line with slot 15 at (10, y); gives the next line's y.
Result<std::int32_t> draw_lobby_line(ScreenPort& port, NetStore& store, std::string_view text, std::int32_t y);

// Whether the item is dimmed by the own player's flags and the result-posted byte.
bool lobby_item_dimmed(std::uint8_t own_flags, bool result_posted, std::uint32_t item);

// The lobby's label-box drawer (right-aligned, over text edit B): the label's width.
using LobbyLabelDrawer =
    std::function<Result<std::int32_t>(strings::TextId label, bool marked, std::int32_t x, std::int32_t y, std::uint32_t item)>;

// Draws the item from its right edge x; gives the right edge left for the next item.
Result<std::int32_t> draw_lobby_item(NetStore& store, const LobbyLabelDrawer& draw_label, strings::TextId label,
                                     std::uint32_t item, std::int32_t x, std::int32_t y);

}  // namespace zelk::net
