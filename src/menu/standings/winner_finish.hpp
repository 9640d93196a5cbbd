// The winner's finish after a section: the player who won it, or who leads the championship, set
// up as the racer and shown driving through the finish by the sound road's scene steps, then back
// to the front end's scene with tune 3.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "menu/flow/flow_context.hpp"
#include "race/launch/launch_steps.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::champ_store {

inline constexpr std::string_view no_racer_chosen = "a racer's field with no player chosen";

// The current player's race number and car (also the sound's car) become the racer's; with no
// player chosen they are 0 and the pending error is set when none is pending. Either way the
// further word is 0 and the finish section is the event's.
void set_racer(race::FinishRacer& racer, const PlayerRecord* player, std::uint32_t section,
               std::optional<std::string>& pending);

}  // namespace zelk::menu::champ_store

namespace zelk::menu::standings_steps {

inline constexpr std::string_view leader_past_players = "the leader's index past the players";

// The sound road's scene steps by their numbers over a launch, in order (the flows' world may
// take them in its place); the first error ends them.
Status run_scene_steps(Owners& owners, race::LaunchContext& launch, std::initializer_list<std::uint32_t> numbers);

// Step kind 28: the section's winner (the first player with 20 overall points in the section)
// through the finish; nobody: nothing shown.
Status section_winner_finish(flow::FlowContext& flow);
// Step kind 47: the championship's leader when in first place, else the section's winner.
Status leader_finish(flow::FlowContext& flow);

}  // namespace zelk::menu::standings_steps
