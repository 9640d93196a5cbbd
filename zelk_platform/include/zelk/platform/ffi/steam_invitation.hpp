// The invitation slot: one join request waiting for the front end, filled when the player follows
// a friend's invitation in the Steam client (or once from "+connect_lobby" on the command line).
#pragma once

#include <array>
#include <cstdint>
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

// The process-wide slot, guarded by its own mutex.
void offer_invitation(const JoinRequest& request);
// Takes the waiting request, leaving the slot empty.
std::optional<JoinRequest> take_invitation();

}  // namespace zelk::net
