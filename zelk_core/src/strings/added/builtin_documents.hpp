// The built-in added-texts documents and the key table that maps their full keys to text ids.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace zelk::language {

struct AddedTextKey {
    std::string_view key;  // "key" or "table.key"
    std::uint16_t id;
};

inline constexpr std::size_t added_text_key_count = 457;
extern const std::array<AddedTextKey, added_text_key_count> added_text_keys;

extern const std::string_view english_document;
extern const std::string_view portuguese_document;

}  // namespace zelk::language
