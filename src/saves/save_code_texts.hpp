// The texts the save-code applier's messages are made of: a language text by id with two byte
// texts beside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "strings/language_owner.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::save_code {

struct NamedTexts {
    std::string text;    // the language's text of the id, in UTF-8
    std::string first;   // Windows-1252 bytes, as given
    std::string second;  // Windows-1252 bytes, as given
    friend bool operator==(const NamedTexts&, const NamedTexts&) = default;
};

// The id's added text (the English one before a language is loaded, or for an id the language
// lacks) converted from Windows-1252, and the two texts, each the fallback when absent.
NamedTexts named_texts(strings::LanguageOwner* language, strings::TextId id, std::string_view fallback,
                       std::optional<std::string_view> first, std::optional<std::string_view> second);

}  // namespace zelk::save_code
