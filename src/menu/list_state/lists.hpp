// The network screens' lists: up to 16 rows under a caption, the lit row blinking, moved with Up
// and Down and chosen with Return (Escape: none). The connection kinds are one of them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "menu/net_screens/net_screen.hpp"

namespace zelk::menu::list_state {

using net_screens::NetScreen;

// One frame of a list: the caption and the rows from the first shown, each row's text by index.
Status draw_list_frame(NetScreen& screen, strings::TextId caption, std::uint32_t count,
                       const std::function<Result<std::string>(std::uint32_t)>& row_text);

// The index of the connection kind chosen, or none (Escape, Return with none lit, the quit flag).
Result<std::optional<std::uint32_t>> choose_connection(NetScreen& screen);

}  // namespace zelk::menu::list_state
