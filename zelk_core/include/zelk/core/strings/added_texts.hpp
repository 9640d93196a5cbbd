// The texts this game adds to the language files, built in for English and Portuguese as TOML
// documents: each full key ("key" or "table.key") names one text id of 0x2000-0x21FF.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/strings/owner.hpp"

namespace zelk::language {

// The added texts of a document (values converted to Windows-1252; keys outside the key table
// and values that are not strings are left out), or BadInput when the text is not TOML.
Result<strings::AddedTexts> parse_added_texts(std::string_view document);

// The built-in texts of the language of that name, compared without regard to ASCII case; none
// when no built-in language has it (or its document does not parse).
strings::AddedTextsRef find_builtin_texts(std::string_view name);

// The text id a full key names ("table.key"); none for a key outside the key table.
std::optional<std::uint16_t> added_text_id(std::string_view key);

// The English texts every lookup falls back to (empty if the document does not parse).
strings::AddedTextsRef english_texts();

}  // namespace zelk::language
