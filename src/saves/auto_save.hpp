// The automatic progress save: with its option on, the current game goes into the next automatic
// saved-game slot, "savedata\savegame\auto{n}", stamped with the local date and time.
#pragma once

#include <cstdint>
#include <string>

#include "owners/owners.hpp"
#include "saves/auto_slots.hpp"
#include "zelk/base/error.hpp"

namespace zelk::saves {

// What an automatic save's or replay's name is made of, read from the game: the first player's car
// name from the cars store, the name of the stage whose course the race settings hold (empty when
// no track entry loads it), and the width of a text in the screen's current typeface.
auto_slots::NameSources auto_name_sources(Owners& owners);

// The automatic saved game of the event's progress: gives the written file's game path (its line in
// the program log names it), or nothing when the option is off; a failed step's error.
Result<std::string> save_progress_automatically(Owners& owners);

}  // namespace zelk::saves

namespace zelk::files::paths {
// "savedata\savegame\auto" and the number in decimal.
std::string auto_file_name(std::uint32_t number);
}  // namespace zelk::files::paths
