// The connection values a lobby opened from the command line takes for that lobby alone: the
// host of --join and the port of --port. They lie beside the options' host address and port,
// which stay the player's own (the settings screens show and edit those, the options writer and
// the save code write them), and a connection is made with them while they are laid on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zelk::net {

struct LaunchOverlay {
    std::optional<std::array<std::uint8_t, 64>> host_address;  // zero-filled text
    std::optional<std::uint32_t> port;
};

}  // namespace zelk::net
