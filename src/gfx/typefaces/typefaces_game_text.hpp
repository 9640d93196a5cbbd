// Drawing and measuring the text of a text id: the id's text is looked up, copied (with its 0)
// to the start of the game's 1,024-byte text buffer as the game logic expects, then drawn or
// measured like any other text.
#pragma once

#include <string>

#include "gfx/typefaces/typefaces_draw.hpp"
#include "zelk/base/memory/plain_buffer.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::gfx {

using GameTextBuffer = PlainBuffer<1024>;
inline constexpr std::string_view text_buffer_name = "the text buffer";

// The id's text with its terminating 0, also written to the start of the buffer. The lookup's
// errors pass up; a text longer than the buffer is refused naming "the text buffer".
Result<std::string> game_text_of(const string_table::TextContext& texts, strings::TextId id,
                                 GameTextBuffer& buffer);

Result<DrawnText> print_game_text(const string_table::TextContext& texts, strings::TextId id,
                                  std::uint32_t slot, std::int32_t x, std::int32_t y, GfxOwner& owner,
                                  GameTextBuffer& buffer);
// The main loop's form: only success or the error.
Status print_game_text_status(const string_table::TextContext& texts, strings::TextId id, std::uint32_t slot,
                              std::int32_t x, std::int32_t y, GfxOwner& owner, GameTextBuffer& buffer);
Result<DrawnText> print_game_text_via(const string_table::TextContext& texts, strings::TextId id, bool spare,
                                      std::uint32_t slot, std::int32_t x, std::int32_t y,
                                      GameTextBuffer& buffer, TextSink& sink);
Result<DrawnText> print_text_id_via(const string_table::TextContext& texts, strings::TextId id,
                                    Typeface& face, std::int32_t x, std::int32_t y, GameTextBuffer& buffer,
                                    TextSink& sink);
Result<TextMeasure> text_id_width(const string_table::TextContext& texts, strings::TextId id, Typeface& face,
                                  std::int32_t x, GameTextBuffer& buffer, TextSink& sink);

}  // namespace zelk::gfx
