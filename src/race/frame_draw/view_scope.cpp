#include "race/frame_draw/view_scope.hpp"

#include "zelk/base/math/turns.hpp"

namespace zelk::race::frame_draw {

Status run_view_scope(scene::workers::ListRuns& runs, std::uint32_t car_place, scene::workers::ScratchStore& store,
                      SharedDrawingState& state, const AsideCarDrawer& draw_car) {
    sync::publish_stage(0);
    scene::workers::ListView& view = runs.view;
    scene::workers::RunScratch& scratch = store.aside;
    scene::workers::AsidePiece piece;
    piece.car_place = car_place;
    piece.slot = scratch.slot.get();
    piece.base = store.aside_base.get();
    piece.points = scratch.points.get();
    // Drawn when the depth list reaches the car: from the view's plain slot and states as they
    // are there, into point records of its own.
    piece.draw_here = [&] {
        scene::workers::start_scratch_points(*scratch.points, view.points);
        refresh_copy(*store.aside_base, view.slot);
        refresh_copy(*scratch.slot, view.slot);
        scratch.recorder.width = view.recorder.width;
        scratch.recorder.height = view.recorder.height;
        scratch.recorder.mode = view.recorder.mode;
        draw_calls::fans::begin_part(scratch.recorder, view.recorder.states.values, view.recorder.states.texture);
        Status drawn = draw_car_job(state, [&] {
            return draw_car(scratch.recorder, *scratch.points, *scratch.slot, scene::workers::car_marker + car_place);
        });
        return draw_calls::fans::take_part(scratch.recorder, std::move(drawn));
    };
    Status status = scene::workers::list_runs(runs, &piece);
    sync::publish_stage(1);
    return status;
}

}  // namespace zelk::race::frame_draw
