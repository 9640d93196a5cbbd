// The function-list steps of the player pages: the details panel (opcodes 1, 2 and 34), the
// controller panel (15), the buttons page's rows (16), the axes pages (17, 18), the preferences'
// column (45), the set-up copy of the service area (40), the key names (48), making a player
// current with its bindings being edited (20..23) and the key capture of the redefine-keys pages
// (49, 50).
#pragma once

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

struct DrawContext;

Status draw_player_details_step(Owners& owners);        // 1, 34: item 9 with the level line
Status draw_player_details_short_step(Owners& owners);  // 2: item 8 without it
Status draw_player_controller_step(Owners& owners);     // 15: the controller page's panel
// Its body over a drawing context: the controller table's and the profiles' locks are each taken
// for one look-up and given back before anything is drawn.
Status draw_player_controller(Owners& owners, DrawContext& context);
Status draw_player_buttons_step(Owners& owners);      // 16: the controls page's bindings
Status draw_player_axes_step(Owners& owners);         // 17: the axes page
Status draw_player_axis_step(Owners& owners);         // 18: one axis's settings
Status select_player_1_step(Owners& owners);
Status select_player_2_step(Owners& owners);
Status select_player_3_step(Owners& owners);
Status select_player_4_step(Owners& owners);
Status copy_player_setup_step(Owners& owners);        // 40: into the service area's set-up
Status draw_player_preferences_step(Owners& owners);  // 45
Status draw_key_names_step(Owners& owners);           // 48
Status capture_key_player1_step(Owners& owners);         // 49
Status capture_key_current_player_step(Owners& owners);  // 50
Status draw_learned_control_step(Owners& owners);        // 24: the controls page's control being learned

}  // namespace zelk::screens
