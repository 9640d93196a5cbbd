/*
 * Draws eight bytes of a buffer one by one, each laid out as its own text at its own column, so a
 * narrow or wide character never shifts its neighbours. One typeface copy serves all eight and is
 * compared with its slot only after the last; an error on the way leaves the slot untouched.
 */
#include "gfx/typefaces/typefaces_fixed_pitch.hpp"

#include "gfx/typefaces/typefaces_two_byte.hpp"

namespace zelk::gfx {

namespace {
constexpr std::size_t scratch_at = 64;
}  // namespace

Status draw_fixed_pitch_text(std::uint32_t slot, PlainBuffer<256>& buffer, std::int32_t x, std::int32_t y,
                             TextSink& sink) {
    Typeface face = typeface_slot(sink.glyph_store_mut().typefaces, slot);
    for (std::size_t i = 0; i < fixed_pitch_columns.size(); ++i) {
        ZELK_TRY(plain_buffer::check_256(i, 1, fixed_pitch_name));
        const std::uint8_t character = buffer.read()->data()[i];
        const TwoByteText text{character, 0};
        // Bytes 64 and 65 lie past the eight being read, so this never overwrites a character
        // still to come.
        ZELK_TRY(buffer.write_at(scratch_at, std::string_view(reinterpret_cast<const char*>(text.data()), 2),
                                 fixed_pitch_name));
        // With x = 320 the first character goes to 220 and the last to 299.
        ZELK_TRY(draw_two_byte_text(face, text, x + fixed_pitch_columns[i], y, sink));
    }
    if (sink.keeps_typefaces()) {
        Typeface& record = typeface_slot(sink.glyph_store_mut().typefaces, slot);
        if (typeface_to_bytes(record) != typeface_to_bytes(face)) record = face;
    }
    return ok();
}

}  // namespace zelk::gfx
