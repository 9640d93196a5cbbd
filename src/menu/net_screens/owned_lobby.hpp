// The lobby over the owners: the port made, its calls filled from the game's stores. The menu
// actions, the invitation follow-up and the command line's network launch enter it here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "menu/net_screens/lobby_loop.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}
namespace zelk::race {
class PlainSlot;
}

namespace zelk::menu::net_screens {

// `name` is the player name the command line gave, if any; `plain` the plain slot of the menu
// screen the lobby was entered from, if any (the menu screens of its buttons run over it). Gives
// whether the lobby opened (a session was hosted or joined) before it was left.
Result<bool> run_lobby(Owners& owners, std::uint8_t role, const LobbyEntry& entry,
                 const std::optional<std::string>& name = std::nullopt, race::PlainSlot* plain = nullptr);

}  // namespace zelk::menu::net_screens
