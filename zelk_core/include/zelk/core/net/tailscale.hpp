// The IPv4 addresses of the Tailscale peers in the JSON status that `tailscale status --json`
// prints. The reading is textual: after the first "Peer" key, every "TailscaleIPs" list is cut at
// its commas and each dotted quad taken once, in the order it first appears.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zelk::net::tailscale {

using PeerAddress = std::array<std::uint8_t, 4>;  // network order

std::vector<PeerAddress> peer_addresses(std::string_view status);

}  // namespace zelk::net::tailscale
