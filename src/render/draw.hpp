// The one road from noted draws to pixels: render::draw takes the recorder's noted drawing
// (leaving pooled empty buffers in its place) and has the current backend draw it onto the
// recorder's target; the software path rasterises it in bands on the data-parallel pool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw_calls/states/records.hpp"

namespace zelk::render {

// Draws what the recorder has noted; the caller holds the recorder's borrow. On return the
// recorder holds empty buffers and its target is unset.
void draw(draw_calls::DrawRecorder& recorder);

// The pool of spare buffer sets (at most 8).
inline constexpr std::size_t pooled_buffer_sets = 8;
draw_calls::NotedDrawing take_frame_buffers(const draw_calls::NotedDrawing& capacities);
void give_back_frame_buffers(draw_calls::NotedDrawing drawing);
std::size_t pooled_frame_buffers();

// Finishes a frame still on a hardware backend: hands it back into the screen picture (waiting
// for it), counts and times the wait, then clears the frame in flight.
void finish_pending_gl_frame();

// The software path's next draw starts from the far depth (1.0 everywhere), as the OpenGL
// thread's first draw after a present does: a scene frame never reads the depth its previous
// frame, or a previous race, left where its own faces leave a pixel unwritten.
void clear_depth_at_next_draw();

// The software path's depth buffer as it stands (tests and the frame dump): width, height and
// values.
struct DepthBufferView {
    std::uint64_t width = 0, height = 0;
    std::vector<float> values;
};
DepthBufferView depth_buffer_copy();

// The number of mip level lists cached.
std::size_t cached_mip_lists();

}  // namespace zelk::render
