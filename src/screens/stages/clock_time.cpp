/*
 * Turns an HHMM number into clock text, puts it into the shared text buffer and prints it from
 * there character by character at the fixed places.
 */
#include "screens/stages/clock_time.hpp"

#include "gfx/typefaces/typefaces_draw.hpp"
#include "screens/value_texts.hpp"

namespace zelk::screens {

std::string clock_text(std::uint32_t hhmm) {
    // An hour counts 100 in HHMM but 60 in minutes, so 40 comes off per hour: 1430 - 40 × 14 =
    // 870, which is 14 × 60 + 30.
    const std::uint32_t minutes = hhmm - 40 * (hhmm / 100);
    return (minutes <= 599 ? "0" : "") + minutes_text(minutes);
}

Status draw_clock_time(DrawContext& context, std::uint32_t hhmm, std::uint32_t style, std::int32_t y) {
    std::string text = clock_text(hhmm);
    // At most 255 characters, so that the text with its NUL stays within 256 bytes.
    if (text.size() > 255) return Error::bad_input("a text past its buffer");
    text.push_back('\0');
    ZELK_TRY(context.shared_text.write_at(0, text, "a shared text buffer"));
    const std::uint32_t typeface = style == chosen_clock_style ? 11 : 14;
    for (std::size_t k = 0; k < clock_places.size(); ++k) {
        if (k >= context.shared_text.size) return Error::bad_input("a fixed-pitch text");
        const std::array<char, 2> one{static_cast<char>(context.shared_text.read_byte(k)), '\0'};
        ZELK_TRY(gfx::print_text_via(false, typeface, gfx::text_bytes({one.data(), one.size()}), clock_places[k], y,
                                     context.sink));
    }
    return ok();
}

}  // namespace zelk::screens
