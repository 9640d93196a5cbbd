/*
 * Gathers a message's parts: only the language text is converted, and a byte text that is present
 * but empty stays empty instead of taking the fallback.
 */
#include "saves/save_code_texts.hpp"

#include "strings/language_text.hpp"
#include "zelk/core/strings/code_page.hpp"

namespace zelk::save_code {

NamedTexts named_texts(strings::LanguageOwner* language, strings::TextId id, std::string_view fallback,
                       std::optional<std::string_view> first, std::optional<std::string_view> second) {
    return {strings::from_windows_1252(language::added_text_of(language, id)), std::string(first.value_or(fallback)),
            std::string(second.value_or(fallback))};
}

}  // namespace zelk::save_code
