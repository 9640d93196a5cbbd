/*
 * Keeps a recorder pointer for each thread and has the renderer draw that recorder under its write
 * borrow. The scene-frame and direct-2D functions work only through flags on the recorder and the
 * renderer's depth-clear request.
 */
#include "draw_calls/fans/draw_noted_frame.hpp"

#include "draw_calls/handles/render_steps.hpp"

namespace zelk::draw_calls::fans {
namespace {
thread_local DrawRecorder* current = nullptr;
}

void set_thread_recorder(DrawRecorder* recorder) {
    current = recorder;
}

DrawRecorder* thread_recorder() {
    return current;
}

void draw_noted_frame() {
    if (current == nullptr) return;
    session::borrow_for_writing(current->borrow);
    session::WriteHold hold(current->borrow);
    handles::render_steps().draw(*current);
}

void mark_scene_frame(DrawRecorder& recorder) {
    recorder.scene_frame = 1;
    handles::render_steps().clear_depth_at_next_draw();
}

void draw_scene_frame(DrawRecorder& recorder) {
    if (&recorder == current) draw_noted_frame();
    // Cleared last: the drawing above must still see the scene flag set.
    recorder.scene_frame = 0;
}

bool direct_drawing() {
    return current != nullptr && current->direct_2d != 0;
}

void set_direct_drawing(bool on) {
    if (current != nullptr) current->direct_2d = on ? 1 : 0;
}

}  // namespace zelk::draw_calls::fans
