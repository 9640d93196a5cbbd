/*
 * Stores and returns the host password through the shared option holders.
 */
#include "saves/host_password.hpp"

#include <algorithm>

#include "saves/option_holders.hpp"

namespace zelk::saves::options_state {

void set_host_password(std::span<const std::uint8_t> text, std::size_t length) {
    // span::first requires a count within the span, so a length beyond the text is cut to its
    // size.
    const auto within = text.first(std::min(length, text.size()));
    holders::option_holders().host_password.write(std::string(within.begin(), std::find(within.begin(), within.end(), std::uint8_t{0})));
}

std::string host_password() { return holders::option_holders().host_password.read(); }

}  // namespace zelk::saves::options_state
