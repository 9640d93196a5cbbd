// The text the save-code messages give a list of entries: each 32-byte entry is a number byte and
// a text; the list reads "{count} ({n}: {text}, ...)" with each number shown from 1, and "0" when
// the list is empty. And the texts a save-code message is made of: a language text by id with two
// byte texts that fall back on a default.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zelk::save_code {

using ListEntry = std::array<std::uint8_t, 32>;

std::string list_text(std::span<const ListEntry> entries);

// The language text in UTF-8 (the lookup gives it in Windows-1252) and the two byte texts as
// given, each the default when absent.
struct NamedTexts {
    std::string label;
    std::string first;
    std::string second;
    friend bool operator==(const NamedTexts&, const NamedTexts&) = default;
};
using TextById = std::function<std::string(std::uint16_t id)>;
NamedTexts named_texts(const TextById& text_of, std::uint16_t id, std::string_view fallback,
                       std::optional<std::string_view> first, std::optional<std::string_view> second);

}  // namespace zelk::save_code
