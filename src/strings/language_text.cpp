#include "strings/language_text.hpp"

#include "zelk/core/strings/added_texts.hpp"

namespace zelk::language {

std::string added_text_of(strings::LanguageOwner* language, strings::TextId id) {
    if (language) return added_text(language->strings, id);
    const strings::AddedTextsRef english = english_texts();
    if (!english) return {};
    const auto found = english->find(static_cast<std::uint16_t>(id));
    return found == english->end() ? std::string() : found->second;
}

}  // namespace zelk::language
