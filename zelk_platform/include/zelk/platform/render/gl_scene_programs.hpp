// The scene programs of the OpenGL backend: one per kind of batch and set of shader cuts, made
// from the scene templates by putting define lines after their first line, cached and never
// deleted while the GL thread runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "zelk/base/error.hpp"
#include "zelk/platform/ffi/gl_state.hpp"
#include "zelk/platform/render/shader_kind.hpp"

namespace zelk::render {

// The kinds most batches use, made before the first frame.
extern const std::array<ShaderKind, 9> start_kinds;

// The six shader cuts (fog, alpha, tex, texhot, second, flat) of the fifteen cut flags as one
// byte, bit 0 fog to bit 5 flat.
std::uint8_t scene_cut_byte(std::uint32_t cuts);

// The kind's define lines: the constant table, the first pass's lines, NO_DISCARD, the texture
// and fog lines and, with a second pass, its lines. The cut lines are added by the composer.
std::string scene_defines(const ShaderKind& kind);

// The kind as the messages write it: each pass as textured/texel_alpha/fog/mixing/alpha_test,
// the second after " adds " or " over ".
std::string kind_text(const ShaderKind& kind);
// The cuts that are on among the six, comma-separated, "none" when none is.
std::string scene_cuts_text(std::uint8_t cut_byte);

}  // namespace zelk::render

namespace zelk::gl {

inline constexpr std::string_view scene_shader_failed = "the scene's shader for ";

// The index of the program record for (the shader cuts of the cut flags, kind), made and cached
// when not cached yet; a program that does not compile or link is the error "the scene's shader
// for {kind} with cuts {cuts} failed: {log}". Made while drawing with no cut on, it is logged.
Result<std::size_t> build_scene_programs(GlState& state, std::uint32_t cuts, const render::ShaderKind& kind);

// The start kinds made with no cut, logged with the time they took; from then on the GL thread
// counts as drawing.
Status make_start_programs(GlState& state);

}  // namespace zelk::gl
