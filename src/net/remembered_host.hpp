// Two process-wide slots of opening a session: the remembered host (the address of the last host
// joined over TCP/IP, also set from the stored options), which a LAN search sends to, and the
// port a failed TCP/IP host found in use, which the lobby takes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zelk::net {

// Keeps the text up to its first zero byte, invalid UTF-8 as U+FFFD, trimmed of white space.
void remember_host(std::span<const std::uint8_t> text);
std::string remembered_host();

void set_port_in_use(std::uint16_t port);
// The port stored, 0 when none; the slot is cleared.
std::uint16_t take_port_in_use();

}  // namespace zelk::net
