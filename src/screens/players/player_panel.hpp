// The details panel of the player pages: the current player's name (with the name cursor while
// the name is typed), nationality and flag, team, level, race number, line of text and rating,
// all in typeface 41 at x 443; and the page's controller item enabled or dimmed by the panel
// switch.
#pragma once

#include <cstdint>
#include <string_view>

#include "input/store.hpp"
#include "menu_state/menu_owner.hpp"
#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view player_past_four = "a player past the four";
inline constexpr std::string_view player_without_name = "a player without its name";
inline constexpr std::string_view index_past_strings = "an index past its string table";

inline constexpr std::uint32_t nationality_texts = 1405, level_texts = 887, line_texts = 394;
inline constexpr std::uint32_t panel_typeface = 41, name_measure_typeface = 36, cursor_text = 4;
inline constexpr std::int32_t player_panel_x = 443;

// What the panel reads: the menus (the current menu, the event store's current player, the name
// entry and the blink), the players (records and names) and the input store (its panel switch:
// the count of connected controllers).
struct PlayerPanelStores {
    menu::MenuOwner& menus;
    PlayersOwner& players;
    input::InputStore& input;
};

// Item `item` (from 1) of the current menu is enabled while the switch is nonzero. The level line
// is drawn only `with_level`; a level of 5 shows level 0's text and is stored as 0. The first
// refusal ends the panel.
Status draw_player_details(DrawContext& context, PlayerPanelStores stores, std::uint32_t item, bool with_level);

}  // namespace zelk::screens
