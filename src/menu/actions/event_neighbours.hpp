// STAND-IN until the race state's words land: the least of them that the event actions need,
// under their final names. The rally standings, the championship history, their sorts, places
// and screens are the standings' own steps; the stage tables of the choice are the stage
// choice's own (`src/menu/stage_choice`).
// - The text sources' word of the arcade texts: nothing is kept.
// - The race state words: the simulation is locked and the launch word is 0.
#pragma once

#include "menu/actions/event_world.hpp"
