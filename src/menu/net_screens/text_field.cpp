/*
 * Chooses what a value row shows and prints it: the text with the edit mark, the text alone, or
 * the stock text for an empty value. The two composed lines pass through the port's text buffer
 * and overwrite its start, while a plain value is printed without touching that buffer.
 */
#include "menu/net_screens/text_field.hpp"

#include <cstring>

#include "net/store.hpp"

namespace zelk::menu::net_screens {
namespace {

constexpr std::uint32_t value_slot = 24;
constexpr std::int32_t value_x = 400, value_line_step = 30;

}  // namespace

Result<std::string> put_text_line(net::ScreenPort& port, std::string text) {
    // The NUL counts in the string's length, so write_at stores it too and draw_text_field has to
    // drop it before printing.
    text.push_back('\0');
    ZELK_TRY(port.text_buffer().write_at(0, text, text_line_refusal));
    return text;
}

Result<std::int32_t> draw_text_field(NetScreen& screen, std::string_view text, std::uint32_t row, std::int32_t y) {
    const bool editing_row = [&] {
        const auto held = screen.store.text_edit_a.read();
        return held->active != 0 && held->row == row;
    }();
    std::string shown;
    if (editing_row) {
        shown.assign(text);
        ZELK_TRY(screen.port.push_id_text(shown, edit_mark_text));
        shown = ZELK_TRY(put_text_line(screen.port, std::move(shown)));
    } else if (!text.empty() && text[0] != '\0') {
        shown.assign(text);
    } else {
        // Reached for a text of no length and also for one whose first byte is NUL.
        ZELK_TRY(screen.port.push_id_text(shown, empty_field_text));
        shown = ZELK_TRY(put_text_line(screen.port, std::move(shown)));
    }
    if (!shown.empty() && shown.back() == '\0') shown.pop_back();
    ZELK_TRY(screen.port.print_text(shown, value_slot, value_x, y));
    return y + value_line_step;
}

Status copy_text_field(PlainBuffer<64>& destination, InlineSection<std::array<std::uint8_t, 64>>& source) {
    ZELK_TRY(plain_buffer::check_64(0, 64, "a text cell"));
    // The bytes go through a local copy, so the source's read is over before the destination is
    // opened for writing.
    const std::array<std::uint8_t, 64> bytes = *source.read();
    ZELK_TRY(plain_buffer::check_64(0, 64, "a text cell"));
    std::memcpy(destination.write()->data(), bytes.data(), bytes.size());
    return ok();
}

}  // namespace zelk::menu::net_screens
