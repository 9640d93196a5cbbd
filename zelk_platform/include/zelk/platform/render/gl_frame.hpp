// A Frame on the GL thread: the frame target at the frame's size, the frame's uploads, the 2D
// layer under the 3D (the retained background and the canvas rows), and the frame's buffers
// given back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "zelk/platform/ffi/gl_state.hpp"
#include "zelk/platform/render/gl_messages.hpp"

namespace zelk::render::gles {

void draw_frame(gl::GlState& state, command::Frame& frame);

// Depth test, blending, culling and scissoring off, colour writes on, the full-screen vertex
// array bound.
void plain_drawing_state(gl::GlState& state);
// The canvas ring moved on: its next texture, bound at unit 0, defined at the size (nearest
// filters) when it was last defined at another.
gl::GLuint next_canvas_texture(gl::GlState& state, std::uint32_t width, std::uint32_t height);

// The eight samplers remade when the option's anisotropy level under the GL's largest differs
// from theirs.
void follow_anisotropy(gl::GlState& state, std::uint32_t option);

// The log line when the cut flags differ from the copy ("render: GPU cuts now on: " and the cuts
// that are on, "none" when none is); the copy is updated.
std::optional<std::string> cuts_change(std::uint32_t& copy, std::uint32_t cuts);

// Where a frame's noted-drawing buffers go back to their pool; the renderer core sets it before
// the backend starts. Without one they are dropped.
using FrameBuffersReturn = void (*)(draw_calls::NotedDrawing drawing);
void set_frame_buffers_return(FrameBuffersReturn give_back);

}  // namespace zelk::render::gles
