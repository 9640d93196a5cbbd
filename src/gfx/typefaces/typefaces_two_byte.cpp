#include "gfx/typefaces/typefaces_two_byte.hpp"

#include "gfx/typefaces/typefaces_draw.hpp"

namespace zelk::gfx {

namespace {

bool pen_code(std::uint8_t byte) {
    return byte == 14 || byte == 15;
}

// Where the walk reads its second byte as a code of its own: not after an end, nor inside a
// two-byte glyph (whose second byte is part of it).
bool second_byte_read_alone(const Typeface& face, std::uint8_t first) {
    if (first == 0) return false;
    return !(first >= 16 && first < face.first_char);
}

}  // namespace

Result<bool> draw_two_byte_text(Typeface& face, const TwoByteText& text, std::int32_t x, std::int32_t y,
                                TextSink& sink) {
    const auto refused = [] { return Error::bad_input(std::string(read_past_text)); };
    // The game's text walk knows no pen codes here: 14 and 15 would read past the buffer.
    if (pen_code(text[0])) return refused();
    if (second_byte_read_alone(face, text[0]) && pen_code(text[1])) {
        // A left-aligned line draws the first glyph before meeting the code; an aligned one
        // measures the line first and so draws nothing.
        if (face.alignment == align_left && text[0] != 10) {
            const std::array<std::uint8_t, 2> first{text[0], 0};
            ZELK_TRY(draw_text_via(face, first, x, y, sink));
        }
        return refused();
    }
    const DrawnText drawn = ZELK_TRY(draw_text_via(face, text, x, y, sink));
    return drawn.stopped;
}

}  // namespace zelk::gfx
