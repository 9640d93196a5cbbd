// The two passwords a session is opened with, each under its own lock: the host password (set by
// the settings screen and by reading the stored options, read to write them back and to host) and
// the password typed for a locked session (set by the join step, read when joining).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zelk::net {

// Each keeps the text's bytes up to its first NUL within the length.
void set_host_password(std::span<const std::uint8_t> text, std::size_t length);
void set_join_password(std::span<const std::uint8_t> text, std::size_t length);
// Copies; empty when none was set.
std::vector<std::uint8_t> host_password();
std::vector<std::uint8_t> join_password();

}  // namespace zelk::net
