/*
 * Prints the names of the current player's keys, one per row, with a blinking text in the row
 * whose key is awaited. The scan codes are copied out of the record first, the names are built
 * from that copy, and printing starts once every name is there. The screen leaves out key place 8,
 * so key_place_of_row and awaited_key_row are each other's inverse and must change together.
 */
#include "screens/players/key_names.hpp"

#include <array>
#include <optional>

#include <fmt/format.h>

#include "game_data/players_store.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "input/layouts.hpp"
#include "owners/access.hpp"
#include "screens/menu_items/draw_helpers.hpp"

namespace zelk::screens {
namespace {

// The key place a screen row shows: rows 0..7 places 0..7, rows 8..10 places 9..11.
constexpr std::uint32_t key_place_of_row(std::size_t row) {
    return row < 8 ? static_cast<std::uint32_t>(row) : static_cast<std::uint32_t>(row + 1);
}

// The row of the key awaited, none for place 8, a place past 11 or no key awaited.
std::optional<std::size_t> awaited_key_row(const menu::EntryStore& entry) {
    // The whole word must equal 1 here; with a further bit set, no row counts as awaited.
    if (entry.key_word != 1 || !entry.key_row) return std::nullopt;
    const std::uint32_t place = *entry.key_row;
    if (place < 8) return place;
    // Closes the gap left by place 8: place 9 is row 8 and place 11 is row 10.
    if (place >= 9 && place <= 11) return place - 1;
    return std::nullopt;
}

// An error from the layout lookup is passed on and ends draw_key_names before it prints a row. An
// id of 0 is no error: the key goes by its code without the top bit, so 0xD0 reads "0x50".
Result<std::string> key_name_text(DrawContext& context, input::InputStore& input, std::uint8_t key) {
    const std::uint16_t id = ZELK_TRY(input::layouts::key_name_id(input, key));
    if (id == 0) return fmt::format("0x{:02X}", key & 0x7F);
    std::string text;
    // A missing lexicon or a refused id leaves the name empty (and is logged once).
    (void)string_table::push_id_text(context.texts, text, static_cast<strings::TextId>(id));
    return text;
}

}  // namespace

Status draw_key_names(DrawContext& context, menu::MenuOwner& menus, PlayersOwner& players, input::InputStore& input) {
    const std::uint32_t player = system::owner::read(menus.events, [](const EventStore& e) { return e.current_player; });
    // The number indexes the players below, so it is checked before the record is read.
    if (player >= 4) return Error::bad_input("no current player");
    std::array<std::uint8_t, 12> keys{};
    system::owner::read(players.players[player], [&](const PlayerRecord& r) {
        for (std::size_t k = 0; k < keys.size(); ++k) keys[k] = r.u8(player_field::key_scan_codes + k);
    });
    const std::optional<std::size_t> awaited = awaited_key_row(*menus.entry_store.read());
    std::array<std::string, key_name_rows> names;
    // With no key awaited the comparison holds for every row and all names are built; an awaited
    // row skips the lookup and keeps an empty name.
    for (std::size_t row = 0; row < key_name_rows; ++row)
        if (row != awaited) names[row] = ZELK_TRY(key_name_text(context, input, keys[key_place_of_row(row)]));
    // Read once before the loop, so the whole pass uses one phase of the blink.
    const bool blink = menus.draw_work_store.read()->blink_slow != 0;
    for (std::size_t row = 0; row < key_name_rows; ++row) {
        const std::int32_t y = 175 + 29 * static_cast<std::int32_t>(row);
        if (row == awaited) {
            // In the off phase nothing is printed, so the awaited row shows neither the text nor
            // its old key.
            if (blink) ZELK_TRY(print_id_in(context, 41, 4, 460, y));
            continue;
        }
        // This leaves room for the closing 0: 255 bytes of name and the 0 make 256.
        if (names[row].size() >= 256) return Error::bad_input("a text past its buffer");
        std::string text = names[row];
        text.push_back('\0');
        ZELK_TRY(context.shared_text.write_at(0, text, shared_text_name));
        ZELK_TRY(gfx::print_text_via(false, 41, gfx::text_bytes(text), 460, y, context.sink));
    }
    return ok();
}

}  // namespace zelk::screens
