// The slot pages: the saved games' page of ten names, the set-up save and load pages of thirty
// names under their title and column heads, and the replays' page of twenty names. Each name is
// a 32-byte slot of its names table, drawn up to its NUL (an empty name draws nothing, and the
// rows after it keep their places).
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/names/name_tables.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens::slot_pages {

inline constexpr std::string_view page_past_saved_games = "a page past the saved games' names";
inline constexpr std::string_view page_past_name_table = "slot page past the name table";

// Names 10p .. 10p + 9 in typeface 41: five rows at x 207, five at x 540, from y 181 by 29.
// Page 10 is the automatic saves' (names 100..109); 11 and past are refused before drawing.
Status draw_saved_game_names(DrawContext& context, const menu::names::NameTable& names, std::uint32_t page);

// The set-up page's title (text `title` at (400, 14)) and column heads (1251 at (233, 503), 1252
// at (568, 503)) in typeface 40, then, on pages 0..2, names 30p .. 30p + 29 in typeface 40: the
// first fifteen at x 233, the others at x 568, from y 68 by 29. A page past 2 is refused after
// the three texts.
inline constexpr std::uint32_t setup_save_title = 1244, setup_load_title = 1245;
Status draw_setup_page(DrawContext& context, const menu::names::NameTable& names, std::uint32_t page,
                       std::uint32_t title);

// Replay names 20p .. 20p + 19 in typeface 41: ten rows at x 198, ten at x 531, from y 181 by 27.
// Page 5 is the automatic replays' (names 100..119); 6 and past are refused before drawing.
Status draw_replay_page(DrawContext& context, const menu::names::NameTable& names, std::uint32_t page);

}  // namespace zelk::screens::slot_pages
