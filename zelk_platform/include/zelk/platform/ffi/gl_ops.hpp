// The guarded GL operations the GL renderer builds its frame from. All run on the GL thread
// with the context current. Anything that could make the GL read or write past what it holds
// is measured first and refused with a panic "the GL was asked to go past what it holds: …";
// nothing refused reaches the driver.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/platform/ffi/gl_state.hpp"

namespace zelk::gl {

inline constexpr std::string_view past_what_it_holds = "the GL was asked to go past what it holds: ";
inline constexpr std::string_view short_picture = "a short picture";

// Panics with past_what_it_holds followed by the reason.
[[noreturn]] void refuse(std::string_view reason);

// The source as the desktop context takes it: a first "#version 300 es" becomes
// "#version 330 core" when desktop is set; every other byte is kept.
std::string desktop_source(std::string_view source, bool desktop);

Result<GLuint> compile_shader(GlState& state, GLenum stage, std::string_view source);
// Links both sources; a link failure is "the program does not link: {log}".
Result<GLuint> link_program(GlState& state, std::string_view vertex, std::string_view fragment);
// -1 when absent; a name holding a NUL panics ("no NUL in a uniform's name").
GLint uniform_location(GlState& state, GLuint program, std::string_view name);
Result<FlipProgram> make_flip_program(GlState& state, std::string_view vertex, std::string_view fragment);
// The fog_colour and alpha_reference locations, each followed by the suffix.
std::array<GLint, 2> scene_uniform_pair(GlState& state, GLuint program, std::string_view suffix);

// The first line of the template, a newline, the kind's defines, "#define CUT_{NAME}\n" for each
// of fog, alpha, tex, texhot, second and flat that is on, then the rest; a NUL is refused with
// "a shader holds a NUL".
Result<std::string> compose_scene_source(std::string_view source, std::string_view defines, std::uint32_t cuts);

// What sampler i (bit 0 linear, bit 1 clamp, bit 2 mipmaps) is set up with.
struct SamplerSettings {
    GLenum min_filter = NEAREST;
    GLenum mag_filter = NEAREST;
    GLenum wrap = REPEAT;
    float max_lod = 0.0f;
    std::optional<float> max_anisotropy;  // set only when the context filters anisotropically
};
SamplerSettings sampler_settings(unsigned index, std::uint32_t anisotropy, bool context_anisotropic);
void make_samplers(GlState& state, const std::array<GLuint, 8>& samplers);

// Binding bookkeeping: what is bound is recorded so that the guards can measure it.
void active_texture(GlState& state, std::uint64_t unit);
void bind_texture_2d(GlState& state, GLuint texture);  // on the current unit
void bind_vertex_array(GlState& state, GLuint vertex_array);
void bind_array_buffer(GlState& state, GLuint buffer);
// Fills the bound array buffer and records its size.
void buffer_data(GlState& state, std::span<const std::uint8_t> bytes, GLenum usage);
void record_buffer_size(GlState& state, GLuint buffer, std::uint64_t bytes);

void create_texture_2d(GlState& state, std::int32_t width, std::int32_t height,
                       std::optional<std::span<const std::uint8_t>> pixels);
void texture_sub_image(GlState& state, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       std::span<const std::uint8_t> pixels);
void read_pixels(GlState& state, std::int32_t width, std::int32_t height, std::span<std::uint8_t> destination);

// The last mip level of an array texture: floor(log2(max(width, height))), 0 for 1 x 1.
std::uint32_t last_mip_level(std::uint32_t width, std::uint32_t height);
// A 2D array texture of RGBA8 layers, bound on the current unit; with the mipmapping switch on,
// with its levels and marked mipmapped.
TextureGroup create_array_texture(GlState& state, std::uint32_t width, std::uint32_t height, std::uint32_t layers);
// Levels 1 to last_mip_level of the bound array texture defined at the halved sizes, and its
// GL_TEXTURE_MAX_LEVEL set to the last.
void define_mip_levels(GlState& state, std::uint32_t width, std::uint32_t height, std::uint32_t layers);
void bind_array_textures(GlState& state, std::uint64_t unit, std::uint32_t width, std::uint32_t height);
void bind_wash_texture(GlState& state);

void vertex_attribute(GlState& state, GLuint index, GLint count, GLenum type, bool normalized, std::uint32_t stride,
                      std::uint64_t offset);

struct Fit {
    std::array<float, 4> rectangle{};
    bool bars = false;
};
void draw_fullscreen_program(GlState& state, const FlipProgram& program, bool flip, std::optional<Fit> fit);

}  // namespace zelk::gl

namespace zelk::gpu_extent {

// Whether a draw of count vertices from first stays inside the bound vertex array's buffers.
Status draw_extent(gl::VertexExtent& extent, std::int32_t first, std::int32_t count);

}  // namespace zelk::gpu_extent
