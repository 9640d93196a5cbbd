// Texts the screens draw through their shared text buffers: captions by text id, split-time
// names (strings/split_name), the track-entry field reader, and the put-and-draw operations that
// copy a text into the first shared buffer and draw it with the typeface their style chooses.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "strings/language_owner.hpp"
#include "strings/split_name.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/plain_buffer.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::plain_buffer {

using SharedText = PlainBuffer<256>;

// The id's text (lexicon failures give an empty text, noted once) and a NUL at offset 0 of the
// buffer; "a text longer than its place" from 256 bytes on.
Status set_caption_text(const string_table::TextContext& context, strings::TextId id, SharedText& buffer);

// The printers a drawn text goes to (the 2D layer's proportional and fixed-pitch printers).
class TextPrinter {
  public:
    virtual ~TextPrinter() = default;
    // Draws the NUL-ended text of the buffer; the pen's x after it.
    virtual Result<std::int32_t> draw(SharedText& buffer, std::uint32_t typeface, bool fixed_pitch, std::int32_t x,
                                      std::int32_t y) = 0;
};

// The put-and-draw families, by the letter the screens know them by.
enum class TextStyle : std::uint8_t { A, B, C, D, E, F, G, H, I };
std::uint32_t style_typeface(TextStyle family, std::uint32_t style);

// Copies the text and a NUL into the buffer ("a text past its buffer" from 256 bytes on, the
// buffer unchanged) and draws it with the style's typeface.
Result<std::int32_t> put_styled_text(TextPrinter& printer, SharedText& buffer, TextStyle family, std::uint32_t style,
                                     std::string_view text, std::int32_t x, std::int32_t y);
// The same with a typeface of its own and the proportional printer.
Result<std::int32_t> put_plain_text(TextPrinter& printer, SharedText& buffer, std::uint32_t typeface,
                                    std::string_view text, std::int32_t x, std::int32_t y);

// The saved-games screen's column heads and row numbers: texts 1253, 1254 and 1255 in typeface 15
// along y 378, then the numbers 1 to 4 in style H 2 down x 143; the first failure ends it.
Status draw_saved_games_heads(const string_table::TextContext& context, TextPrinter& printer, SharedText& buffer);

// n in decimal, a space and added text 8395 ("frames a second"), as the frame limit shows it.
std::string fps_text(strings::LanguageOwner* language, std::uint32_t n);

}  // namespace zelk::plain_buffer
