// The password typed for a locked session, under its own lock: set by the join step before it
// joins and read when the session is opened as joiner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zelk::net {

// Keeps the text's bytes up to its first NUL within the length.
void set_join_password(std::span<const std::uint8_t> text, std::size_t length);
// A copy; empty when none was set.
std::vector<std::uint8_t> join_password();

}  // namespace zelk::net
