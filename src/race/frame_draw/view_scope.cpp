/*
 * Draws a view's lists with the viewed car kept in scratch of its own, and can let a pool job draw
 * that car a second time beside them. run_view_scope hands list_runs an aside piece whose callback
 * copies the view's slot and states at the moment it is called. run_view_list_on_pool fills the
 * assist scratch, starts the job next to run_view_scope and afterwards empties that scratch. The
 * two scratches stay apart, and the returned status is that of the runs.
 */
#include "race/frame_draw/view_scope.hpp"

#include <mutex>
#include <optional>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "zelk/base/math/turns.hpp"
#include "zelk/base/math/x87.hpp"

namespace zelk::race::frame_draw {

Status run_view_scope(scene::workers::ListRuns& runs, std::uint32_t car_place, scene::workers::ScratchStore& store,
                      SharedDrawingState& state, const AsideCarDrawer& draw_car) {
    sync::publish_stage(0);
    scene::workers::ListView& view = runs.view;
    scene::workers::RunScratch& scratch = store.aside;
    // The piece and its callback live in this call and capture locals by reference, so they hold
    // only until list_runs returns.
    scene::workers::AsidePiece piece;
    piece.car_place = car_place;
    piece.slot = scratch.slot.get();
    piece.base = store.aside_base.get();
    piece.points = scratch.points.get();
    // Drawn when the depth list reaches the car: from the view's plain slot and states as they
    // are there, into point records of its own.
    piece.draw_here = [&] {
        scene::workers::start_scratch_points(*scratch.points, view.points);
        // Both copies are taken from the same slot state; draw_car gets just the scratch one, so
        // aside_base keeps the slot as it stood before the car.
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

namespace zelk::race {

Status run_view_list_on_pool(scene::workers::ListRuns& runs, std::uint32_t car_place, scene::workers::ScratchStore& store,
                             frame_draw::SharedDrawingState& state, const frame_draw::AsideCarDrawer& draw_car,
                             const frame_draw::PoolBeside& beside, const frame_draw::CarJobMaker& car_job) {
    if (!beside || !car_job) return frame_draw::run_view_scope(runs, car_place, store, state, draw_car);
    scene::workers::ListView& view = runs.view;
    scene::workers::RunScratch& assist = store.assist;
    // Everything the job reads is copied here, before it starts: the view's plain slot (under the
    // lock car jobs draw under), its point records' ready mark, its render states.
    std::function<Status()> job_body;
    {
        // Lock order is assist_lock, then state.lock, here and in the job. This block must end
        // before `beside` runs, since the job takes assist_lock itself and `beside` waits for the
        // job: holding it would stall both.
        const std::lock_guard scratch(store.assist_lock);
        {
            PoisonGuard hold(state.lock);
            refresh_copy(*assist.slot, view.slot);
        }
        scene::workers::start_scratch_points(*assist.points, view.points);
        assist.recorder.drawing = {};
        assist.recorder.width = view.recorder.width;
        assist.recorder.height = view.recorder.height;
        assist.recorder.mode = view.recorder.mode;
        draw_calls::fans::begin_part(assist.recorder, view.recorder.states.values, view.recorder.states.texture);
        job_body = car_job(assist.recorder, *assist.points, *assist.slot, scene::workers::car_marker + car_place);
    }
    // The x87 control word belongs to each thread, so the view's is read here and loaded in the
    // job, giving both the same rounding and precision.
    const std::uint16_t control = x87::control_word();
    std::optional<draw_calls::fans::DrawnPart> sent;
    const auto job = [&] {
        const std::lock_guard scratch(store.assist_lock);
        const std::uint16_t kept_word = x87::control_word();
        draw_calls::DrawRecorder* kept_recorder = draw_calls::fans::thread_recorder();
        x87::load_control_word(control);
        draw_calls::fans::set_thread_recorder(&assist.recorder);
        // The destructor puts the pool thread's recorder and control word back even if the drawing
        // throws; declared after the lock, it runs before assist_lock is released.
        struct Back {
            std::uint16_t word;
            draw_calls::DrawRecorder* recorder;
            ~Back() {
                draw_calls::fans::set_thread_recorder(recorder);
                x87::load_control_word(word);
            }
        } back{kept_word, kept_recorder};
        Status drawn = frame_draw::draw_car_job(state, job_body);
        sent = draw_calls::fans::take_part(assist.recorder, std::move(drawn));
    };
    Status status = ok();
    beside(job, [&] { status = frame_draw::run_view_scope(runs, car_place, store, state, draw_car); });
    sync::publish_stage(1);
    // Read without a lock, as `beside` returns only once the job has ended. A job with an empty
    // draw list does not count.
    if (sent && sent->written && !sent->drawing.draws.empty()) ++store.car_jobs_drawn;
    sent.reset();  // what the job drew is not the view's
    {
        const std::lock_guard scratch(store.assist_lock);
        scene::workers::clear_filled_points(*assist.points);
        assist.recorder.drawing = {};
    }
    sync::publish_stage(1);
    return status;
}

}  // namespace zelk::race
