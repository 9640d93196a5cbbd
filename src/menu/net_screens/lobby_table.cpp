/*
 * Draws the lobby's frame from the network store. draw_lobby_frame locks the screen, checks the
 * number of human players, draws the headings, the sorted rows, the chat panel and the buttons in
 * turn, then unlocks and shows the result. lobby_rows copies the player slots and sorts them with
 * row_goes_after, and the row drawing relies on that order because it measures time gaps from the
 * first row. An error in any drawing step goes back to the caller and that frame is not shown.
 */
#include "menu/net_screens/lobby_table.hpp"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "menu/net_screens/lobby_buttons.hpp"
#include "menu/net_screens/lobby_chat.hpp"
#include "net/dp_session/session.hpp"
#include "net/dp_session/session_layer.hpp"
#include "net/lobby/lobby_lines.hpp"
#include "net/lobby/players_found.hpp"
#include "net/progress.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::menu::net_screens {
namespace {

constexpr std::int32_t table_heading_y = 111, table_first_row_y = 140;
constexpr std::uint32_t heading_slot = 14, latency_slot = 15, name_slot = 25, ready_name_slot = 31;
// A time is drawn whole in the results' font and colour (slots 24 to 26 share them) set left, so
// that it begins at its column's x as its first character did.
constexpr std::uint32_t time_slot = 25;
constexpr std::int32_t chat_panel_x = 10, chat_panel_y = 332;

// Copied bytewise because the record is a byte array and the offset may not be aligned for a
// 32-bit read. The caller must keep at + 4 within the record.
std::int32_t record_i32(const net::PlayerRecord& record, std::size_t at) {
    std::int32_t value = 0;
    std::memcpy(&value, record.data() + at, 4);
    return value;
}

// Searches the shared progress list by player id; a player without an entry gives no value, and
// the row then shows the no-result text.
std::optional<std::uint8_t> race_percent_of(std::uint32_t id) {
    for (const auto& entry : net::race_progress_list().entries())
        if (entry.player == id) return entry.percent;
    return std::nullopt;
}

// Expects rows as lobby_rows sorted them, and count at most 8. Rows with a last result come first,
// so whenever a row has one, row 0 has one too and a gap is not measured from -1.
Status draw_table_rows(NetScreen& screen, const std::array<LobbyRow, 8>& rows, std::uint32_t count) {
    const bool gaps = net::store::time_gaps(screen.store) != 0;
    const bool networked = static_cast<bool>(*screen.store.session.lock());
    std::int32_t y = table_first_row_y;
    for (std::uint32_t r = 0; r < count; ++r) {
        const LobbyRow& row = rows[r];
        ZELK_TRY(screen.port.draw_glyph(flag_glyphs + row.record[3], 24, y));
        const auto end = std::find(row.name.begin(), row.name.end(), std::uint8_t{0});
        // All 32 bytes without a NUL is an error, since the text's length could not be told.
        if (end == row.name.end()) return Error::bad_input(std::string(name_unended));
        const bool ready = (row.record[0] & net::player_flags::ready) != 0;
        ZELK_TRY(screen.port.print_text(std::string_view(reinterpret_cast<const char*>(row.name.data()),
                                                         static_cast<std::size_t>(end - row.name.begin())),
                                        ready ? ready_name_slot : name_slot, 64, y));
        // An empty id or a lobby without a session leaves the latency column blank, as does a
        // player for whom player_latency has no value.
        if (row.id != 0 && networked) {
            if (const auto latency = player_latency(screen.store, row.id))
                ZELK_TRY(screen.port.print_text(latency_text(*latency), latency_slot, 304, y + 2));
        }
        ZELK_TRY(screen.port.draw_glyph(car_glyph(row.record[1]), 394, y + 1));
        if (row.last_result() == -1) {
            // Bit 0x02 must be set and bit 0x80 clear: 0x03 passes, 0x82 does not. Such a player's
            // progress in percent stands in for the missing result.
            const bool racing = (row.record[0] & 0x82) == 0x02;
            const auto percent = row.id != 0 && racing ? race_percent_of(row.id) : std::nullopt;
            if (percent)
                ZELK_TRY(screen.port.print_text(strings::format::percent_text(*percent), name_slot, 466, y));
            else
                ZELK_TRY(screen.port.print_game_text(no_result_text, name_slot, 466, y));
        } else {
            ZELK_TRY(draw_time_text(screen, lobby_time_text(row.last_result(), gaps, rows[0].last_result()), 466, y));
        }
        // A row without a last result shows its sum whole, even when gaps are on.
        ZELK_TRY(draw_time_text(
            screen, lobby_time_text(row.result_sum(), gaps && row.last_result() != -1, rows[0].result_sum()), 631, y));
        y += screen.port.line_height(name_slot);
    }
    return ok();
}

Status draw_chat_panel(NetScreen& screen) {
    const auto text_image = *net::store::chat_text(screen.store).read();
    std::array<std::uint8_t, 768> text{};
    // Works on a copy of the first 768 bytes, so the stored chat text keeps the lines that
    // drop_old_lines leaves out here.
    std::copy_n(text_image.all().begin(), 768, text.begin());
    const auto shown = drop_old_lines(text);
    const auto end = std::find(shown.begin(), shown.end(), std::uint8_t{0});
    std::int32_t y = chat_panel_y;
    std::string_view rest(reinterpret_cast<const char*>(shown.data()), static_cast<std::size_t>(end - shown.begin()));
    const std::int32_t step = screen.port.line_height(latency_slot);
    while (!rest.empty()) {
        const std::size_t feed = rest.find('\n');
        ZELK_TRY(screen.port.print_text(rest.substr(0, feed), latency_slot, chat_panel_x, y));
        // The last line may lack a line feed. "a\nb" draws a at 332 and b one step lower; with a
        // feed at the very end, the rest is empty and the loop condition stops it.
        if (feed == std::string_view::npos) break;
        rest.remove_prefix(feed + 1);
        y += step;
    }
    // The line being typed has a fixed place six steps below the panel's top, however few chat
    // lines are above it. Without a NUL, all 64 bytes are taken.
    const auto typed_image = *net::store::chat_entry(screen.store).read();
    std::array<std::uint8_t, 64> typed{};
    std::copy_n(typed_image.all().begin(), 64, typed.begin());
    const auto typed_end = std::find(typed.begin(), typed.end(), std::uint8_t{0});
    (void)ZELK_TRY(net::draw_lobby_line(screen.port, screen.store,
                                        std::string_view(reinterpret_cast<const char*>(typed.data()),
                                                         static_cast<std::size_t>(typed_end - typed.begin())),
                                        chat_panel_y + 6 * step));
    return ok();
}

}  // namespace

// -1 means that the player has no last result.
std::int32_t LobbyRow::last_result() const { return record_i32(record, 8); }
std::int32_t LobbyRow::result_sum() const { return record_i32(record, 12); }

// Rows with a last result go first, then the smaller sum, then the smaller last result. Times
// compare as unsigned, so a sum of -1 counts as the largest. Full ties answer false, so equal rows
// are not swapped.
bool row_goes_after(const LobbyRow& a, const LobbyRow& b) {
    const bool a_has = a.last_result() != -1, b_has = b.last_result() != -1;
    if (!a_has && b_has) return true;
    if (a_has != b_has) return false;
    const auto a_sum = static_cast<std::uint32_t>(a.result_sum()), b_sum = static_cast<std::uint32_t>(b.result_sum());
    if (a_sum != b_sum) return a_sum > b_sum;
    // Both rows have a last result or neither has at this point, so testing one is enough.
    if (a_has) {
        const auto a_last = static_cast<std::uint32_t>(a.last_result()), b_last = static_cast<std::uint32_t>(b.last_result());
        if (a_last != b_last) return a_last > b_last;
    }
    // Ascending ids with an empty id last, as the table is meant to read.
    return b.id != 0 && (a.id == 0 || b.id < a.id);
}

Result<std::array<LobbyRow, 8>> lobby_rows(net::NetStore& store) {
    const std::uint32_t count = net::store::human_players(store);
    // Checked before sorting, as the count bounds the indexes into the eight rows.
    if (count > 8) return Error::bad_input(std::string(more_than_eight_players));
    std::array<LobbyRow, 8> rows{};
    for (std::size_t i = 0; i < 8; ++i) {
        rows[i].name = store.players[i].name.read();
        rows[i].record = store.players[i].record.read();
        rows[i].id = store.players[i].id;
    }
    // A bubble sort: with 3 players the first pass compares rows 0-1 and 1-2, the second 0-1.
    // Writing pass + 1 < count instead of pass < count - 1 keeps a count of 0 from wrapping round.
    // Slots past the count stay where they are.
    for (std::uint32_t pass = 0; pass + 1 < count; ++pass)
        for (std::uint32_t i = 0; i + 1 < count - pass; ++i)
            if (row_goes_after(rows[i], rows[i + 1])) std::swap(rows[i], rows[i + 1]);
    return rows;
}

std::uint32_t car_glyph(std::uint8_t car) {
    // Car 24 gives glyph 68 + 25 = 93, car 25 gives 92, and car 3 gives 71.
    const std::uint8_t shown = car == 24 ? 25 : car == 25 ? 24 : car;
    return car_glyphs + shown;
}

std::string lobby_time_text(std::int32_t value, bool gap_rule, std::int32_t first) {
    constexpr std::uint32_t hours_always_shown = 1;
    return strings::format::time_or_gap(hours_always_shown, static_cast<std::uint32_t>(value), gap_rule,
                                         static_cast<std::uint32_t>(first));
}

// 1500 becomes "999 ms", which bounds the column's width.
std::string latency_text(std::uint32_t milliseconds) { return fmt::format("{} ms", std::min(milliseconds, 999u)); }

Result<std::string_view> time_text_shown(std::string_view text) {
    const std::size_t end = text.find('\0');
    // Eleven characters pass and twelve are refused; a text without a NUL is measured by its whole
    // size.
    if ((end == std::string_view::npos ? text.size() : end) > 11) return Error::bad_input(std::string(time_text_unended));
    return text.substr(0, end);
}

Status draw_time_text(NetScreen& screen, std::string_view text, std::int32_t x, std::int32_t y) {
    const std::string_view shown = ZELK_TRY(time_text_shown(text));
    if (shown.empty()) return ok();
    return screen.port.print_text(shown, time_slot, x, y);
}

// Latency is kept by the owning machine, so the player's id is first turned into its owner. No
// session, an unknown id, a player owned by the host's peer id or an owner not yet measured gives
// no value.
std::optional<std::uint32_t> player_latency(net::NetStore& store, std::uint32_t id) {
    const std::shared_ptr<net::SessionLayer> layer = *store.session.lock();
    // The shared pointer is copied, which keeps the layer alive for this call even if the store
    // lets go of it meanwhile.
    const auto session = layer ? layer->session() : nullptr;
    if (!session) return std::nullopt;
    // Held until the return, so both lookups see one state and the value is copied out before the
    // lock goes.
    std::lock_guard hold(session->state_lock);
    const auto player = session->state().players.find(id);
    if (player == session->state().players.end() || player->second.owner == net::dp_session::host_peer_id)
        return std::nullopt;
    const auto latency = session->state().latency.find(player->second.owner);
    if (latency == session->state().latency.end()) return std::nullopt;
    return latency->second;
}

Status draw_course_heading(NetScreen& screen) {
    // Bounded by the slot count because the number indexes the store's player array.
    const std::uint32_t count = std::min<std::uint32_t>(net::store::human_players(screen.store), net::player_slot_count);
    for (std::uint32_t slot = 0; slot < count; ++slot) {
        const net::PlayerRecord record = screen.store.players[slot].record.read();
        if ((record[0] & net::player_flags::hosts) == 0) continue;
        // The top bit is no part of the course number: 0x85 names course 5. The first slot with
        // the host flag decides, and later ones are not looked at.
        const auto name = screen.port.course_name_text(record[4] & 0x7F);
        if (!name) return ok();
        std::string text;
        ZELK_TRY(screen.port.push_id_text(text, *name));
        return screen.port.print_text(text, heading_slot, 168, table_heading_y);
    }
    return ok();
}

Status draw_lobby_frame(NetScreen& screen) {
    net::ScreenPort& port = screen.port;
    // Without the screen lock the frame is skipped and counts as success, so the lobby goes on.
    if (!port.lock_screen()) {
        port.clear_screen_lock();
        return ok();
    }
    // The steps run in a lambda so that a failing one returns to this function, not to its caller,
    // and the screen lock is cleared on either path.
    const auto drawn = [&]() -> Status {
        const std::uint32_t count = net::store::human_players(screen.store);
        if (count > 8) return Error::bad_input(std::string(more_than_eight_players));
        ZELK_TRY(port.wash());
        ZELK_TRY(port.print_game_text(last_result_heading, heading_slot, 538, table_heading_y));
        ZELK_TRY(port.print_game_text(result_sum_heading, heading_slot, 704, table_heading_y));
        ZELK_TRY(draw_course_heading(screen));
        // The count check above keeps 8 - count from wrapping. With 3 humans and 7 computer cars
        // wanted, 5 are shown, and the text taken is the fifth after bots_text.
        const std::uint32_t bots = std::min(net::host_computer_cars(screen.store), 8 - count);
        ZELK_TRY(port.print_text(port.added_text(static_cast<strings::TextId>(bots_text + bots)), heading_slot, 376,
                                 table_heading_y));
        if (count > 0) {
            const std::array<LobbyRow, 8> rows = ZELK_TRY(lobby_rows(screen.store));
            ZELK_TRY(draw_table_rows(screen, rows, count));
        }
        ZELK_TRY(draw_chat_panel(screen));
        ZELK_TRY(draw_lobby_buttons(screen));
        ZELK_TRY(port.draw_hline(0, 328, 800, 7));
        ZELK_TRY(port.draw_hline(0, 490, 800, 7));
        return ok();
    }();
    port.clear_screen_lock();
    // A frame that failed halfway is not shown; its error is returned once the lock is cleared.
    if (!drawn.ok()) return drawn;
    port.show_frame();
    return ok();
}

}  // namespace zelk::menu::net_screens
