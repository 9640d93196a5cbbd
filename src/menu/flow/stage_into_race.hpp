// A chosen stage into the race: the race state's stage fields take the course of the chosen
// stage record's track, the game mode (simulation for the first stage set, arcade otherwise), the
// rally and the stage. After a stage-choice screen (flow steps 60 and 61) the choice is the event
// store's; a launch from the command line answers those steps with its own, and a lobby the
// command line opens takes the first stage when the front end never chose one.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/flow/flow_context.hpp"
#include "records/stages_store.hpp"

namespace zelk::menu::flow {

// A stage as the stage-choice screen steps it: the set, the rally within it (the set's stage list
// entry) and the stage number (the record of the rally's table).
struct StageSpot {
    std::uint32_t set = 0, rally = 0, stage = 1;
};

struct StageCourse {
    records::StageTableRef record;
    std::uint32_t course = 0;
};

// The stage's record and its course. "no stage tables for the choice" for a list's end mark or a
// table past the twelve, "a table's end mark read as a record" for a record at its table's count,
// "Invalid Velmoro Header" for a record of another pack and the track entry's refusal.
Result<StageCourse> stage_course(Owners& owners, const StageSpot& spot);

// The stage's course looked up, then the race state's stage fields written (only when all pass).
Result<StageCourse> put_stage_into_race(Owners& owners, const StageSpot& spot);

// The event store's choice into the race, logged by the name of the step that took it
// (`who`: "menu::flow" and the like); the course found.
Result<StageCourse> event_choice_into_race(Owners& owners, MenuOwner& menus, std::string_view who);

// The event store's choice into the race; the flow's current record becomes its record.
Status stage_choice_into_race(FlowContext& flow);

}  // namespace zelk::menu::flow
