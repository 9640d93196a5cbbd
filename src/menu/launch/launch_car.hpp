// The command line's car and gearbox choice: the launch's answer to the car choice screen, for
// the current player.
#pragma once

#include <cstdint>

#include "menu/launch/race_switches.hpp"
#include "menu/loops/loop_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::launch {

// The launch's car for the current player resolved ("car for player {n}") against the cars of
// the list kind, or, when that list has none of that name, against every car's list (kind 5,
// the Unlock Cars list, noted once in the program log); a launch that names no car takes the
// player's own car, or the list's first when the list lacks it. The car's place becomes the
// carousel index and the shown car. The gearbox ("gearbox": Manual, Semi-automatic, Automatic)
// goes into the player's record, and the player's gearing into the flow store's. Gives the list
// kind the choice ends with; a current player past the four is refused before anything changes;
// a car or gearbox that names none or several ends the program.
Result<std::uint8_t> choose_launch_car(LoopContext& context, const Launch& launch, std::uint8_t list_kind);

}  // namespace zelk::menu::launch
