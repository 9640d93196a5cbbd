// The stage bar: the stage cut into its parts between the splits, each part's band coloured by
// the player's colour code (not yet passed, or passed), in a frame of the bar colour; with two
// players on a shared screen, two bands and the two players' markers along it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "hud/elements/pen.hpp"

namespace zelk::hud {

inline constexpr std::string_view bar_too_long = "a stage bar of more than 0x40 parts";
inline constexpr std::string_view bar_colour_past = "a stage bar colour past the table";
inline constexpr std::string_view bar_colour_past_four = "a stage bar colour past the four colours";

// kind 1: one player (one list of codes); kind 2: two players (two lists); b the base y.
Status draw_stage_bar(HudDraw& draw, std::uint32_t kind, std::int32_t base_y);

// The stage-bar markers of players 0 and 1 at the rows y0 and y1, in their car colours.
Status draw_pair_markers(HudDraw& draw, std::int32_t y0, std::int32_t y1);

// The marker's place along the bar for a distance: bar start + bar length x distance / total.
std::int32_t bar_place(const race::HudRecord& record, float distance, float total);

}  // namespace zelk::hud
