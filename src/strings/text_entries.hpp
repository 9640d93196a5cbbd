// Texts written into the game's 1,024-byte text buffer at a running position: the text of a text
// id appended, and the ending zero byte put after it.
#pragma once

#include <cstddef>

#include "zelk/base/memory/plain_buffer.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::strings {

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
