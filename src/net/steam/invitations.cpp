/*
 * Turns Steam join requests into front-end invitations. The registered sink captures nothing, so
 * it stays valid after the registering call returns, and it converts each request as it comes.
 */
#include "net/steam/invitations.hpp"

namespace zelk::net::steam {

menu::Invitation invitation_of(const JoinRequest& request) {
    menu::Invitation invitation;
    invitation.state = request.flag ? 1 : 0;
    invitation.tag = steam_lobby_invitation;
    invitation.payload = request.address;
    return invitation;
}

void hand_invitations_to_front_end() {
    set_invitation_sink([](const JoinRequest& request) { menu::post_invitation(invitation_of(request)); });
}

}  // namespace zelk::net::steam
