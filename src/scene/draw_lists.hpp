// Taking and giving back the scene's draw lists: the front end's load and the level load take
// the memory; the film player gives it back while no block of it is held.
#pragma once

#include "zelk/base/error.hpp"
#include "zelk/core/scene/draw_lists.hpp"

namespace zelk {
struct Session;
struct LevelState;
}  // namespace zelk

namespace zelk::scene {

// The memory taken zeroed, counted into the statistics and marked held.
void take_draw_lists(LevelState& level, DrawLists& lists);

// Refused while held ("a memory list holding a block"); else the memory's size is counted out,
// the memory given back and the four counts cleared.
Status free_draw_lists(LevelState& level, DrawLists& lists);

}  // namespace zelk::scene

namespace zelk::session {

// The level load's renderer set-up: the draw lists taken as the front end takes them, their size
// also added to the two course memory counters, every view ready and the renderer's word set.
void init_render3d(Session& session, scene::DrawLists& lists);

// The race tidy's renderer step: the renderer's own block of the draw lists given back and the
// memory freed (counted out of the statistics), then every view's ready byte and the renderer's
// word cleared, so the next load takes and counts the memory afresh. A block still held by
// someone else cannot be told apart here: the tidy runs after every view has finished.
Status tidy_render3d(Session& session, scene::DrawLists& lists);

}  // namespace zelk::session
