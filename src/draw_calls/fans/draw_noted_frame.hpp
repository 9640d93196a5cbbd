// The calling thread's recorder (the game thread's is view slot 0's, set where the game starts;
// a drawing worker sets its own) and drawing what it has noted.
#pragma once

#include "draw_calls/states/records.hpp"

namespace zelk::draw_calls::fans {

void set_thread_recorder(DrawRecorder* recorder);
DrawRecorder* thread_recorder();

// Has the renderer draw what the calling thread's recorder holds now, under its borrow; nothing
// when the thread has no recorder.
void draw_noted_frame();

// A scene frame (a race frame's views): from `mark_scene_frame` on, whatever of the recorder's
// noted drawing is drawn is drawn as one (at the render scale, into the fan hash), a flush of a
// texture's change among the views included; `draw_scene_frame` draws the rest now and ends it,
// so that what is noted after it (the HUD) is no scene frame. A scene frame starts from the far
// depth: its first drawing clears the software path's depth buffer. A recorder that is not the calling
// thread's is not drawn, but its scene frame ends all the same.
void mark_scene_frame(DrawRecorder& recorder);
void draw_scene_frame(DrawRecorder& recorder);

// The calling thread's recorder's direct-2D flag: while it is set the thread's 2D drawing writes
// pixels and makes no quads. A thread without a recorder draws through the quads; setting the
// flag there does nothing.
bool direct_drawing();
void set_direct_drawing(bool on);

}  // namespace zelk::draw_calls::fans
