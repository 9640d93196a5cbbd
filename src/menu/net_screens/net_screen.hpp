// What a network screen works with: its port (window, frame, texts, keys), the net store, the
// menu store's list state, and the loaded language's code (2 bounds the most players to 4).
#pragma once

#include <cstdint>

#include "menu_state/stores.hpp"
#include "net/lobby/screen_port.hpp"
#include "zelk/base/memory/inline_section.hpp"

namespace zelk::menu::net_screens {

struct NetScreen {
    net::ScreenPort& port;
    net::NetStore& store;
    InlineSection<ListState>& list;
    std::uint8_t language_code = 0;
};

// A turn without a key waits this long.
inline constexpr std::uint32_t idle_sleep_ms = 1;

}  // namespace zelk::menu::net_screens
