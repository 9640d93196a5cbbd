// STAND-INS for what the loop callbacks reach that has no home yet: the menu view's reset and the
// carousel of the scene (neither has a record the menus can reach), the carousel index, the
// player's units word, the text entry's active byte, the stage-view word and pages,
// the results' captions and the shown car's no-car word. Each does the least its caller needs:
// nothing, or 0 / false.
#pragma once

#include <cstdint>

#include "menu/loops/loop_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

void reset_menu_view(LoopContext& context);
Status set_up_menu_carousel(LoopContext& context, std::uint8_t mode, std::uint8_t player);
void set_carousel_index(LoopContext& context, std::uint32_t index);
Status carousel_entries(LoopContext& context);
void copy_units_word(LoopContext& context);
void keep_stage_view_word(LoopContext& context, std::uint32_t value);
Status find_stage_view_pages(LoopContext& context);
Status set_result_caption(LoopContext& context);
void clear_no_car_word(LoopContext& context);

// Real: player p's twelve keyboard key codes into the key-editing record.
void copy_player_keys(LoopContext& context, std::uint32_t player);
// Real: player p's gearing choice (0..2).
std::uint32_t player_gearing(LoopContext& context, std::uint32_t player);
// Real: the network record's byte that also keeps invitations off a screen.
std::uint8_t network_guard_byte(Owners& owners);

}  // namespace zelk::menu
