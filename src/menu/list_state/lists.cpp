/*
 * Draws a network screen's list and runs the loop in which the player picks a connection from it.
 * Each turn draws a frame, takes the tick and one key, offers the key to step, and only then looks
 * at Escape, Return and the common keys. Loop and drawing share the screen's list state: the loop
 * writes highlight and ticks, the drawing reads them.
 */
#include "menu/list_state/lists.hpp"

#include "menu/list_state/list_step.hpp"
#include "menu/net_screens/screen_lines.hpp"
#include "net/connection_list.hpp"
#include "net/store.hpp"

namespace zelk::menu::list_state {
namespace {

constexpr std::string_view connections_name = "menu::list_state::connections";
constexpr strings::TextId connections_caption = 334;
constexpr std::uint32_t list_caption_slot = 48, row_slot = 24, lit_row_slot = 21;
constexpr std::int32_t list_caption_x = 790, list_caption_y = 111, row_x = 400, first_row_y = 155;
// The line that names a list's keys, in the band over the rows as the lobby's names its buttons'
// (the project's own text and place), in the chat's typeface.
constexpr strings::TextId list_keys_text = 0x20D6;
constexpr std::uint32_t list_keys_slot = 15;
constexpr std::int32_t list_keys_x = 10, list_keys_y = 72;
// The marks either side of the highlighted row, in both phases of its blink, so that the row a
// Return takes stands out whenever the screen is looked at (the project's own look, as the slot
// pages mark their lit slot).
constexpr std::string_view lit_row_before = "> ", lit_row_after = " <";

}  // namespace

Status draw_list_frame(NetScreen& screen, strings::TextId caption, std::uint32_t count,
                       const std::function<Result<std::string>(std::uint32_t)>& row_text) {
    net::ScreenPort& port = screen.port;
    // A failed lock skips this frame but still counts as success, so the caller's loop keeps
    // taking keys and tries again next turn.
    if (!port.lock_screen()) {
        port.clear_screen_lock();
        return ok();
    }
    // The drawing is a lambda so that an early return from ZELK_TRY still reaches the unlocking
    // below.
    const auto drawn = [&]() -> Status {
        ZELK_TRY(port.wash());
        ZELK_TRY(port.print_game_text(caption, list_caption_slot, list_caption_x, list_caption_y));
        ZELK_TRY(port.print_text(port.added_text(list_keys_text), list_keys_slot, list_keys_x, list_keys_y));
        // One copy serves the whole frame, so highlight, scroll and blink agree across all rows.
        const ListState list = *screen.list.read();
        std::int32_t y = first_row_y;
        for (std::uint32_t r = 0; r < rows_shown; ++r) {
            const std::uint32_t index = list.first_shown + r;
            // A short list ends early: with 3 rows, index 3 stops the loop.
            if (index >= count) break;
            const bool chosen = list.highlight_on && list.highlighted == index;
            const std::uint32_t slot = chosen && blink_lit(list) ? lit_row_slot : row_slot;
            std::string text = ZELK_TRY(row_text(index));
            if (chosen) text = std::string(lit_row_before) + text + std::string(lit_row_after);
            ZELK_TRY(port.print_text(text, slot, row_x, y));
            // The next row starts below this one by the height of the slot it was printed in.
            y += port.line_height(slot);
        }
        return ok();
    }();
    port.clear_screen_lock();
    if (!drawn.ok()) return drawn;
    port.show_frame();
    return ok();
}

Result<std::optional<std::uint32_t>> choose_connection(NetScreen& screen) {
    net::ScreenPort& port = screen.port;
    open_list(*screen.list.write(), port.input_tick());
    // Read once, so drawing and stepping use the same count for as long as the list is open.
    const std::uint32_t count = screen.store.connection_count;
    const auto row = [&](std::uint32_t index) -> Result<std::string> {
        const auto name = ZELK_TRY(net::connection_name(screen.store, index));
        return std::string(ZELK_TRY(network_name_text(name)));
    };
    net_screens::note_takes_keys(connections_name);
    for (;;) {
        port.follow_window();
        if (port.quit()) {
            screen.list.write()->highlight_on = 0;
            return std::optional<std::uint32_t>();
        }
        ZELK_TRY(draw_list_frame(screen, connections_caption, count, row));
        screen.list.write()->now_tick = port.input_tick();
        const std::uint8_t key = port.take_key();
        // Key 0 means nothing was pressed; the pause keeps the loop from spinning.
        if (key == 0) port.sleep_ms(net_screens::idle_sleep_ms);
        net_screens::note_key_taken(connections_name, key);
        {
            // The scope ends write access to the list before common_key runs.
            auto list = screen.list.write();
            if (step(*list, key, count)) {
                // Restarting the blink at the current tick shows the row lit straight after a
                // move.
                list->blink_base = list->now_tick;
                continue;
            }
            if (key == key_escape) {
                list->highlight_on = 0;
                return std::optional<std::uint32_t>();
            }
            if (key == key_return) {
                // Return with no row lit gives the same empty answer as Escape.
                if (!list->highlight_on) return std::optional<std::uint32_t>();
                return std::optional<std::uint32_t>(list->highlighted);
            }
        }
        ZELK_TRY(port.common_key(key));
    }
}

}  // namespace zelk::menu::list_state
