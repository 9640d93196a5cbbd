// LoadSavegame: the saved game of the highlighted slot is read into the menu stores, the players,
// their names and the drivers, and its event goes on from there to its end inside the action;
// on every way out the four players and their names are what they were before. A damaged saved
// game (a bad head, unknown modes, records out of their ranges, nothing to continue) is reported
// and the screen goes back.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/actions/perform_action.hpp"

namespace zelk::menu::pages {

Status load_saved_game_action(LoopContext& screen, const MenuAction& action, std::uint32_t constant);

// What the saved game in the save buffer leaves to do.
enum class LoadOutcome : std::uint8_t { NextSection = 0, SameSection = 1, NothingToContinue = 2, Corrupt = 3 };
// Reads the saved game in the save buffer into the stores.
Result<LoadOutcome> load_savegame(Owners& owners);

// The damaged slot's trace and notice (added text 0x20E6 with the slot's number as the player
// reads it, then where the file was kept when it was set aside).
void report_damaged(std::uint32_t slot, std::string_view reason, std::string_view kept_as = {});

}  // namespace zelk::menu::pages
