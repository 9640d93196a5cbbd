// The frame's worker scope of one view: the view's list runs drawn with the viewed car as a piece
// of its own, in the aside scratch's recorder, point records and plain-slot copy, joined into the
// view at the car's depth-list entry. No worker takes the piece: the view's thread draws it when
// the depth list reaches it, under the frame's shared drawing lock, so the drawing equals the car
// drawn in list order.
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

}  // namespace zelk::race::frame_draw
