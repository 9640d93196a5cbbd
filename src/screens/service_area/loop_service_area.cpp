#include "screens/service_area/loop_service_area.hpp"

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "gfx/screen/wash.hpp"
#include "shell/frame/frame.hpp"
#include "shell/window/window_follow.hpp"

namespace zelk::screens {

namespace {

Status run_step(const std::function<Status()>& step) {
    return step ? step() : ok();
}

}  // namespace

bool LoopServiceArea::follow_window() {
    shell::follow_window(handles_);
    return (handles_.window && handles_.window->closed != 0) || (handles_.quit && handles_.quit->load() != 0);
}

bool LoopServiceArea::lock_screen() {
    if (!handles_.gfx || !handles_.window) return false;
    return gfx::lock_screen(*handles_.gfx, *handles_.window);
}

Status LoopServiceArea::wash() {
    return render::wash::wash_picture(*handles_.gfx, *handles_.window);
}

void LoopServiceArea::set_3d_states() {
    if (draw_calls::DrawRecorder* recorder = draw_calls::fans::thread_recorder())
        draw_calls::states::set_3d_states(*recorder, steps_.mipmapping, display_);
}

Status LoopServiceArea::draw_work_store() {
    return run_step(steps_.draw_work_store);
}

void LoopServiceArea::draw_noted() {
    draw_calls::fans::draw_noted_frame();
}

Status LoopServiceArea::draw_service_area() {
    return run_step(steps_.draw_service_area);
}

bool LoopServiceArea::show_frame() {
    return shell::show_frame(handles_);
}

ServiceFrameEnd draw_loop_service_area(shell::LoopHandles& handles, ServiceAreaSteps steps) {
    // The lock the frame takes is given back however the frame ends: a screen lock left taken
    // would be met by the next picture made the surface (a menu's backdrop after the race), and
    // the wash after it would refuse that surface.
    const bool locked_before = handles.gfx && handles.gfx->surface.locked != 0;
    LoopServiceArea port(handles, std::move(steps));
    const ServiceFrameEnd end = service_area_frame(port);
    if (handles.gfx && !locked_before) handles.gfx->surface.locked = 0;
    return end;
}

}  // namespace zelk::screens
