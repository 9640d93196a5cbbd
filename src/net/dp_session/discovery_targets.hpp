// Where a search sends its request: to the typed host alone, or on a LAN search to the
// broadcast address, this machine, the Tailscale peers, the remembered host and the hosts the
// mDNS browse heard. A pure choice over what the search gathered, so that it is tested alone.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/dp_session/sockets.hpp"

namespace zelk::net::discovery {

// Most mDNS-heard addresses taken as targets in one pass.
inline constexpr std::size_t heard_targets_most = 64;

struct TargetSources {
    std::string_view host_text;  // as the connection holds it (UTF-8)
    std::uint16_t port = 0;
    std::vector<std::array<std::uint8_t, 4>> tailscale_peers;  // network order
    std::string remembered_host;                               // empty: none
    std::vector<SocketAddress> heard;                          // every address the browse heard
};

// The text without its leading and trailing Unicode white space.
std::string_view trim_white_space(std::string_view text);

// The targets in sending order, each once (its first place kept).
std::vector<SocketAddress> choose_targets(const TargetSources& sources);

}  // namespace zelk::net::discovery
