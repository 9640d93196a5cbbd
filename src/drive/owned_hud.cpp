#include "drive/owned_hud.hpp"

#include "zelk/core/scene/texture_slots.hpp"

namespace zelk::drive {
namespace {

// STAND-IN for the race's view set-up, which places the rows of the view strips: a player's
// three strips (360 x 25 reference units) centred over the player's view, under the stage bar
// when it is shown, else at the top. Rows 0..2 are the first player's of one view, beside and
// above; rows 3..5 the second player's.
constexpr std::array<std::int32_t, 6> row_x{220, 20, 220, 220, 420, 220};
constexpr std::array<std::int32_t, 6> row_y_under_bar{40, 40, 40, 40, 40, 340};
constexpr std::array<std::int32_t, 6> row_y_at_top{8, 8, 8, 8, 8, 308};

void place_strip_rows(hud::ViewStripTable& table) {
    for (std::size_t row = 0; row < row_x.size(); ++row) {
        table[4 + row] = row_y_under_bar[row];
        table[10 + row] = row_y_at_top[row];
        table[16 + row] = row_x[row];
    }
}

}  // namespace

void join_hud(RaceFrame& frame, Owners& owners) {
    const scene::TextureSlots& slots = owners.scene->texture_slots;
    frame.owner->hud.kind_first_slots.assign(slots.card_places.begin(), slots.card_places.end());
    place_strip_rows(frame.owner->hud.strips.table);
    frame.textures.slots = &owners.scene->texture_slots;
}

}  // namespace zelk::drive
