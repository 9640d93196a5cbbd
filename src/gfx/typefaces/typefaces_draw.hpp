// Drawing and measuring texts through typefaces: with a record the caller holds, with a
// numbered slot (a changed copy is kept in its slot), on the gfx owner or any text sink.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "gfx/owner.hpp"
#include "gfx/typefaces/typefaces_layout.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {

// Where the pen was left on the last line, and whether the overflow stop ended the text.
struct DrawnText {
    std::int32_t x = 0, y = 0;
    bool stopped = false;
    friend bool operator==(const DrawnText&, const DrawnText&) = default;
};

struct TextMeasure {
    std::uint32_t lines = 0;   // including the last
    std::uint32_t widest = 0;  // without the spacing after each line's last glyph
    std::int32_t x = 0;
    std::int32_t y = 0;  // the text's height: the layout starts at y = line_step
    bool stopped = false;
    friend bool operator==(const TextMeasure&, const TextMeasure&) = default;
};

using TextBytes = std::span<const std::uint8_t>;
inline TextBytes text_bytes(std::string_view bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// The core of every drawing: the font's glyph source from the sink's store, the sink's
// kerning profile lent for the layout and handed back whatever the outcome. The face may
// change (measure mode counts into it).
Result<DrawnText> draw_text_via(Typeface& face, TextBytes text, std::int32_t x, std::int32_t y,
                                TextSink& sink);

// Slot n (or the spare typeface) drawn; a changed copy is stored back when the sink keeps
// typefaces. A slot above 62 ends the program.
Result<DrawnText> print_text_via(bool spare, std::uint32_t slot, TextBytes text, std::int32_t x,
                                 std::int32_t y, TextSink& sink);
Result<DrawnText> draw_text(std::uint32_t slot, TextBytes text, std::int32_t x, std::int32_t y,
                            GfxOwner& owner);
Result<DrawnText> print_text(std::uint32_t slot, TextBytes text, std::int32_t x, std::int32_t y,
                             GfxOwner& owner);

// Measures with the caller's face (its alignment set to 4 by the caller): the face collects the
// line count and widest line, starting from (x, line_step).
Result<TextMeasure> measure_text_via(Typeface& face, TextBytes text, std::int32_t x, TextSink& sink);
Result<TextMeasure> measure_text(Typeface& face, TextBytes text, std::int32_t x, GfxOwner& owner);

// The screen's current typeface: the slot the menus draw and measure their plain texts in.
inline constexpr std::uint32_t current_typeface_slot = 41;

// The widest line of the bytes (a 0 is appended) in the current typeface's slot as a measuring
// face; 0 on failure.
std::uint32_t text_width(TextBytes text, GfxOwner& owner);
// The widest line of a byte text (a 0 appended) in a typeface: a measuring copy of the face,
// its line count and widest line started afresh, so the caller's record is never changed.
Result<std::uint32_t> text_width_of(const Typeface& face, TextBytes text, TextSink& sink);
// text_width of a UTF-8 text made Windows-1252 (a character it lacks becomes "?").
std::int32_t str_width(std::string_view utf8, GfxOwner& owner);
// The widest line of the bytes (a 0 is appended) measured with slot n, whose measured copy is
// stored back; 0 on failure, the slot then left as it was.
std::uint32_t slot_text_width(std::uint32_t slot, GfxOwner& owner, TextBytes text);

}  // namespace zelk::gfx
