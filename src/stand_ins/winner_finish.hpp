// The winner's finish after a section: the player who won it, or who leads the championship, set
// up as the racer and shown driving through the finish by the sound road's scene steps, then back
// to the front end's scene with tune 3.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "owners/owners.hpp"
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

// STAND-IN until the standings' searches land: what they would find, given by the caller. The
// section's player is the first (0..3) who took 20 overall points in the section; the leader is
// the first unplaced player's number (from 1) and place.
struct Standing {
    std::optional<std::uint32_t> section_player;
    std::uint32_t leader = 0;
    std::uint32_t leader_place = 0;
};

// A scene step of the sound road by its number; the pending error, when one is set, comes first.
using SceneStep = std::function<Status(std::uint32_t step)>;

struct FinishStep {
    race::LaunchContext& context;
    Standing standing;
    std::optional<std::string> pending;
    // Empty: the sound road's steps over the launch (stand_ins/launch_ops.hpp).
    SceneStep scene_step;
};

// Step kind 28: the section's winner through the finish; nobody: nothing shown.
Status section_winner_finish(FinishStep& step);
// Step kind 47: the championship's leader in first place, else the section's winner.
Status leader_finish(FinishStep& step);

}  // namespace zelk::menu::standings_steps
