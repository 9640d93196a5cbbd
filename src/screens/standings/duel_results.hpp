// The two-player results panel: the winner's line, then the other's (flag, name, car badge,
// time), and below a grid of labelled rows, two columns a player: place, time and top speed, and
// the player's figures. Drawing it keeps the two players' finishing order in the results store's
// first two row words.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "menu_state/menu_owner.hpp"
#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::string_view duel_player_unnamed = "player 1 or 2 without a name";
inline constexpr std::string_view duel_place_past_labels = "a string index past the duel labels' 21";

// Words 0-5 and 6-11 the two players' figures w2, w1, w3, w4, w5, w6; 12 and 13 their place
// labels; 14 and 15 their w1.
using DuelFigures = std::array<std::uint32_t, 16>;
// Words 0-11 from the results store.
DuelFigures duel_figures(menu::MenuOwner& menus);

// A player's line: the name, the top speed with its unit's label, nationality, car and time.
struct DuelLine {
    std::string name, speed;
    std::uint32_t nationality = 0, car = 0, time = 0;
};
// The line of player 0 or 1 ("a player without a name" for a slot off 1..4; the speed's unit
// refusals pass on).
Result<DuelLine> duel_line(Owners& owners, const string_table::TextContext& texts, std::uint32_t player);

Status draw_duel_results(DrawContext& context, menu::MenuOwner& menus, const std::array<DuelLine, 2>& lines,
                         std::uint32_t title, std::string_view stage_line, const DuelFigures& figures, bool hours);

// Opcode 58: the two players, the stage and its line and the places gathered, then the panel.
Status draw_two_player_results(DrawContext& context, Owners& owners);

}  // namespace zelk::screens
