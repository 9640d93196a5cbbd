// The network settings screen: the connection, the session name, the most players, the host
// address, the port and the host password, each a boxed label over its value, and the leave item.
// Return on a value edits it (the connection opens the connection list); numbers are read back
// within their bounds.
#pragma once

#include <array>
#include <cstdint>

#include "menu/net_screens/net_screen.hpp"

namespace zelk::menu::net_screens {

inline constexpr std::uint32_t settings_items = 7;

// The most players typed (2 at least, 8 at most, 4 with language code 2) and the port typed
// (65535 at most, a negative number 65535).
std::uint32_t most_players_from(std::uint32_t typed, std::uint8_t language_code);
std::uint32_t port_from(std::uint32_t typed);

// Runs until Escape, the leave item or the quit flag: success, or the error that stopped it.
Status settings_screen(NetScreen& screen);

}  // namespace zelk::menu::net_screens
