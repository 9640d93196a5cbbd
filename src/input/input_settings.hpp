// The settings file's input keys into the input store's settings block: `joymode`, `joycode`,
// `joylowerdz`, `joyupperdz`, `alt2axcode`, `joyffgain` as words (the two codes signed) and
// `nojoy`, `noforcefeedback`, `mergejoy` as flag bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "input/store.hpp"

namespace zelk::input {

// Stores the key's value; false for a key that is none of the input keys.
bool set_input_setting(InputSettings& settings, std::string_view key, std::uint32_t value);
// The key's stored value (a flag as 0 or 1); none for a key that is none of the input keys.
std::optional<std::uint32_t> input_setting(const InputSettings& settings, std::string_view key);

}  // namespace zelk::input
