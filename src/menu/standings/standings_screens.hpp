// The standings and results screens between an event's sections: each step chooses its table and
// classes, numbers a class's places, finds the first player's place, opens the page of ten that
// holds it (its caption "51-60") and runs the menu loop whose drawing shows that page. A class
// without a player is not shown.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/flow/flow_context.hpp"
#include "owners/owners.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::uint32_t class_player_unlocated = 0x8070A0AF;

// The page of ten that opens at a place: the place capped, and the page's first place.
struct StandingsPageStart {
    std::uint32_t shown_place = 0, page_start = 1;
};
StandingsPageStart page_of_place(std::uint32_t place, std::uint32_t cap);

namespace champ_store {
// The caption of the page the champ store's first row opens: "{first}-{first + 9}".
Status standings_caption(Owners& owners);
// The page of a place written to the champ store (`shown_place`, `first_row`), then its caption.
Status open_page(Owners& owners, std::uint32_t place, std::uint32_t cap);
}  // namespace champ_store

// The rally standings sorted by stage time (kind 5) or by rally total (kind 6); the menus' draw
// work keeps the ranked count.
Status sort_rally_standings(Owners& owners, std::uint32_t kind);

namespace standings_steps {
// Flow steps 22, 27, 32, 35 and 38.
Status class_championship_standings(flow::FlowContext& flow);
Status championship_standings(flow::FlowContext& flow);
Status class_rally_results(flow::FlowContext& flow);
Status overall_rally_results(flow::FlowContext& flow);
Status class_stage_results(flow::FlowContext& flow);
}  // namespace standings_steps

}  // namespace zelk::menu
