// The marks of the viewer panel's 28 items, recomputed from the replay before each frame: bit 6
// hides an item (items 20, 26 and 27 only), bit 7 greys it out as unavailable now. Bits 0-3 are
// the item's kind for the screen's list engine, which the viewer's list gives no choices.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "race/viewer/camera_table.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::replay_viewer {

inline constexpr std::uint8_t item_off = 0x40, item_unavailable = 0x80;
inline constexpr std::string_view marks_area = "menu::replay_viewer::list_clear_marks";
inline constexpr std::string_view item_with_choices = "an item with choices in a list that has none";
inline constexpr std::string_view list_area = "viewer list";
inline constexpr std::string_view item_past_items = "an item past the items of the viewer's list";

using ItemMarks = std::array<std::uint8_t, race::replay_v2::viewer_items>;

// Clears bits 6 and 7 of every item and sets them from the replay's position, marks, clipboard
// and the current block's layout. An item of kind 2 ends the program; a current block past the
// table ("a replay camera byte") or the layout's buttons' error leaves the marks cleared.
Status list_clear_marks(const race::replay_v2::ReplayCell& cell, ItemMarks& marks,
                        const race::viewer::CameraKindOf& camera_kind);

}  // namespace zelk::menu::replay_viewer
