// The host password of the options state, under its own lock: set by the settings screen and by
// reading the stored options, read to show it masked, to write it back and to host a session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace zelk::saves::options_state {

// Keeps the text's bytes up to its first NUL within the length.
void set_host_password(std::span<const std::uint8_t> text, std::size_t length);
// A copy; empty when none was set.
std::string host_password();

}  // namespace zelk::saves::options_state
