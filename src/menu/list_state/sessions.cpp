/*
 * Lets the player pick a found session from a list that is searched again while it is shown, then
 * opens the picked one, asking for a password when its row is locked. choose_session draws,
 * searches and takes one key per turn and hands back a row index, with which join_chosen_session
 * reads the row from the store. Sessions are matched by their 16-byte id, because a search can
 * move a session to another row. The highlight and blink ticks live in the screen's list state,
 * which the password prompt shares.
 */
#include "menu/list_state/sessions.hpp"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "menu/list_state/list_step.hpp"
#include "menu/list_state/lists.hpp"
#include "menu/net_screens/screen_lines.hpp"
#include "menu/net_screens/text_field.hpp"
#include "net/connection_list.hpp"
#include "net/kept_passwords.hpp"
#include "net/log_texts.hpp"
#include "net/store.hpp"
#include "net/text_edit.hpp"

namespace zelk::menu::list_state {
namespace {

constexpr std::string_view sessions_name = "menu::list_state::sessions", prompt_name = "menu::list_state::password_prompt";
constexpr strings::TextId sessions_caption = 336, no_sessions_caption = 338;
constexpr std::uint32_t password_prompt_slot = 37, password_slot = 24, password_measure_slot = 20;
constexpr std::int32_t password_prompt_x = 400, password_prompt_y = 128, password_x = 380, password_y = 176;
constexpr std::uint8_t password_edit_kind = 3;

// The id is copied out by value, so it still names the session after the rows have changed.
std::array<std::uint8_t, 16> session_id_of(const net::SessionRow& row) {
    std::array<std::uint8_t, 16> id{};
    std::memcpy(id.data(), row.data() + net::session_row_id, id.size());
    return id;
}

// The first row carrying the id, or none.
Result<std::optional<std::uint32_t>> session_with_id(NetScreen& screen, const std::array<std::uint8_t, 16>& id) {
    // A row that cannot be read ends the look-up with its error instead of being skipped; with no
    // sessions found the answer is none.
    for (std::uint32_t index = 0; index < screen.store.sessions_found; ++index)
        if (session_id_of(ZELK_TRY(net::session_row(screen.store, index))) == id) return std::optional<std::uint32_t>(index);
    return std::optional<std::uint32_t>();
}

// The search again, the highlight put back on the session it was on.
Result<bool> refresh_sessions(NetScreen& screen, const SessionCalls& calls) {
    net::NetStore& store = screen.store;
    // Stamped before the search, so the next one is timed from here even when this one does not
    // run.
    net::store::set_last_sessions_refresh(store, screen.port.game_clock());
    const bool listed_before = store.sessions_found > 0;
    // A copy, so the list state is not held while the search runs.
    const ListState before = *screen.list.read();
    std::array<std::uint8_t, 16> kept{};
    if (listed_before) {
        // Rows on show need a lit one, since its id is what the highlight is carried over by.
        if (!before.highlight_on) return Error::bad_input(std::string(none_lit));
        kept = session_id_of(ZELK_TRY(net::session_row(store, before.highlighted)));
        std::memcpy(net::store::chosen_session_id(store).write()->data(), kept.data(), kept.size());
    }
    // The flag is 0 for the length of the search and is put back before the result is looked at,
    // so a failed search restores it too. Whatever non-zero value it had comes back as 1.
    const std::uint32_t other = store.other_provider.exchange(0);
    const Result<bool> ran = calls.find_sessions();
    if (other != 0) store.other_provider.store(1);
    if (!ran.ok()) return ran.error();
    if (!*ran) return false;
    std::optional<std::uint32_t> again;
    if (listed_before) again = ZELK_TRY(session_with_id(screen, kept));
    auto list = screen.list.write();
    list->highlight_on = 1;
    if (again) {
        // The first row shown moves by as much as the lit session did, which keeps that session on
        // the same screen line: first 3 and lit 5, found again at 9, gives first 7. Moving from 8
        // to 2 with first 3 gives -3, held at 0; the signed 64-bit sum keeps that from wrapping.
        const std::int64_t moved = std::int64_t{list->first_shown} + *again - before.highlighted;
        list->first_shown = store.sessions_found <= rows_shown ? 0 : static_cast<std::uint32_t>(std::max<std::int64_t>(0, moved));
        list->highlighted = *again;
    } else {
        // Nothing was listed before, or the lit session is gone: start again from the top row.
        list->highlighted = 0;
        list->first_shown = 0;
    }
    list->now_tick = screen.port.input_tick();
    return true;
}

std::optional<std::uint32_t> no_session_chosen(NetScreen& screen) {
    screen.list.write()->highlight_on = 0;
    return std::nullopt;
}

// Stops at the first zero byte, or takes all 64 when there is none, so the cell need not be
// terminated.
std::string prompt_typed_bytes(net::NetStore& store) {
    const auto cell = net::store::typed_text(store).read();
    const auto* bytes = cell->data();
    return std::string(reinterpret_cast<const char*>(bytes), std::find(bytes, bytes + 64, std::uint8_t{0}) - bytes);
}

// Ends the edit and zeroes the whole cell, so the password does not stay in the shared typed text.
void wipe_prompt_text(net::NetStore& store) {
    store.text_edit_a.write()->active = 0;
    std::memset(net::store::typed_text(store).write()->data(), 0, 64);
}

Status draw_password_prompt(NetScreen& screen, strings::TextId prompt) {
    net::ScreenPort& port = screen.port;
    // Without the lock this frame is skipped and counts as drawn; the prompt goes on and tries
    // again next turn.
    if (!port.lock_screen()) {
        port.clear_screen_lock();
        return ok();
    }
    // The drawing sits in a lambda so that a failing step returns here and the screen lock is
    // still cleared below. The frame is shown only after the lock is cleared and all steps
    // succeeded.
    const Status drawn = [&]() -> Status {
        ZELK_TRY(port.wash());
        ZELK_TRY(port.print_game_text(prompt, password_prompt_slot, password_prompt_x, password_prompt_y));
        port.stamp_text_entry(password_y);
        port.stamp_masked_entry();
        // One star for each typed byte, so the text itself never reaches the screen.
        std::string shown(prompt_typed_bytes(screen.store).size(), '*');
        ZELK_TRY(port.push_id_text(shown, net_screens::edit_mark_text));
        (void)ZELK_TRY(net_screens::put_text_line(port, shown));
        return port.print_text(shown, password_slot, password_x, password_y);
    }();
    port.clear_screen_lock();
    if (!drawn.ok()) return drawn;
    port.show_frame();
    return ok();
}

// The password typed, or none when the player left the prompt.
Result<std::optional<std::string>> ask_password(NetScreen& screen, strings::TextId prompt) {
    net::NetStore& store = screen.store;
    net::ScreenPort& port = screen.port;
    // A zero first byte makes the text empty, so a retry does not start with the refused password.
    net::store::typed_text(store).write_byte(0, 0);
    net::store::begin_text_edit(store, store.text_edit_a, 0, password_edit_kind, password_measure_slot);
    screen.list.write()->blink_base = port.input_tick();
    std::optional<std::string> password;
    net_screens::note_takes_keys(prompt_name, fmt::format("text {}", prompt));
    // Each way out of the loop returns into this function, which lets the text be wiped once
    // below, on errors as well.
    const Status asked = [&]() -> Status {
        for (;;) {
            port.follow_window();
            if (port.quit()) return ok();
            ZELK_TRY(draw_password_prompt(screen, prompt));
            screen.list.write()->now_tick = port.input_tick();
            const std::uint8_t key = port.take_key();
            net_screens::note_key_taken(prompt_name, key);
            if (key == key_escape) {
                (void)ZELK_TRY(port.edit_step(store.text_edit_a, key));
                return ok();
            }
            if (key == 0) port.sleep_ms(net_screens::idle_sleep_ms);
            // Read before the edit step and acted on after it: a quit already asked for gives no
            // password, even if this key ended the edit.
            const bool quit_before = port.quit();
            const std::uint8_t stepped = ZELK_TRY(port.edit_step(store.text_edit_a, key));
            if (quit_before) return ok();
            if (stepped == gfx::edit_not_editing) {
                // Copied before the wipe. Ending the edit with nothing typed gives an empty
                // password, which is not the same as none.
                password = prompt_typed_bytes(store);
                return ok();
            }
        }
    }();
    wipe_prompt_text(store);
    if (!asked.ok()) return asked.error();
    return password;
}

void set_join_password_text(std::string_view text) {
    net::set_join_password(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), text.size());
}

}  // namespace

std::atomic<bool>& back_to_list() {
    // One flag for the whole process, atomic so that setting and reading it need no lock.
    static std::atomic<bool> flag{false};
    return flag;
}

Result<std::string> session_row_text(NetScreen& screen, std::uint32_t index, const std::string& lock_mark) {
    const net::SessionRow row = ZELK_TRY(net::session_row(screen.store, index));
    std::array<std::uint8_t, 64> name{};
    if (row[net::session_row_password] == 1) {
        const auto* bytes = row.data();
        // The mark takes its bytes from the end of the name: a 2-byte mark and a 62-byte name make
        // 64, cut to 63, which leaves the last byte of the zeroed array as the terminator.
        std::string whole = lock_mark + std::string(reinterpret_cast<const char*>(bytes),
                                                    std::find(bytes, bytes + 63, std::uint8_t{0}) - bytes);
        whole.resize(std::min<std::size_t>(whole.size(), 63));
        std::memcpy(name.data(), whole.data(), whole.size());
    } else {
        std::memcpy(name.data(), row.data(), name.size());
    }
    return std::string(ZELK_TRY(network_name_text(name)));
}

Result<std::optional<std::uint32_t>> choose_session(NetScreen& screen, const SessionRequest& request,
                                                    const SessionCalls& calls) {
    net::ScreenPort& port = screen.port;
    net::NetStore& store = screen.store;
    open_list(*screen.list.write(), port.input_tick());
    // Counts as a search just made: opened at clock 5000, the list is first searched again at 6000
    // or later.
    net::store::set_last_sessions_refresh(store, port.game_clock());
    net_screens::note_takes_keys(sessions_name);
    for (;;) {
        port.follow_window();
        if (port.quit()) return no_session_chosen(screen);
        const std::string lock_mark = port.added_text(lock_mark_text);
        const std::uint32_t shown = store.sessions_found;
        ZELK_TRY(draw_list_frame(screen, shown > 0 ? sessions_caption : no_sessions_caption, shown,
                                 [&](std::uint32_t index) { return session_row_text(screen, index, lock_mark); }));
        if (port.game_clock() - net::store::last_sessions_refresh(store) >= sessions_refresh_ms) {
            if (!ZELK_TRY(refresh_sessions(screen, calls))) return no_session_chosen(screen);
        }
        screen.list.write()->now_tick = port.input_tick();
        const std::uint8_t key = port.take_key();
        if (key == 0) port.sleep_ms(net_screens::idle_sleep_ms);
        net_screens::note_key_taken(sessions_name, key);
        // Read again because the search above may have changed the count since the frame was
        // drawn.
        const std::uint32_t count = store.sessions_found;
        // A requested session is lit and returned before the key is looked at. If it is not listed
        // yet, the turn goes on as for a player's choice and the id is tried again next turn.
        if (count > 0 && request.kind == 2) {
            if (const auto found = ZELK_TRY(session_with_id(screen, request.id))) {
                auto list = screen.list.write();
                list->highlight_on = 1;
                list->highlighted = *found;
                return found;
            }
        }
        if (count > 0 && request.kind == 1) {
            const ListState list = *screen.list.read();
            if (!list.highlight_on) return Error::bad_input(std::string(none_lit));
            return std::optional<std::uint32_t>(list.highlighted);
        }
        if (count > 0) {
            auto list = screen.list.write();
            // A key that moved the highlight is used up here, and the blink restarts from this
            // tick.
            if (step(*list, key, count)) {
                list->blink_base = list->now_tick;
                continue;
            }
        }
        // Escape also leaves an empty list, while Return needs at least one row and otherwise
        // falls through to the common keys.
        if (key == key_escape) return no_session_chosen(screen);
        if (count > 0 && key == key_return) {
            const ListState list = *screen.list.read();
            if (!list.highlight_on) return Error::bad_input(std::string(none_lit));
            return std::optional<std::uint32_t>(list.highlighted);
        }
        ZELK_TRY(port.common_key(key));
    }
}

Result<bool> join_chosen_session(NetScreen& screen, std::uint32_t index, const SessionCalls& calls) {
    net::NetStore& store = screen.store;
    ZELK_TRY(calls.show_wait_notice());
    net::write_log_text_and(net::log_text::join_session, std::to_string(static_cast<std::int32_t>(index)), 1);
    // Checked after the wait notice and the log line, so both appear even when there is no session
    // object to join with.
    if (*store.session.lock() == nullptr) return false;
    const net::SessionRow row = ZELK_TRY(net::session_row(store, index));
    const std::array<std::uint8_t, 16> id = session_id_of(row);
    std::memcpy(net::store::chosen_session_id(store).write()->data(), id.data(), id.size());
    // Cleared before the id is written, as the other order would wipe the id again.
    net::store::clear_session_description(store);
    {
        auto description = store.description.lock();
        std::memcpy(description->instance_id.data(), id.data(), id.size());
    }
    back_to_list().store(false);
    // An open session is tried with an empty password, not one left from an earlier join.
    set_join_password_text({});
    if (row[net::session_row_password] != 1) {
        const bool joined = ZELK_TRY(calls.open_join());
        set_join_password_text({});
        return joined;
    }
    strings::TextId prompt = password_prompt_text;
    for (;;) {
        const std::optional<std::string> password = ZELK_TRY(ask_password(screen, prompt));
        if (!password) {
            back_to_list().store(true);
            return false;
        }
        set_join_password_text(*password);
        // The result is kept rather than returned at once, so the password can be cleared before
        // an error goes up.
        const Result<bool> joined = calls.open_join();
        if (!joined.ok()) {
            set_join_password_text({});
            return joined.error();
        }
        if (*joined) {
            set_join_password_text({});
            return true;
        }
        // Only a refused password asks again, with the other prompt text; any other failed join
        // ends here with false.
        if (!calls.password_refused()) {
            set_join_password_text({});
            return false;
        }
        prompt = password_wrong_text;
    }
}

}  // namespace zelk::menu::list_state
