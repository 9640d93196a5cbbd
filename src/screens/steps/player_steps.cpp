#include "screens/steps/player_steps.hpp"

#include "fatal/refuse.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "menu_state/menu_texts.hpp"
#include "owners/access.hpp"
#include "owners/owners.hpp"
#include "screens/players/capture_key.hpp"
#include "screens/players/player_panel.hpp"

namespace zelk::screens {
namespace {

Status player_panel_step(Owners& owners, std::uint32_t item, bool with_level) {
    if (!owners.screens || !owners.picture || !owners.language || !owners.players || !owners.input)
        fatal::refuse("screens::draw_player_details", "a panel drawn before its owners are built");
    menu::MenuTexts places(*owners.screens);
    const string_table::TextContext texts{owners.language->strings, &places};
    gfx::GameTextBuffer game_text;
    gfx::OwnerSink sink(owners.picture->gfx);
    DrawContext context{texts, game_text, owners.screens->text_buffers.text, sink,
                        owners.screens->loop_store.read()->overlay_glyph_table};
    return draw_player_details(context, {*owners.screens, *owners.players, *owners.input}, item, with_level);
}

// Player p made current, the bindings being edited a copy of its record's block at 80..123.
Status select_player(Owners& owners, std::uint32_t p) {
    std::array<std::uint32_t, 11> block{};
    system::owner::read(owners.players->players[p], [&](const PlayerRecord& r) {
        for (std::size_t k = 0; k < block.size(); ++k) block[k] = r.u32(80 + 4 * k);
    });
    system::owner::write(owners.screens->events, [&](EventStore& e) { e.current_player = p; });
    owners.screens->owner.write()->bindings = block;
    return ok();
}

}  // namespace

Status draw_player_details_step(Owners& owners) {
    return player_panel_step(owners, 9, true);
}
Status draw_player_details_short_step(Owners& owners) {
    return player_panel_step(owners, 8, false);
}
Status select_player_1_step(Owners& owners) {
    return select_player(owners, 0);
}
Status select_player_2_step(Owners& owners) {
    return select_player(owners, 1);
}
Status select_player_3_step(Owners& owners) {
    return select_player(owners, 2);
}
Status select_player_4_step(Owners& owners) {
    return select_player(owners, 3);
}

Status capture_key_player1_step(Owners& owners) {
    return capture_key(*owners.screens, *owners.input, &owners.players->players[0]);
}
Status capture_key_current_player_step(Owners& owners) {
    const std::uint32_t player =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    return capture_key(*owners.screens, *owners.input, player < 4 ? &owners.players->players[player] : nullptr);
}

}  // namespace zelk::screens
