// The switches the menu pages keep in the settings text var\tov.cfg: the text is read, each key's
// line put in, and the text written back whole (beside the file, then renamed over it). A missing
// file is an empty text; a file that is there but cannot be read is left alone.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "zelk/base/error.hpp"

namespace zelk::settings {

inline constexpr std::string_view settings_file_path = "var\\tov.cfg";

using KeyChange = std::pair<std::string_view, std::uint32_t>;

// The text of var\tov.cfg up to its first NUL; "" when there is no such file; an error when it
// is there but cannot be opened or read, or is too long for the settings' buffer.
Result<std::string> read_settings_for_change(std::string_view game_path = settings_file_path);

// Puts the keys into var\tov.cfg. A read failure writes "{trace}: var\tov.cfg could not be read:
// {error}" and a write failure "{trace}: var\tov.cfg could not be written: {error}" to the program
// log; neither is an error of the caller's (the file is left as it was).
void put_keys_in_settings_file(std::span<const KeyChange> keys, std::string_view trace,
                               std::string_view game_path = settings_file_path);

}  // namespace zelk::settings
