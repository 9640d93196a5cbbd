// The two passwords a session is opened with, each under its own lock. The host password is
// kept only as a key stretched with a salt of its own, never as its text: it is set by the
// settings screen and by reading the stored options, read to write them back and to host. The
// password typed for a locked session is kept as text (set by the join step, read when joining).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "net/password.hpp"

namespace zelk::net {

// Each takes the text's bytes up to its first NUL within the length. The host password is
// stretched with a fresh salt; an empty one keeps no key.
void set_host_password(std::span<const std::uint8_t> text, std::size_t length);
void set_join_password(std::span<const std::uint8_t> text, std::size_t length);
// Keeps a key read back from the stored options (none: no host password).
void set_host_password_key(const std::optional<password::KeyRecord>& record);
// Copies; no key when no host password was set, an empty text when no join password was.
std::optional<password::KeyRecord> host_password_key();
std::vector<std::uint8_t> join_password();

}  // namespace zelk::net
