// The instances the mDNS browse heard (BonjourHeard): by full name, each instance's IPv4
// addresses with its port. The first LAN search makes the map and starts the browse; its
// listener is the map's only writer. What a peer announces is bounded: at most 64 instances of
// at most 8 addresses, names of at most 255 bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "net/dp_session/sockets.hpp"
#include "zelk/platform/mdns/announcer.hpp"

namespace zelk::net::bonjour {

inline constexpr std::size_t heard_instances_most = 64;
inline constexpr std::size_t heard_addresses_most = 8;
inline constexpr std::size_t heard_name_most = 255;

// Every address of every instance heard, instance after instance; the first call makes the map
// and starts the browse.
std::vector<SocketAddress> heard_addresses();

// The browse listener's body: takes the events until the stream ends.
void listen(mdns::BrowseEvents& events);

// The name as it is logged: control bytes as \xNN.
std::string shown_name(std::string_view name);

}  // namespace zelk::net::bonjour
