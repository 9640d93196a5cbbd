/*
 * Works out from the cheat bits, the highlighted item and the arcade wins whether the box is due,
 * then hands that answer to the message box drawing.
 */
#include "screens/steps/level_box_step.hpp"

#include "game_data/cheats_store.hpp"
#include "screens/players/message_box.hpp"
#include "screens/steps/owned_drawing.hpp"

namespace zelk::screens {

Status draw_locked_level_box(Owners& owners) {
    menu::MenuOwner& menus = *owners.screens;
    const std::uint32_t highlighted = menus.loop_store.read()->current_value;
    // Copied out of the store for the test below, in which only a value of 1 counts as won.
    const std::array<std::uint8_t, 8> levels_won = menus.arcade_store.read()->levels_won;
    const bool shown = ZELK_TRY(locked_level_box_shown(cheats_store::cheat_bits(owners), highlighted,
                                                       [&](std::uint32_t level) { return levels_won[level] == 1; }));
    OwnedDrawing drawing(owners);
    BoxCanvas canvas = owner_canvas(owners.picture->gfx);
    return draw_message_box(drawing.context, canvas, shown);
}

}  // namespace zelk::screens
