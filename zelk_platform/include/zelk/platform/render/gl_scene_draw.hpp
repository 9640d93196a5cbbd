// The scene draw of the OpenGL backend: one scene step's batches into the bound target, with the
// vertex streams uploaded once and only the state that changes from batch to batch sent.
#pragma once

#include <array>
#include <cstdint>

#include "zelk/platform/ffi/gl_state.hpp"
#include "zelk/platform/render/batches.hpp"
#include "zelk/platform/render/shader_kind.hpp"

namespace zelk::render::gles {

// The batch's kind of program: its passes' mixing, alpha test and fog, how the second joins.
ShaderKind kind_of(const batches::Batch& batch);

// The scissor rectangle (x, y, width, height) of a clip rectangle in screen pixels (left, top,
// right, bottom) at the render scale, for a frame of that height.
std::array<std::int32_t, 4> scaled_scissor(std::array<std::int32_t, 4> clip, std::uint32_t frame_height,
                                           std::uint32_t scale);

// Draws the plan's batches into the bound target, whose viewport is the frame's size times the
// scale; a range past the uploaded vertices is refused.
void draw(gl::GlState& state, const batches::BatchPlan& plan, std::uint32_t width, std::uint32_t height,
          std::uint32_t scale);

}  // namespace zelk::render::gles
