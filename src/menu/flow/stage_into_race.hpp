// The stage the player chose on a stage-choice screen, into the race: after the choice (flow
// steps 60 and 61) the race state's stage fields take the course of the chosen stage record's
// track, the game mode (simulation for the first stage set, arcade otherwise), rally and stage.
#pragma once

#include "menu/flow/flow_context.hpp"

namespace zelk::menu::flow {

// "no stage tables for the choice" for an entry of kind 2, "a table's end mark read as a record"
// for a record at its table's count, "Invalid Velmoro Header" for a record of another pack and
// the track entry's refusal; the race state is written only when all pass.
Status stage_choice_into_race(FlowContext& flow);

}  // namespace zelk::menu::flow
