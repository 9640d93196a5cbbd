// The invitation slot: one join request waiting for the front end, filled when the player follows
// a friend's invitation in the Steam client (or once from "+connect_lobby" on the command line).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace zelk::net {

// A join request: the flag and the 32-byte join address, which is the lobby id (little-endian),
// an 8-byte kind tag and a 16-byte provider name padded with NULs.
struct JoinRequest {
    bool flag = false;
    std::array<std::uint8_t, 32> address{};
    friend bool operator==(const JoinRequest&, const JoinRequest&) = default;
};

// The request for a Steam lobby: tag "STEAMLBY", provider "ZELK-STEAM-PROV".
JoinRequest steam_join_request(std::uint64_t lobby);

// The process-wide slot, guarded by its own mutex. Once a sink is set, a request offered goes
// straight to it and the slot stays empty.
void offer_invitation(const JoinRequest& request);
// Takes the waiting request, leaving the slot empty.
std::optional<JoinRequest> take_invitation();

// Where the program's network code takes the requests: a request already waiting goes to the
// sink at once. An empty sink keeps them in the slot again.
using InvitationSink = std::function<void(const JoinRequest&)>;
void set_invitation_sink(InvitationSink sink);

}  // namespace zelk::net
