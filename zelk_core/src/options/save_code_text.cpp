/*
 * Builds display text in two shapes: a list of entries with their count in front, and a set of
 * three names in which two optional texts share one fallback.
 */
#include "zelk/core/options/save_code_text.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "zelk/core/strings/code_page.hpp"

namespace zelk::save_code {

std::string list_text(std::span<const ListEntry> entries) {
    if (entries.empty()) return "0";
    std::string items;
    for (const ListEntry& entry : entries) {
        // The text runs to its first zero byte, or to the entry's end.
        const auto text_begin = entry.begin() + 1;
        const auto text_end = std::find(text_begin, entry.end(), std::uint8_t{0});
        if (!items.empty()) items += ", ";
        // The first byte counts from zero and is shown from one: a single entry of byte 0 and the
        // text Ab gives "1 (1: Ab)".
        items += fmt::format("{}: {}", entry[0] + 1, std::string(text_begin, text_end));
    }
    return fmt::format("{} ({})", entries.size(), items);
}

NamedTexts named_texts(const TextById& text_of, std::uint16_t id, std::string_view fallback,
                       std::optional<std::string_view> first, std::optional<std::string_view> second) {
    return NamedTexts{strings::from_windows_1252(text_of(id)), std::string(first.value_or(fallback)),
                      std::string(second.value_or(fallback))};
}

}  // namespace zelk::save_code
