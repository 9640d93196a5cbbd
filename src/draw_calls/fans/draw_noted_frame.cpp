#include "draw_calls/fans/draw_noted_frame.hpp"

#include "render/draw.hpp"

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
    render::draw(*current);
}

}  // namespace zelk::draw_calls::fans
