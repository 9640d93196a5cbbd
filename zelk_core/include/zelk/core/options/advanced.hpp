// Rewriting one key's line of a settings text (var\tov.cfg), as the menu pages store their
// switches: the first line whose first word is the key gets the new value, keeping its own line
// end; without one, the line is appended.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelk::settings {

std::string set_key_line(std::string_view text, std::string_view key, std::uint32_t value);

}  // namespace zelk::settings
