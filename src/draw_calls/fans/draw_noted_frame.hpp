// The calling thread's recorder (the game thread's is view slot 0's, set where the game starts;
// a drawing worker sets its own) and drawing what it has noted.
#pragma once

#include "draw_calls/states/records.hpp"

namespace zelk::draw_calls::fans {

void set_thread_recorder(DrawRecorder* recorder);
DrawRecorder* thread_recorder();

// Has render::draw draw what the calling thread's recorder holds now, under its borrow; nothing
// when the thread has no recorder.
void draw_noted_frame();

}  // namespace zelk::draw_calls::fans
