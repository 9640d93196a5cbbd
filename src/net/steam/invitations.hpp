// A friend's invitation that the player follows in the Steam client: the binding's callback
// thread offers its join request, and the network code puts it into the front end's pending
// invitation slot, which the screen loop takes.
#pragma once

#include "menu_state/process_values.hpp"
#include "zelk/platform/ffi/steam_invitation.hpp"

namespace zelk::net::steam {

// The pending invitation of a Steam lobby's join request: tag 1 (a lobby to join by its session),
// its 32 bytes as they are (the session's 16, then the connection's provider id).
inline constexpr std::uint8_t steam_lobby_invitation = 1;
menu::Invitation invitation_of(const JoinRequest& request);

// From here on every join request the binding offers (and one waiting already) fills the front
// end's pending invitation slot.
void hand_invitations_to_front_end();

}  // namespace zelk::net::steam
