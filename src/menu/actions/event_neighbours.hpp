// STAND-IN until the stage record tables and the results screens' drawing land: the least of
// each that the event actions need, under their final names. The rally standings and the
// championship history are built by the standings' own builders.
// - `stage_tables_for_choice`: Ok, nothing done.
// - The players' results, the standings steps and tables and the results list: no failure,
//   nothing built; the results list has no rows; the displays show nothing.
// - The text sources' word of the arcade texts: nothing is kept.
// - The race state words: the simulation is locked and the launch word is 0.
#pragma once

#include "menu/actions/event_world.hpp"

namespace zelk::menu {

Status stage_tables_for_choice(Owners& owners);

}  // namespace zelk::menu
