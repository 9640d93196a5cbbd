// STAND-IN until the race state store's words land: the event actions read two words that no
// landed owner holds yet, kept here under their final names. Everything else the actions reach
// comes from its owner: the rally standings, the championship history, their sorts, places and
// screens are the standings' own steps; the stage tables of the choice are the stage choice's own
// (`src/menu/stage_choice`); the arcade texts' word is the language owner's first global word; the
// replay-recorded word is the replay cell's.
// - The simulation unlock word: the simulation is locked (0).
// - The single-rally launch word: 0.
#pragma once

#include "menu/actions/event_world.hpp"
