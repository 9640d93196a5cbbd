/*
 * Copies a name, cut to a capacity and NUL-terminated, and finds the last value paired with a
 * name.
 */
#include "zelk/core/strings/names.hpp"

#include "zelk/core/strings/code_page.hpp"

namespace zelk::strings {

std::string clean_name(std::string_view text, std::size_t capacity, bool keep_case) {
    std::string out;
    const std::size_t limit = capacity == 0 ? 0 : capacity - 1;
    for (std::size_t i = 0; i < text.size() && i < limit && text[i] != '\0'; ++i) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        // Drops 0x00-0x1F and 0x80-0x9F. Dropped bytes still count against the limit, since i runs
        // over the source.
        if ((b & 0x60) == 0) continue;
        out += static_cast<char>(keep_case ? b : lower_byte(b));
    }
    out += '\0';
    return out;
}

std::optional<std::string_view> named_value(const NamedPairs& pairs, std::string_view name) {
    // Searched from the back, so the last duplicate wins.
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        if (it->first == name) return std::string_view(it->second);
    }
    return std::nullopt;
}

}  // namespace zelk::strings
