/*
 * Sends a text through the shared buffer to a sink: put_plain_text gets the buffer, the text and a
 * printer made for this one call, and the printer draws what it reads back from the buffer.
 */
#include "screens/stages/shared_line.hpp"

#include "gfx/typefaces/typefaces_draw.hpp"

namespace zelk::screens {

Result<std::int32_t> SinkTextPrinter::draw(plain_buffer::SharedText& buffer, std::uint32_t typeface, bool,
                                           std::int32_t x, std::int32_t y) {
    std::string text = ZELK_TRY(buffer.read_text());
    text.push_back('\0');
    // The text is passed with its NUL, which was added back after the read. The x returned is the
    // one the print reports.
    const gfx::DrawnText drawn = ZELK_TRY(gfx::print_text_via(false, typeface, gfx::text_bytes(text), x, y, sink_));
    return drawn.x;
}

Status print_through_shared(DrawContext& context, std::uint32_t typeface, std::string_view text, std::int32_t x,
                            std::int32_t y) {
    SinkTextPrinter printer(context.sink);
    ZELK_TRY(plain_buffer::put_plain_text(printer, context.shared_text, typeface, text, x, y));
    return ok();
}

}  // namespace zelk::screens
