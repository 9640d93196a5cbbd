/*
 * Runs a name entry frame by frame, editing the bytes of the name table directly; the entry record
 * beside it keeps the length, the active byte and, for the slot pages, the old name. Typed
 * characters are taken first, and the frame's last key then acts on the result. Set-up, saved-game
 * and replay names share one path that finds the slot from the page and the highlighted line. A
 * player's name has its own path, because its slot comes from the player record and its old name
 * from the names store.
 */
#include "menu/names/name_entry.hpp"

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "gfx/typefaces/typefaces_draw.hpp"
#include "game_data/players_store.hpp"
#include "menu/screen/screen_world.hpp"
#include "menu/names/entry_state.hpp"
#include "menu/names/name_tables.hpp"
#include "menu/names/slot_page_rows.hpp"
#include "menu/service/setup_slot_file.hpp"
#include "menu_state/menu_flags.hpp"
#include "menu_state/static_menus.hpp"
#include "owners/access.hpp"
#include "saves/saved_games.hpp"
#include "shell/window/loop_handles.hpp"
#include "zelk/base/strings/string_table.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu {
namespace {

constexpr std::uint8_t entry_key_escape = 1, entry_key_backspace = 14, entry_key_return = 28, entry_key_delete = 110;
constexpr std::string_view entry_name_bytes = "a name's bytes";

// The static is built on first use, so a width function can be set before anything has been
// measured.
NameWidth& name_width() {
    static NameWidth width;
    return width;
}

Result<std::uint32_t> measured_width(Owners& owners, std::span<const std::uint8_t> text) {
    if (name_width()) return name_width()(owners, text);
    return gfx::text_width(text, owners.picture->gfx);
}

enum class SlotKind : std::uint8_t { Setup, Savegame, Replay };

// The on-screen keyboard stands clear of the line being typed: the entry's line is stamped as the
// text entry's each frame the entry runs. A slot page's entry stands on its slot's row; any other
// on the running menu's highlighted item's text line.
void stamp_entry_line(std::int32_t line) {
    shell::TextEntry& entry = shell::text_entry();
    // Time and line change under one lock, so a reader that takes it gets both from the same
    // stamp.
    const std::lock_guard hold(entry.lock);
    entry.text_entry_at = std::chrono::steady_clock::now();
    entry.text_entry_y = line;
}

void note_entry_line(MenuOwner& menu, std::optional<std::int32_t> slot_line) {
    if (slot_line) return stamp_entry_line(*slot_line);
    const auto loop = menu.loop_store.read();
    // The table index is current_menu - 1, so 0 would wrap round and a number past menu_count
    // would run off the table. Neither stamps a line, and nor does a menu without an item of the
    // highlighted value.
    if (loop->current_menu == 0 || loop->current_menu > menu_count) return;
    for (const ItemDef& item : static_menu(loop->current_menu - 1).items)
        if (item.value == loop->current_value) return stamp_entry_line(item.text_y);
}

std::uint32_t entry_player(MenuOwner& menu) {
    return system::owner::read(menu.events, [](const EventStore& e) { return e.current_player; });
}

// The width of the name from `at` to its NUL, read within the table ("a read past a text or a
// font's glyph table" when it has none).
Result<std::uint32_t> measure_name(Owners& owners, const names::NameTable& table, std::size_t at) {
    // Reads to the end of the table, not of the slot, so a name without a NUL in its own 32 bytes
    // is measured on into the next slot.
    const std::vector<std::uint8_t> rest = ZELK_TRY(table.read(at, table.size - at, entry_name_bytes));
    const auto end = std::find(rest.begin(), rest.end(), std::uint8_t{0});
    if (end == rest.end()) return Error::bad_input("a read past a text or a font's glyph table");
    return measured_width(owners, std::span<const std::uint8_t>(rest.data(), static_cast<std::size_t>(end - rest.begin())));
}

void set_entry_length(MenuOwner& menu, std::uint32_t length) {
    NameEntryState state = read_entry_state(menu);
    state.length = length;
    write_entry_state(menu, state);
}

// Only the active byte is cleared. Length and saved text stay, and the Return branch of the slot
// entries still reads both after this call.
void end_entry(MenuOwner& menu) {
    NameEntryState state = read_entry_state(menu);
    state.active = 0;
    write_entry_state(menu, state);
}

// The entry's 31 saved bytes and a NUL over the name.
Status restore_text(MenuOwner& menu, const names::NameTable& table, std::size_t at) {
    const NameEntryState state = read_entry_state(menu);
    // The array starts as 32 zeros and 31 are overwritten, so the last byte is the NUL. The
    // entry's length is not touched; a caller that needs it to match the restored name must count
    // it afterwards.
    std::array<std::uint8_t, names::name_room> bytes{};
    std::copy(state.saved.begin(), state.saved.end(), bytes.begin());
    return table.write(at, bytes, entry_name_bytes);
}

// 31 zero bytes over the name; the length 0.
Status clear_name(MenuOwner& menu, const names::NameTable& table, std::size_t at) {
    ZELK_TRY(table.write(at, std::vector<std::uint8_t>(names::name_text, 0), entry_name_bytes));
    set_entry_length(menu, 0);
    return ok();
}

// The length grows by the place of the name's NUL.
Status add_text_length(MenuOwner& menu, const names::NameTable& table, std::size_t at) {
    // Looks through at most 4096 bytes, fewer where the table ends sooner; which of the two limits
    // applied also picks the error text below.
    const std::size_t most = std::min<std::size_t>(4096, table.size > at ? table.size - at : 0);
    if (most == 0) return Error::bad_input("a name runs past its block");
    const std::vector<std::uint8_t> rest = ZELK_TRY(table.read(at, most, entry_name_bytes));
    const auto end = std::find(rest.begin(), rest.end(), std::uint8_t{0});
    if (end == rest.end()) return Error::bad_input(most < 4096 ? "a name runs past its block" : "text without a NUL");
    // Adds to the length rather than setting it, so it gives the name's true length only when
    // called at 0. A restored name of five characters then takes the length from 0 to 5.
    set_entry_length(menu, read_entry_state(menu).length + static_cast<std::uint32_t>(end - rest.begin()));
    return ok();
}

// The characters typed since the last frame, zero bytes skipped, go in while the length is at
// most `most`; one that makes the name wider than the limit is taken out again by `too_wide`
// (given the length before it).
void trace_entry(MenuOwner& menu, std::string_view what);

// The limit `most` is tested before a character goes in, so the name can reach most + 1
// characters: with 29, a character is still taken at length 29 and makes it 30. The callback must
// undo both the byte and the length, since both are already changed when the width is measured.
template <typename TooWide>
Status take_typed(Owners& owners, MenuOwner& menu, const names::NameTable& table, std::size_t at, std::uint32_t most,
                  std::optional<std::int32_t> line, TooWide&& too_wide) {
    note_entry_line(menu, line);
    const std::deque<std::uint8_t> typed = text::take_typed_text();
    for (const std::uint8_t c : typed) {
        if (c == 0) continue;
        // Read anew for each character, because the one before may have raised the length or been
        // taken out again.
        const std::uint32_t length = read_entry_state(menu).length;
        // A character past the limit is dropped, not kept for a later frame, as the whole batch
        // has already been taken.
        if (length > most) continue;
        ZELK_TRY(table.write_byte(at + length, c, entry_name_bytes));
        set_entry_length(menu, length + 1);
        // A refused character does not end the loop. At 230 pixels, one that brings the name to
        // 240 is taken out, and a narrower one after it that brings it to 234 stays.
        if (ZELK_TRY(measure_name(owners, table, at)) > widest_name) ZELK_TRY(too_wide(length));
    }
    // The count is of all bytes taken this frame, zero bytes and refused characters included.
    if (!typed.empty()) trace_entry(menu, fmt::format("{} typed", typed.size()));
    return ok();
}

// The slot of the highlighted line on the kind's page.
Result<std::uint32_t> entry_slot(MenuOwner& menu, SlotKind kind) {
    const std::uint32_t h = menu.loop_store.read()->current_value;
    const auto pages = menu.pages_store.read();
    switch (kind) {
    case SlotKind::Setup: {
        const std::uint32_t slot = pages->pages[page_word::setup] * 30 + h - 1 - (h >= 17 ? 1 : 0);
        if (slot > 99) return Error::bad_input("slot past the name table");
        return slot;
    }
    case SlotKind::Savegame:
    case SlotKind::Replay: {
        const bool saved_game = kind == SlotKind::Savegame;
        const std::uint32_t page = pages->pages[saved_game ? page_word::savegame : page_word::replay];
        const std::uint32_t slot = page * (saved_game ? 10 : 20) + h - 1;
        // Both tables are longer than 100 names; this limit keeps the automatic saves and replays
        // at their ends from being renamed.
        if (slot > 99) return Error::bad_input("highlighted name past the list");
        return slot;
    }
    }
    return Error::bad_input("slot past the name table");
}

names::NameTable table_of(Owners& owners, SlotKind kind) {
    switch (kind) {
    case SlotKind::Setup: return names::setup_names(owners);
    case SlotKind::Savegame: return names::savegame_names(owners);
    case SlotKind::Replay: break;
    }
    return names::replay_names(owners);
}

const names::SlotPageColumns& columns_of(SlotKind kind) {
    switch (kind) {
    case SlotKind::Setup: return names::setup_columns;
    case SlotKind::Savegame: return names::saved_game_columns;
    case SlotKind::Replay: break;
    }
    return names::replay_columns;
}

// The last typed character rubbed out: L = 0 does nothing, more than 31 is refused.
Status backspace_name(MenuOwner& menu, const names::NameTable& table, std::size_t at) {
    const std::uint32_t length = read_entry_state(menu).length;
    // Up to 31 the byte cleared below lies inside the slot: length 31 clears offset 30.
    if (length > 31) return Error::bad_input("text length outside the name");
    if (length == 0) return ok();
    set_entry_length(menu, length - 1);
    return table.write_byte(at + length - 1, 0, entry_name_bytes);
}

// The cursor text and its NUL after the typed characters, cut at the slot's end (a full name
// keeps its NUL as the slot's last byte, so the next slot's name is never reached).
Result<bool> draw_cursor(LoopContext& context, const names::NameTable& table, std::size_t at, bool with_text) {
    std::string cursor;
    if (with_text)
        ZELK_TRY(string_table::push_id_text(string_table::TextContext{context.owners.language->strings}, cursor,
                                            cursor_text_id));
    // Without the cursor text this lone NUL is still written, which wipes a cursor left by an
    // earlier frame.
    cursor.push_back('\0');
    const std::uint32_t length = read_entry_state(context.menu).length;
    if (length > 31) return Error::bad_input("text length outside the name");
    // Length 30 leaves two bytes, one cursor character and the NUL; length 31 leaves one, so only
    // the NUL is written. The result is `with_text` even when the cursor was cut away.
    const std::size_t room = names::name_room - length;
    std::vector<std::uint8_t> bytes(cursor.begin(), cursor.end());
    if (bytes.size() > room) {
        bytes.resize(room);
        bytes.back() = 0;
    }
    ZELK_TRY(table.write(at + length, bytes, entry_name_bytes));
    return with_text;
}

// What the running entry took, for the program log: its own line a frame that took something.
void trace_entry(MenuOwner& menu, std::string_view what) {
    logfile::write_program_line(fmt::format("menu::name_entry: {}, {} characters", what, read_entry_state(menu).length));
}

void trace_entry_key(MenuOwner& menu, std::uint8_t key) {
    // Any nonzero key gets a line, also one that the entry does not act on.
    if (key != 0) trace_entry(menu, fmt::format("key {} taken", key));
}

// One frame of a slot page's entry. Return and Escape leave from inside the switch; every other
// key, or none, goes on to draw the cursor. The result can be true only for replays.
Result<bool> edit_slot_name(LoopContext& context, SlotKind kind) {
    Owners& owners = context.owners;
    MenuOwner& menu = context.menu;
    const std::uint32_t slot = ZELK_TRY(entry_slot(menu, kind));
    const names::NameTable table = table_of(owners, kind);
    const std::size_t at = std::size_t{slot} * names::name_room;
    // These checks come before the typed characters are taken, so a refused frame leaves them
    // waiting.
    if (read_entry_state(menu).length > 31) return Error::bad_input("text length outside the name");
    if (kind == SlotKind::Setup && entry_player(menu) > 3) return Error::bad_input("no current player object");

    const std::int32_t line = names::slot_line(columns_of(kind), slot);
    // The length has already been raised when a name proves too wide, so an ordinary backspace
    // removes the character and the old length passed in is not needed.
    ZELK_TRY(take_typed(owners, menu, table, at, menu.loop_store.read()->entry_max, line, [&](std::uint32_t) -> Status {
        if (kind == SlotKind::Setup) ZELK_TRY(entry_slot(menu, kind));
        return backspace_name(menu, table, at);
    }));

    const std::uint8_t key = screen_world().take_last_key(owners);
    // Called after a key's action, so the logged length is the one the action left.
    const auto traced = [&] { trace_entry_key(menu, key); };
    switch (key) {
    case entry_key_return: {
        // Return on an empty entry keeps the old name: it is put back and its length counted, so
        // that the NUL written below lands right after it and not on its first byte.
        if (read_entry_state(menu).length == 0) {
            ZELK_TRY(restore_text(menu, table, at));
            ZELK_TRY(add_text_length(menu, table, at));
        }
        end_entry(menu);
        const NameEntryState state = read_entry_state(menu);
        // Cuts off the cursor text that the last frame left after the typed characters; it has to
        // happen before the set-up is written.
        ZELK_TRY(table.write_byte(at + state.length, 0, entry_name_bytes));
        if (kind == SlotKind::Setup) {
            // A true value means the set-up was not written. The old name then goes back into the
            // table, though the entry has already ended.
            if (ZELK_TRY(service::write_setup_slot(owners, slot))) {
                logfile::write_program_line(fmt::format("service: the set-up in slot {} was not written", slot));
                ZELK_TRY(restore_text(menu, table, at));
            }
        } else if (kind == SlotKind::Savegame) {
            saves::write_savegame_slot(owners, slot, state.saved);
        }
        traced();
        return false;
    }
    case entry_key_escape:
        // Writes all 32 bytes of the slot, so the cursor text goes along with the typed
        // characters.
        ZELK_TRY(restore_text(menu, table, at));
        end_entry(menu);
        traced();
        if (kind != SlotKind::Replay) return false;
        set_menu_flag(MenuFlag::AskBeforeLeaving, menu, 1);
        return true;
    case entry_key_backspace:
        // Called for its range test alone; the slot number is not used.
        if (kind != SlotKind::Replay) ZELK_TRY(entry_slot(menu, kind));
        ZELK_TRY(backspace_name(menu, table, at));
        break;
    case entry_key_delete: ZELK_TRY(clear_name(menu, table, at)); break;
    default: break;
    }
    traced();
    const std::uint8_t blink = menu.draw_work_store.read()->blink_slow;
    // The set-up cursor is steady, the saved-game one shows only at blink 1 and the replay one at
    // odd values: at 3 a replay shows its cursor and a saved game does not.
    const bool with_text = kind == SlotKind::Setup || (kind == SlotKind::Savegame ? blink == 1 : (blink & 1) != 0);
    const bool drawn = ZELK_TRY(draw_cursor(context, table, at, with_text));
    return kind == SlotKind::Replay && !drawn;
}

}  // namespace

void set_name_width(NameWidth width) {
    name_width() = std::move(width);
}

Result<bool> edit_player_name(LoopContext& context) {
    Owners& owners = context.owners;
    MenuOwner& menu = context.menu;
    const std::uint32_t player = entry_player(menu);
    if (player >= 4) return Error::bad_input("no current player");
    const std::uint32_t slot = system::owner::read(owners.players->players[player],
                                                   [](const PlayerRecord& r) { return r.u32(player_field::name_slot); });
    // Name slots count from 1, and 0 would wrap in the offset below. Slot 3 starts at byte 64.
    if (slot < 1 || slot > 4) return Error::bad_input("a player without a name");
    const std::uint32_t first_length = read_entry_state(menu).length;
    if (first_length > 30) return Error::bad_input("an entry length outside 0 .. 0x1F");
    const names::NameTable table = names::player_names(owners);
    const std::size_t at = std::size_t{slot - 1} * names::name_room;

    // A player's name stops at 30 characters: at 31 the next frame would refuse its length.
    const std::uint32_t most = std::min<std::uint32_t>(menu.loop_store.read()->entry_max, 29);
    // Here the callback does use the old length: it sets it back and zeroes the byte just typed.
    // No line is passed, so the highlighted menu item's text line is stamped.
    ZELK_TRY(take_typed(owners, menu, table, at, most, std::nullopt, [&](std::uint32_t length) -> Status {
        set_entry_length(menu, length);
        return table.write_byte(at + length, 0, entry_name_bytes);
    }));

    // The names store's restore text is the name as the entry found it.
    const auto restore_player_name = [&]() -> Status {
        // The kept name is copied out first, so the read of one store field is over before the
        // write to the other begins.
        const Image<32> kept = system::owner::read(owners.players->names.edited, [](const Image<32>& e) { return e; });
        return table.write(at, std::span<const std::uint8_t>(kept.data(), names::name_text), entry_name_bytes);
    };
    const std::uint8_t key = screen_world().take_last_key(owners);
    switch (key) {
    case entry_key_return:
        if (first_length == 0) ZELK_TRY(restore_player_name());
        end_entry(menu);
        break;
    case entry_key_escape:
        ZELK_TRY(restore_player_name());
        end_entry(menu);
        break;
    case entry_key_backspace:
        if (const std::uint32_t length = read_entry_state(menu).length; length > 0) {
            set_entry_length(menu, length - 1);
            ZELK_TRY(table.write_byte(at + length - 1, 0, entry_name_bytes));
        }
        break;
    case entry_key_delete: ZELK_TRY(clear_name(menu, table, at)); break;
    default: break;
    }
    trace_entry_key(menu, key);
    // This entry draws no cursor and gives false after every key.
    return false;
}

Result<bool> edit_setup_name(LoopContext& context) {
    return edit_slot_name(context, SlotKind::Setup);
}

Result<bool> edit_savegame_name(LoopContext& context) {
    return edit_slot_name(context, SlotKind::Savegame);
}

Result<bool> edit_replay_name(LoopContext& context) {
    return edit_slot_name(context, SlotKind::Replay);
}

}  // namespace zelk::menu
