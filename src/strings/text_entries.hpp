// Texts written into the game's 1,024-byte text buffer: a race time from its start, the text of a
// text id appended at a running position, and the ending zero byte put after it.
#pragma once

#include <cstddef>

#include "strings/language_owner.hpp"
#include "zelk/base/memory/plain_buffer.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::strings {

// A count of hundredths as the race time's text (in the language's form) and a 0, from the
// start of the buffer.
Status race_time_into_buffer(const LanguageOwner& language, PlainBuffer<1024>& buffer, std::uint32_t time);

// Appends the text of the id at the position and advances the position by its length. A lexicon
// that is not loaded or refuses the id appends nothing (logged once in the process); a made text
// or driver name that fails is returned. A byte past the buffer's last ends the program.
Status expand_entry(const string_table::TextContext& texts, TextId id, PlainBuffer<1024>& buffer,
                    std::size_t& position);

}  // namespace zelk::strings

namespace zelk::plain_buffer {

// The zero that ends a text, at a position below 1,024 (past it the program ends).
void end_text_at(PlainBuffer<1024>& buffer, std::size_t position);

}  // namespace zelk::plain_buffer
