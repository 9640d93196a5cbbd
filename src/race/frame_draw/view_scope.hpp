// The frame's worker scope of one view: the view's list runs drawn with the viewed car as a piece
// of its own, in the aside scratch's recorder, point records and plain-slot copy, joined into the
// view at the car's depth-list entry. The view's thread draws the piece when the depth list
// reaches it, under the frame's shared drawing lock, so the drawing equals the car drawn in list
// order. On the race's draw pool a car job assists the runs: it draws the same car from copies
// of its own into the assisting scratch while the view's thread draws the lists, and what it
// draws is thrown away once the runs end, so the frame is the one drawn without it.
#pragma once

#include <cstdint>
#include <functional>

#include "race/frame_draw/cars_in_view.hpp"
#include "scene/workers/list_runs.hpp"

namespace zelk::race::frame_draw {

// Draws the car entry `item` into the given recorder, point records and plain-slot copy.
using AsideCarDrawer = std::function<Status(draw_calls::DrawRecorder&, scene::PointTable&, PlainSlot&, std::uint32_t item)>;

// The list runs with the car of place `car_place` drawn aside, through the scratch store's aside
// scratch; the first error of the runs or of the piece is returned. The frame's stage is
// published 0 before the runs and 1 after them (and at the piece's join).
Status run_view_scope(scene::workers::ListRuns& runs, std::uint32_t car_place, scene::workers::ScratchStore& store,
                      SharedDrawingState& state, const AsideCarDrawer& draw_car);

// Made on the view's thread before the runs: the car entry `item` drawn into the given recorder,
// point records and plain-slot copy from copies of the view's work that the job owns, so that it
// may run on another thread while the view draws on.
using CarJobMaker = std::function<std::function<Status()>(draw_calls::DrawRecorder&, scene::PointTable&, PlainSlot&,
                                                          std::uint32_t item)>;
// Runs `job` on the draw pool and `here` on the calling thread, returning once both have ended
// (a job that threw is thrown again here).
using PoolBeside = std::function<void(const std::function<void()>& job, const std::function<void()>& here)>;

}  // namespace zelk::race::frame_draw

namespace zelk::race {

// One view's draw list with its viewed car of place `car_place`: with a pool (`beside`) and a
// car job, the job assists on the pool while `run_view_scope` draws the lists here; its drawing
// and the assisting scratch's filled point records are then thrown away, and the stage is
// published 1 again. Without a pool the lists are drawn here alone. The result is the lists'.
Status run_view_list_on_pool(scene::workers::ListRuns& runs, std::uint32_t car_place, scene::workers::ScratchStore& store,
                             frame_draw::SharedDrawingState& state, const frame_draw::AsideCarDrawer& draw_car,
                             const frame_draw::PoolBeside& beside, const frame_draw::CarJobMaker& car_job);

}  // namespace zelk::race
