// The 3D targets beside the frame target on the OpenGL backend: the small target of a render
// scale other than 100, the menu's larger target with its kept copy, and the step list of a frame
// (the planner shared with the SDL GPU backend) carried out over them; the menu composite a
// Present shows after a keep step.
#pragma once

#include <cstdint>

#include "zelk/platform/ffi/gl_state.hpp"
#include "zelk/platform/render/batches.hpp"
#include "zelk/platform/render/gl_messages.hpp"

namespace zelk::render::gles {

// The frame's 3D: into the frame target at its scale (half under the half cut), or through the
// small or larger target by the frame's steps. The frame target is bound with its viewport after.
void draw_scene_steps(gl::GlState& state, const request::Frame& frame, const batches::BatchPlan& plan,
                      bool half_cut);

// The small target allocated at width x height with the 3D drawn at drawn_width x drawn_height;
// made on first use and remade at another size ("the small frame buffer object is not complete").
void make_small_target(gl::GlState& state, std::uint32_t width, std::uint32_t height, std::uint32_t drawn_width,
                       std::uint32_t drawn_height);
// A and B at the larger size, C at the frame size ("the menu's larger frame buffer object is not
// complete").
void make_larger_target(gl::GlState& state, std::uint32_t width, std::uint32_t height, std::uint32_t frame_width,
                        std::uint32_t frame_height);

// The menu composite's textures: the frame at unit 0, the kept copy C at 2, larger texture A or B
// (index 0 or 1) at 3, the wash at 1. "made before" when the larger target was never made.
void bind_menu_composite(gl::GlState& state, std::uint32_t index);

// Every target set made gets its depth cleared at its next use (after a Present).
void mark_targets_depth_due(gl::GlState& state);

// A program of the full-screen triangle made now, or the fatal path with the compiler's log.
gl::FlipProgram make_later_program(gl::GlState& state, std::string_view fragment, std::string_view name);

}  // namespace zelk::render::gles
