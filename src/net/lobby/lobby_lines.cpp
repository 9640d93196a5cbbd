/*
 * Draws one line of the lobby's text column or one item of its row, and returns the position for
 * the next one, so a caller chains calls by passing each result back in. Both read the net store
 * first, to choose the edit mark or the dimming.
 */
#include "net/lobby/lobby_lines.hpp"

#include <string>

#include "net/store.hpp"

namespace zelk::net {
namespace {

constexpr strings::TextId lobby_edit_mark = 4;
constexpr std::uint32_t lobby_line_slot = 15;
constexpr std::int32_t lobby_line_x = 10, lobby_line_step = 30, lobby_item_gap = 76;

}  // namespace

Result<std::int32_t> draw_lobby_line(ScreenPort& port, NetStore& store, std::string_view text, std::int32_t y) {
    // The edit entry is read inside the lambda, so it is let go before the port is called.
    const bool editing_chat = [&] {
        const auto edit = store.text_edit_b.read();
        return edit->active == 1 && edit->row == chat_item_row;
    }();
    std::string line(text);
    if (editing_chat) {
        port.stamp_text_entry(y);
        ZELK_TRY(port.push_id_text(line, lobby_edit_mark));
        // The copy gets a NUL for the text buffer, while print_text takes the line without one.
        std::string with_end = line;
        with_end.push_back('\0');
        ZELK_TRY(port.text_buffer().write_at(0, with_end, "a text line"));
    }
    ZELK_TRY(port.print_text(line, lobby_line_slot, lobby_line_x, y));
    return y + lobby_line_step;
}

// Items 6 and 7 need a host that is not yet ready; an unlisted number is never dimmed.
bool lobby_item_dimmed(std::uint8_t own_flags, bool result_posted, std::uint32_t item) {
    const bool ready = (own_flags & player_flags::ready) != 0;
    const bool hosts = (own_flags & player_flags::hosts) != 0;
    switch (item) {
        case 0: return result_posted;
        case 1:
        case 2: return ready;
        case 6:
        case 7: return !hosts || ready;
        default: return false;
    }
}

Result<std::int32_t> draw_lobby_item(NetStore& store, const LobbyLabelDrawer& draw_label, strings::TextId label,
                                     std::uint32_t item, std::int32_t x, std::int32_t y) {
    const std::uint8_t flags = (*store.own_record.lock())[0];
    const bool dimmed = lobby_item_dimmed(flags, store::result_posted(store) != 0, item);
    const std::int32_t width = ZELK_TRY(draw_label(label, dimmed, x, y, item));
    // Items run leftwards: x 600 and a width of 100 give 424.
    return x - width - lobby_item_gap;
}

}  // namespace zelk::net
