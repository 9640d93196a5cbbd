/*
 * Shows six editable settings and a leave item, and writes each finished edit back to the network
 * store. Opening looks up the chosen connection again, closes any running network and lights the
 * first item; then each turn draws, takes one key and hands it either to the running edit or to
 * the menu keys. The lit item in the list state and the edit's row tie the parts together: the
 * item number picks the label, the value shown, the text to edit and the way the result is stored.
 * The typed-text cell is shared by the player count, the port and the password, so one edit runs
 * at a time.
 */
#include "menu/net_screens/settings_screen.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "menu/list_state/list_step.hpp"
#include "menu/list_state/lists.hpp"
#include "menu/net_screens/backdrop.hpp"
#include "menu/net_screens/label_box.hpp"
#include "menu/net_screens/screen_lines.hpp"
#include "menu/net_screens/text_field.hpp"
#include "net/connection_list.hpp"
#include "net/destroy.hpp"
#include "net/kept_passwords.hpp"
#include "net/store.hpp"
#include "net/text_edit.hpp"
#include "settings/parse_number.hpp"

namespace zelk::menu::net_screens {
namespace {

using list_state::key_down;
using list_state::key_escape;
using list_state::key_return;
using list_state::key_up;

// The index here is the item number used in the switches below: 0 connection, 1 session name, 2
// most players, 3 host address, 4 port, 5 password. A change of order must be made in all of them.
constexpr std::array<strings::TextId, 6> settings_labels{355, 356, 357, 358, 0x20C2, 0x20D0};
constexpr std::int32_t settings_first_y = 146, settings_label_x = 400, value_below_label = 32;
constexpr std::uint8_t edit_session_name = 1, edit_host_address = 2, edit_typed_text = 3;
constexpr std::string_view settings_screen_name = "menu::net_screens::settings_screen";
constexpr std::string_view settings_value_refusal = "a text line's bytes";
constexpr std::string_view settings_text_without_end = "a text without its end in its buffer";

enum class SettingsTurn { next, leave };

std::array<std::uint8_t, 64> settings_cell_bytes(PlainBuffer<64>& cell) {
    std::array<std::uint8_t, 64> bytes{};
    std::memcpy(bytes.data(), cell.read()->data(), bytes.size());
    return bytes;
}

// Stricter than settings_typed_text: a cell with no NUL in its 64 bytes is an error, not a text of
// 64 characters.
Result<std::string> settings_cell_text(PlainBuffer<64>& cell) {
    const auto bytes = settings_cell_bytes(cell);
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    if (end == bytes.end()) return Error::bad_input(std::string(settings_text_without_end));
    return std::string(bytes.begin(), end);
}

// The typed text's bytes before its first NUL (all 64 when there is none).
std::string settings_typed_text(net::NetStore& store) {
    const auto bytes = settings_cell_bytes(net::store::typed_text(store));
    return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), std::uint8_t{0}));
}

// Rows and items share one numbering, because begin_item_edit passes the item number as the row of
// the edit.
bool settings_editing_item(net::NetStore& store, std::uint32_t item) {
    const auto edit = store.text_edit_a.read();
    return edit->active != 0 && edit->row == item;
}

Result<std::string> settings_item_value(NetScreen& screen, std::uint32_t item) {
    net::NetStore& store = screen.store;
    switch (item) {
        case 0: return settings_cell_text(net::store::chosen_connection_name(store));
        case 1: return settings_cell_text(net::store::session_name(store));
        case 3: return settings_cell_text(net::store::host_address(store));
        case 2:
        case 4: {
            // During an edit the typed text is shown even when empty, so the placeholder for a
            // zero value appears only once the edit is over.
            if (settings_editing_item(store, item)) return settings_typed_text(store);
            const std::uint32_t value =
                item == 2 ? net::store::most_players(store) : net::store::port_or_default(store);
            if (value == 0) {
                std::string text;
                ZELK_TRY(screen.port.push_id_text(text, empty_field_text));
                (void)ZELK_TRY(put_text_line(screen.port, text));
                return text;
            }
            return std::to_string(value);
        }
        default: {
            // A kept password is a key, not its text: eight stars stand for it, whatever its length.
            constexpr std::size_t kept_password_stars = 8;
            // While the password is edited there is one star for each typed byte, so "abc" shows
            // three; with no edit and no key the field is empty.
            const std::size_t stars = settings_editing_item(store, item) ? settings_typed_text(store).size()
                                      : net::host_password_key()   ? kept_password_stars
                                                                   : 0;
            return std::string(stars, '*');
        }
    }
}

Status draw_settings(NetScreen& screen) {
    ZELK_TRY(screen.port.wash());
    std::int32_t y = settings_first_y;
    for (std::uint32_t item = 0; item < settings_labels.size(); ++item) {
        // The row stamped is that of the edited item's label, taken before y moves on to the next
        // item.
        if (settings_editing_item(screen.store, item)) screen.port.stamp_text_entry(y);
        (void)ZELK_TRY(draw_label_box(screen, screen.store.text_edit_a,
                                      LabelBox{settings_labels[item], false, false, settings_label_x, y, item}));
        const std::string value = ZELK_TRY(settings_item_value(screen, item));
        // The field returns the y of the next label, so later items follow from the height of
        // earlier ones. The first label stands at 146 and its value at 178.
        y = ZELK_TRY(draw_text_field(screen, value, item, y + value_below_label));
    }
    return draw_leave_item(screen);
}

void draw_settings_turn(NetScreen& screen, Status& failure) {
    net::ScreenPort& port = screen.port;
    // A failed lock is not an error: this turn's picture is skipped, failure stays as the caller
    // set it, and the next turn tries again.
    if (!port.lock_screen()) {
        port.clear_screen_lock();
        return;
    }
    failure = draw_settings(screen);
    // The lock is cleared before the result is looked at, so a failed drawing does not leave the
    // screen locked. Only a complete picture is shown.
    port.clear_screen_lock();
    if (failure.ok()) port.show_frame();
}

// The typed text set to the bytes and a NUL.
Status set_settings_typed_text(net::NetStore& store, std::string_view bytes) {
    std::string text(bytes);
    // Without the NUL, "80" written over "2302" would read back as "8002".
    text.push_back('\0');
    return net::store::typed_text(store).write_at(0, text, settings_value_refusal);
}

Status apply_settings_edit(NetScreen& screen) {
    net::NetStore& store = screen.store;
    // The finished edit is matched to its setting by the lit item, not by the edit's row. This
    // holds because the screen's loop sends no key to the menu while an edit is active, so the
    // light cannot move.
    const ListState list = *screen.list.read();
    if (!list.highlight_on) return Error::bad_input(std::string(list_state::none_lit));
    const std::array<std::uint8_t, 64> typed = settings_cell_bytes(net::store::typed_text(store));
    switch (list.highlighted) {
        case 1:
            // The name is edited in its own cell, so an emptied name is put back from the copy
            // saved with the edit. The host address is also edited in place but may stay empty,
            // and so falls to the default case.
            if (net::store::session_name(store).read_byte(0) == 0) {
                auto edit = store.text_edit_a.write();
                return copy_text_field(net::store::session_name(store), edit->saved);
            }
            return ok();
        case 2:
            net::store::set_most_players(store, most_players_from(settings::parse_number(typed), screen.language_code));
            return ok();
        case 4: net::store::set_port(store, port_from(settings::parse_number(typed))); return ok();
        case 5: net::set_host_password(typed, typed.size()); return ok();
        default: return ok();
    }
}

// The network closed again: nothing networked, the receive worker's signal awaited, the session
// layer gone.
Status close_settings_network(NetScreen& screen) {
    net::NetStore& store = screen.store;
    store.race_networked.store(0);
    while (store.signalled.load() != 0) {
        screen.port.sleep_ms(idle_sleep_ms);
        screen.port.follow_window();
        // Quitting alone does not end the wait; the worker must also have ended, so that the
        // session layer is not destroyed while it still runs. The window is followed on each round
        // so that a quit can be noticed.
        if (screen.port.quit() && store.worker_ended.load() != 0) break;
    }
    return net::destroy_dplay(store);
}

void clear_chosen_connection(net::NetStore& store) {
    // Id and name are cleared together, so that no name is shown for a connection that is no
    // longer chosen.
    for (std::size_t k = 0; k < 16; ++k) net::store::chosen_connection_id(store).write_byte(k, 0);
    for (std::size_t k = 0; k < 64; ++k) net::store::chosen_connection_name(store).write_byte(k, 0);
}

Status open_settings(NetScreen& screen) {
    net::NetStore& store = screen.store;
    net::store::set_role(store, 0);
    ZELK_TRY(show_lobby_backdrop(screen));
    bool found = false;
    if (ZELK_TRY(net::connection_found(store))) {
        net::ProviderId chosen{};
        const auto id = *net::store::chosen_connection_id(store).read();
        std::memcpy(chosen.data(), id.data(), chosen.size());
        // The choice is looked up by its id, since its index in the list may differ from before.
        // If it is not found, both cells are cleared below.
        if (const auto index = ZELK_TRY(net::find_connection(store, chosen))) {
            ZELK_TRY(net::connection_record(store, *index));
            found = true;
        }
    }
    if (!found) clear_chosen_connection(store);
    ZELK_TRY(close_settings_network(screen));
    store.text_edit_a.write()->active = 0;
    auto list = screen.list.write();
    // Taken from the port because now_tick is first refreshed in the screen's loop and may still
    // be old here.
    list->blink_base = screen.port.input_tick();
    list->highlight_on = 1;
    list->highlighted = 0;
    return ok();
}

Status choose_settings_connection(NetScreen& screen) {
    if (ZELK_TRY(net::connection_found(screen.store))) {
        // Leaving the chooser without a choice gives no index, and the earlier connection then
        // stays as it was.
        if (const auto chosen = ZELK_TRY(list_state::choose_connection(screen)))
            ZELK_TRY(net::connection_record(screen.store, *chosen));
    }
    ZELK_TRY(close_settings_network(screen));
    auto list = screen.list.write();
    // The chooser was given the same list state, so the light is set back to the connection item.
    list->highlight_on = 1;
    list->highlighted = 0;
    list->blink_base = list->now_tick;
    return ok();
}

Status begin_item_edit(NetScreen& screen, std::uint32_t item) {
    net::NetStore& store = screen.store;
    switch (item) {
        case 1:
        case 3:
            net::store::begin_text_edit(store, store.text_edit_a, item, item == 1 ? edit_session_name : edit_host_address,
                                        measure_slot);
            break;
        case 2:
        case 4: {
            const std::uint32_t value =
                item == 2 ? net::store::most_players(store) : net::store::port_or_default(store);
            // The edit starts from the present number, which must be in the typed-text cell before
            // the edit begins. For the port this is the default when none is set.
            ZELK_TRY(set_settings_typed_text(store, std::to_string(value)));
            net::store::begin_text_edit(store, store.text_edit_a, item, edit_typed_text, measure_slot);
            break;
        }
        default: {
            // The password is typed anew: only its key is kept.
            ZELK_TRY(set_settings_typed_text(store, {}));
            net::store::begin_text_edit(store, store.text_edit_a, item, edit_typed_text, measure_slot);
            break;
        }
    }
    auto list = screen.list.write();
    list->blink_base = list->now_tick;
    return ok();
}

Result<SettingsTurn> settings_key(NetScreen& screen, std::uint8_t key) {
    if (key == key_escape) return SettingsTurn::leave;
    if (key == key_up || key == key_down || key == key_return) {
        const ListState list = *screen.list.read();
        // Return, up and down all act from the lit item, so a list with nothing lit is an error
        // here; escape is handled before this and works regardless.
        if (!list.highlight_on) return Error::bad_input(std::string(list_state::none_lit));
        if (key == key_return) {
            if (list.highlighted == 0) ZELK_TRY(choose_settings_connection(screen));
            else if (list.highlighted >= leave_item) return SettingsTurn::leave;
            else ZELK_TRY(begin_item_edit(screen, list.highlighted));
            return SettingsTurn::next;
        }
        auto moved = screen.list.write();
        // The light stops at both ends and does not wrap: up on item 0 stays at 0, and down on the
        // leave item stays there.
        moved->highlighted = key == key_up ? (list.highlighted > 0 ? list.highlighted - 1 : 0)
                                           : std::min(list.highlighted + 1, leave_item);
        // The blink starts afresh from this turn's tick whenever the light is moved.
        moved->blink_base = moved->now_tick;
        return SettingsTurn::next;
    }
    ZELK_TRY(screen.port.common_key(key));
    return SettingsTurn::next;
}

}  // namespace

std::uint32_t most_players_from(std::uint32_t typed, std::uint8_t language_code) {
    const std::uint32_t highest = language_code == 2 ? 4 : 8;
    // Read as signed, so a typed number of 2147483648 or more counts as negative and gives 2.
    // Otherwise 1 gives 2, 5 stays 5, and 12 gives 8; with language code 2, both 5 and 12 give 4.
    const std::int32_t value = static_cast<std::int32_t>(typed);
    return std::min(value >= 3 ? typed : 2u, highest);
}

// Only the upper end is limited: 70000 becomes 65535, while 0 stays 0.
std::uint32_t port_from(std::uint32_t typed) { return std::min(typed, 65535u); }

Status settings_screen(NetScreen& screen) {
    net::ScreenPort& port = screen.port;
    ZELK_TRY(open_settings(screen));
    note_takes_keys(settings_screen_name);
    for (;;) {
        port.follow_window();
        if (port.quit()) break;
        Status drawn = ok();
        draw_settings_turn(screen, drawn);
        if (!drawn.ok()) return drawn;
        // Refreshed once a turn, before the key is handled, because the key handlers take their
        // blink start from it.
        screen.list.write()->now_tick = port.input_tick();
        const std::uint8_t key = port.take_key();
        // Sleeps only when no key came, so keys typed quickly are not held up.
        if (key == 0) port.sleep_ms(idle_sleep_ms);
        note_key_taken(settings_screen_name, key);
        // An active edit gets every key, escape and return included, and also the 0 of a turn
        // without one. The new value is stored once the edit step answers that nothing is being
        // edited any more.
        if (screen.store.text_edit_a.read()->active != 0) {
            if (ZELK_TRY(port.edit_step(screen.store.text_edit_a, key)) == gfx::edit_not_editing)
                ZELK_TRY(apply_settings_edit(screen));
            continue;
        }
        if (ZELK_TRY(settings_key(screen, key)) == SettingsTurn::leave) break;
    }
    // Reached by leaving and by quitting alike, so the list is not left lit for whoever uses it
    // next.
    screen.list.write()->highlight_on = 0;
    return ok();
}

}  // namespace zelk::menu::net_screens
