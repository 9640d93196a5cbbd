/*
 * Draws one player's details from a copy of the record, top line first. The player, name slot,
 * nationality and team are checked before the menu item is marked or a line is printed, so those
 * refusals leave the screen as it was. A later drawing error leaves the lines already printed.
 * Texts with an id go through print_id_in; the name and the race number have none and go through
 * the shared text buffer.
 */
#include "screens/players/player_panel.hpp"

#include <algorithm>
#include <array>
#include <mutex>

#include "game_data/players_store.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "menu/names/entry_state.hpp"
#include "owners/access.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/menu_items/text_places.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens {
namespace {

namespace pf = player_field;

// Indexed by the record's team word. The ids are not in sequence, so a base plus the index would
// not do: team 0 gives 888 and team 3 gives 892. Its seven entries match the check `team >= 7`.
constexpr std::array<std::uint32_t, 7> player_team_texts{888, 887, 886, 892, 889, 890, 891};

// The text through the menus' shared buffer, in the panel's typeface.
Status print_player_panel_text(DrawContext& context, std::string text, std::int32_t x, std::int32_t y) {
    text.push_back('\0');
    ZELK_TRY(context.shared_text.write_at(0, text, shared_text_name));
    ZELK_TRY(gfx::print_text_via(false, panel_typeface, gfx::text_bytes(text), x, y, context.sink));
    return ok();
}

Result<std::uint32_t> player_panel_width_in(DrawContext& context, std::uint32_t slot, std::string_view text) {
    // A copy, so no reference into the glyph store is held while the sink is handed on for
    // measuring.
    const gfx::Typeface face = context.sink.glyph_store().typefaces[slot];
    return gfx::text_width_of(face, gfx::text_bytes(text), context.sink);
}

std::uint32_t player_panel_switch(input::InputStore& input) { return input.learning.lock()->panel_switch; }

}  // namespace

Status draw_player_details(DrawContext& context, PlayerPanelStores stores, std::uint32_t item, bool with_level) {
    const std::uint32_t player =
        system::owner::read(stores.menus.events, [](const EventStore& e) { return e.current_player; });
    if (player >= 4) return Error::bad_input(std::string(player_past_four));
    // A copy too: the reset of the level below changes the store and the local `level`, not this
    // record.
    PlayerRecord record = system::owner::read(stores.players.players[player], [](const PlayerRecord& r) { return r; });
    const std::uint32_t slot = record.u32(pf::name_slot), nationality = record.u32(pf::nationality);
    const std::uint32_t team = record.u32(pf::team);
    std::uint32_t level = record.u32(pf::level);
    // Slots count from 1; a 0 would wrap in `(slot - 1) * 32` below, and slot 4 reads bytes 96 to
    // 127, the last of the names image.
    if (slot < 1 || slot > 4) return Error::bad_input(std::string(player_without_name));
    if (nationality >= 40 || team >= 7 || (with_level && level > 5)) return Error::bad_input(std::string(index_past_strings));
    // Runs even when the level line is not drawn, so opening either kind of page can change the
    // stored record.
    if (level == 5) {
        level = 0;
        system::owner::write(stores.players.players[player], [](PlayerRecord& r) { r.set_u32(pf::level, 0); });
    }
    ZELK_TRY(mark_menu_item(stores.menus, item, player_panel_switch(stores.input) != 0));

    const std::string name = system::owner::read(stores.players.names.names, [&](const Image<128>& names) {
        // A name that fills all 32 bytes has no NUL; the search then ends at the place's end and
        // takes the whole of it.
        const auto bytes = names.bytes((slot - 1) * 32, 32);
        return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), std::uint8_t{0}));
    });
    const std::int32_t x = player_panel_x;
    ZELK_TRY(print_player_panel_text(context, name, x, 212));
    if (menu::name_entry_active(stores.menus)) {
        const std::uint32_t width =
            ZELK_TRY(player_name_width(context, stores.players.names, slot, name_measure_typeface, x));
        // Drawn only in the lit phase of the blink, right after the name: a width of 60 puts it at
        // x 503.
        if (stores.menus.draw_work_store.read()->blink_slow != 0)
            ZELK_TRY(print_id_in(context, panel_typeface, cursor_text, x + static_cast<std::int32_t>(width), 212));
    }

    ZELK_TRY(print_id_in(context, panel_typeface, nationality_texts + nationality, x, 239));
    const std::string nation = ZELK_TRY(id_text(context, nationality_texts + nationality));
    const std::uint32_t nation_width = ZELK_TRY(player_panel_width_in(context, panel_typeface, nation));
    // The flag follows the nationality's text, whose width is needed first: 80 wide puts the flag
    // at 538, 15 past the text's end.
    ZELK_TRY(draw_glyph_at(context, nationality + 28, 458 + static_cast<std::int32_t>(nation_width), 243));
    ZELK_TRY(print_id_in(context, panel_typeface, player_team_texts[team], x, 266));
    std::int32_t y = 293;
    if (with_level) {
        ZELK_TRY(print_id_in(context, panel_typeface, level_texts + level, x, 293));
        // Moves the rest down by one line: the race number, text line and rating stand at 293, 320
        // and 347 without the level, at 320, 347 and 374 with it.
        y = 320;
    }
    ZELK_TRY(print_player_panel_text(context, strings::format::number_text(record.u32(pf::race_number), 0, 0), x, y));
    ZELK_TRY(print_id_in(context, panel_typeface, line_texts + record.u32(pf::detail_line), x, y + 27));
    ZELK_TRY(draw_glyph_at(context, 4, 442, y + 54));
    // Glyph 6 goes over glyph 4 and must be drawn after it; it moves two pixels a point, so a
    // rating of 30 puts it at x 502.
    return draw_glyph_at(context, 6, 442 + 2 * static_cast<std::int32_t>(record.u32(pf::rating)), y + 54);
}

}  // namespace zelk::screens
