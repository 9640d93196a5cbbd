// STAND-IN for the menu engine's launch action until it lands: the current player's car and the
// gearbox the launch names, chosen in place of the car choice screen.
#pragma once

#include <cstdint>

#include "menu/launch/race_switches.hpp"
#include "menu/loops/loop_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::launch {

// The launch's car for the current player resolved ("car for player {n}") against the cars of
// the list kind, or, when that list has none of that name, against every car's list (kind 5,
// the Unlock Cars list); its place becomes the shown car. The gearbox ("gearbox": Manual,
// Semi-automatic, Automatic) goes into the player's record. A launch that names no car leaves
// the shown car as it is. Gives the list kind the choice ends with; a car or gearbox that names
// none or several ends the program.
Result<std::uint8_t> choose_launch_car(LoopContext& context, const Launch& launch, std::uint8_t list_kind);

}  // namespace zelk::menu::launch
