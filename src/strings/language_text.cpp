/*
 * Looks up added texts by id and fills in their placeholders, falling back to the built-in English
 * when there is no language record. The short form of added_text_with takes its record from a
 * per-thread pointer.
 */
#include "strings/language_text.hpp"

#include "zelk/core/strings/added_texts.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::language {

std::string added_text_of(strings::LanguageOwner* language, strings::TextId id) {
    if (language) return added_text(language->strings, id);
    const strings::AddedTextsRef english = english_texts();
    if (!english) return {};
    const auto found = english->find(static_cast<std::uint16_t>(id));
    return found == english->end() ? std::string() : found->second;
}

}  // namespace zelk::language

namespace zelk::language {

namespace {
// Starts as null in each thread, so a thread that has not called set_thread_language reads
// English.
thread_local strings::LanguageOwner* thread_language = nullptr;
}  // namespace

void set_thread_language(strings::LanguageOwner* language) { thread_language = language; }

std::string added_text_with(strings::LanguageOwner* language, strings::TextId id, std::string_view value) {
    // The text is converted before filling, so the value must already be UTF-8; it does not go
    // through the conversion.
    return strings::fill_placeholders(strings::from_windows_1252(added_text_of(language, id)), value);
}

std::string added_text_with(strings::TextId id, std::string_view value) { return added_text_with(thread_language, id, value); }

}  // namespace zelk::language
