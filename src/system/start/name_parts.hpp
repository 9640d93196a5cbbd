// The load step's name parts: player 1's name from the user name, the computer's name from the
// host name, and a random number below a bound drawn from the session's random word.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::system {

// The name a user name gives (trimmed, in Windows-1252, at most 30 bytes); none when it is not
// set, not UTF-8 or empty after trimming.
std::optional<std::string> user_name_of(const char* user);
// The name a host name gives (invalid UTF-8 replaced, trimmed, in Windows-1252, at most 63 bytes).
std::optional<std::string> machine_name_of(std::string_view host);

// Player 1's name from USER, when it gives one.
Status read_user_name(Owners& owners);
// The machine name from the host name, when the system gives one.
Status read_machine_name(Owners& owners);
// Steps the session's random word and gives it modulo n; n = 0 is refused.
Result<std::uint32_t> random_below(std::uint32_t& random_word, std::uint32_t n);

}  // namespace zelk::system
