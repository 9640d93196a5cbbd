// STAND-IN until the stage choice's map overlay and the race state's words land: the least of
// each that the event actions need, under their final names. The rally standings, the
// championship history, their sorts, places and screens are the standings' own steps.
// - `stage_tables_for_choice`: Ok, nothing done.
// - The text sources' word of the arcade texts: nothing is kept.
// - The race state words: the simulation is locked and the launch word is 0.
#pragma once

#include "menu/actions/event_world.hpp"

namespace zelk::menu {

Status stage_tables_for_choice(Owners& owners);

}  // namespace zelk::menu
