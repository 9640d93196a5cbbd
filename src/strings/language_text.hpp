// An added text for the readers that may run before a language is loaded (the waits, the picture
// notices, the text places): from the owners' language record when they hold one, else from the
// built-in English texts.
#pragma once

#include <string>
#include <string_view>

#include "strings/language_owner.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::language {

// The id's added text (Windows-1252): the language's, or the English one for an id it lacks;
// the English one when no language is given; empty when neither has the id.
std::string added_text_of(strings::LanguageOwner* language, strings::TextId id);
// That text in UTF-8 with every "{}" replaced by the value.
std::string added_text_with(strings::LanguageOwner* language, strings::TextId id, std::string_view value);

}  // namespace zelk::language

namespace zelk::language {

// Marks the calling thread as the one that holds the language record (the game thread);
// nullptr clears it.
void set_thread_language(strings::LanguageOwner* language);

// The id's added text in UTF-8 with every "{}" replaced by the value: in the current language
// on the thread that holds it (an id it lacks: English), in English on any other thread.
std::string added_text_with(strings::TextId id, std::string_view value);

}  // namespace zelk::language
