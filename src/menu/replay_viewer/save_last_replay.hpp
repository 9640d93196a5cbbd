// The last race's replay kept in a slot the player chooses: the replay screens in their save mode
// (the save slot screen, then the save into the chosen slot), for the places that offer a save
// after a race without playing the replay first.
#pragma once

#include <cstdint>

#include "menu/replay_viewer/viewer_entry.hpp"
#include "race/launch/launch_steps.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::replay_viewer {

inline constexpr std::uint8_t last_replay_not_saved = 1;

// Without a kept replay of the last race: 0 at once. Otherwise the save slot screen through
// `slot_screen` and the save: 1 when a slot was chosen and the replay could not be written
// there, else 0 (saved, or the screen left without a slot).
Result<std::uint8_t> save_last_replay(race::LaunchContext& context, const SlotScreen& slot_screen);

}  // namespace zelk::menu::replay_viewer
