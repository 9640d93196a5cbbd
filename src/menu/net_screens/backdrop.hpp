// The network screens' backdrop: the lobby picture in the picture buffer with the screen's title
// (by the store's role, or the networked title while a session is open), washed and shown.
#pragma once

#include <string_view>

#include "menu/net_screens/net_screen.hpp"

namespace zelk::menu::net_screens {

inline constexpr std::string_view lobby_picture = "files\\d\\gfx\\chatzone.pcx";

// 354 the settings screen (role 0), 331 host, 332 join (and role 3); 346 while networked.
strings::TextId backdrop_title(std::uint8_t role, bool networked);

Status show_lobby_backdrop(NetScreen& screen);

}  // namespace zelk::menu::net_screens
