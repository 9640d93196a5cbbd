/*
 * Builds a slot's default name; its NUL counts toward the 32 bytes, which leaves 31 for the name.
 */
#include "settings/default_names.hpp"

#include <fmt/format.h>

namespace zelk::settings {

Result<std::string> default_name(std::string_view base, std::uint32_t k) {
    // Two digits are a minimum: 7 gives "07", while 100 keeps all three.
    std::string name = fmt::format("{}{:02}", base, k);
    name += '\0';
    if (name.size() > 32) return Error::bad_input("a default name longer than its place");
    return name;
}

}  // namespace zelk::settings
