// The OpenGL backend's state, owned by the GL thread and never shared: the entry points, the
// window and context, and the bookkeeping every guarded operation consults before the driver
// is called (texture sizes, buffer sizes, vertex attributes, texture units).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/platform/ffi/gl_functions.hpp"
#include "zelk/platform/ffi/sdl_gl.hpp"
#include "zelk/platform/render/shader_kind.hpp"

namespace zelk::gl {

struct AttributeRecord {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;  // component count times the type's size
    std::uint32_t stride = 0;
    GLuint buffer = 0;  // 0 for an empty slot
};

inline constexpr std::size_t attribute_limit = 16;
inline constexpr std::size_t texture_units = 32;

struct VertexExtent {
    std::uint64_t cached = 0;
    bool cache_valid = false;
    std::map<GLuint, std::pair<std::int64_t, std::int64_t>> texture_sizes;
    std::map<GLuint, std::uint64_t> buffer_sizes;
    std::map<GLuint, std::vector<AttributeRecord>> attributes;
    std::array<GLuint, texture_units> unit_textures{};
    std::uint64_t current_unit = 0;
    GLuint array_buffer = 0;
    GLuint vertex_array = 0;
};

// A program with the locations of its flip, fit, bars, wash and has_wash uniforms (-1 absent).
struct FlipProgram {
    GLuint program = 0;
    GLint flip = -1, fit = -1, bars = -1, wash = -1, has_wash = -1;
};

// The 2D array texture that holds every game texture of one exact size, one texture a layer.
struct TextureGroup {
    std::vector<std::uint32_t> free_layers;  // taken last in, first out
    GLuint texture = 0;
    std::uint32_t capacity = 0;  // layers
    std::uint32_t used = 0;      // layers handed out so far, freed ones included
    bool mipmapped = false;
};
using GroupSize = std::pair<std::uint32_t, std::uint32_t>;  // width, height

// Where a texture key's picture is now: its group's size and its layer there.
struct KeyPlace {
    std::uint32_t width = 0, height = 0, layer = 0;
    friend bool operator==(const KeyPlace&, const KeyPlace&) = default;
};

// A scene program, its uniform locations (-1 absent) and the values last given to them (none
// yet until the first is sent).
struct SceneProgram {
    GLuint program = 0;
    GLint size = -1, fog_colour = -1, alpha_reference = -1, fog_colour2 = -1, alpha_reference2 = -1;
    std::optional<std::array<float, 2>> size_value;
    std::optional<std::array<float, 4>> fog_colour_value, fog_colour2_value;
    std::optional<float> alpha_reference_value, alpha_reference2_value;
};

// The programs and objects made at start for the frame loop.
struct GlObjects {
    // Every scene program made, never deleted while the thread runs, and the index of each by
    // (the six shader cut bits, the kind).
    std::vector<SceneProgram> scene_programs;
    std::map<std::pair<std::uint8_t, render::ShaderKind>, std::size_t> scene_program_cache;
    // Set once the programs of the start are made: later ones are made while drawing.
    bool drawing = false;
    FlipProgram overlay;
    std::array<FlipProgram, 3> present;  // blue-first, red-first, mixed
    std::array<GLuint, 2> vertex_arrays{};
    std::array<GLuint, 3> scene_buffers{};
    std::array<GLuint, 8> samplers{};
    std::array<GLuint, 2> frame_buffers{};
    GLuint render_buffer = 0;
    std::array<GLuint, 5> frame_textures{};
    GLuint quad_program = 0;
    GLint quad_size = -1;
    GLuint atlas = 0, palettes = 0;
    GLuint quad_vertex_array = 0, quad_buffer = 0;
    std::array<GLuint, 2> texture_pair{};
};

// What the frame loop keeps between frames beside the objects: the canvas ring (textures 1 to 4
// of frame_textures) and its sizes, the background pair and the cut flags as last logged. The
// frame target (frame_buffers[0], frame_textures[0], render_buffer) has the frame's size.
struct FrameKeep {
    std::array<std::pair<std::uint32_t, std::uint32_t>, 4> canvas_sizes{};
    std::uint32_t canvas_position = 0;
    std::pair<std::uint32_t, std::uint32_t> background_size{};
    std::uint32_t background_current = 0;
    bool depth_clear_due = false;
    std::uint32_t cuts = 0;
};

// A target set made on first use: not made, made with its depth to clear at the next use, or ready.
enum class TargetState : std::uint8_t { none, clear_due, ready };

// The small target of a render scale other than 100: allocated at size, the 3D drawn into its
// lower-left drawn size.
struct SmallTarget {
    GLuint frame_buffer = 0, colour = 0, depth = 0;
    std::uint32_t width = 0, height = 0;
    std::uint32_t drawn_width = 0, drawn_height = 0;
    TargetState state = TargetState::none;
};

// The menu's larger target: A and B at the larger size sharing one depth buffer, C (the kept
// frame) at the frame size; the larger texture a keep step named, for the next frame.
struct LargerTarget {
    std::array<GLuint, 3> frame_buffers{}, colours{};
    GLuint depth = 0;
    std::uint32_t width = 0, height = 0, frame_width = 0, frame_height = 0;
    TargetState state = TargetState::none;
    std::optional<std::uint32_t> kept;
};

// The mirror's picture: two layers of its size's texture group, the back one captured into and
// the front one attached to texture keys.
struct MirrorKeep {
    std::uint32_t width = 0, height = 0, back = 0, front = 0;
    bool made = false, captured = false, front_ready = false;
};

// A multisample set: a frame buffer object with a colour and a depth renderbuffer of its samples.
struct MultisampleSet {
    GLuint frame_buffer = 0, colour = 0, depth = 0;
    std::uint32_t width = 0, height = 0, samples = 0;
    TargetState state = TargetState::none;
};

// The programs made on first use: the sharp scaling, the mirror's stretch and the copy into a
// multisample set (program 0 until made).
struct LaterPrograms {
    FlipProgram sharp, stretch, copy;
    GLint sharp_sizes = -1, stretch_picture = -1;
};

struct GlState {
    // The picture shown beside the game's, once a SetWash made it.
    bool has_wash = false;
    GLuint wash_texture = 0;
    std::uint32_t wash_width = 0, wash_height = 0;
    // The size of the frame the GL thread holds (a ReadBack reads it).
    std::uint32_t frame_width = 0, frame_height = 0;

    GlFunctions gl;
    sdl::GlContext context;  // the window and the SDL GL context

    VertexExtent extent;
    session::BorrowFlag extent_flag = 0;

    bool desktop = true;
    bool shader_reads_target = false;
    std::uint32_t anisotropy = 1;
    bool mipmapping = false;
    // The context's anisotropy level, 1 without anisotropic filtering.
    std::uint32_t anisotropy_supported = 1;

    // The texture groups by size and the texture keys' places in them.
    std::map<GroupSize, TextureGroup> texture_groups;
    std::map<std::pair<std::uint32_t, std::uint32_t>, KeyPlace> key_places;
    GlObjects objects;
    FrameKeep keep;

    SmallTarget small;
    LargerTarget larger;
    std::array<MultisampleSet, 2> multisample_sets{};  // the frame and small targets', the larger's
    MirrorKeep mirror;
    LaterPrograms later;
    // Set by a keep step: the larger texture the next Present shows through the menu composite.
    std::optional<std::uint32_t> pending_composite;
    // The frame time: opened when a Frame arrives, closed by the Present after it.
    std::optional<std::chrono::steady_clock::time_point> frame_opened;
    // Every n-th Present measured (ZELK_GPU_TIME, read when the command loop starts; 0 off) and
    // the presents so far.
    std::uint32_t present_timing = 0;
    std::uint64_t presents = 0;
};

// The writer's hold of the extent: a nested borrow panics ("already borrowed").
class ExtentHold {
  public:
    explicit ExtentHold(GlState& state);
    VertexExtent& operator*() { return *extent_; }
    VertexExtent* operator->() { return extent_; }

  private:
    session::WriteHold hold_;
    VertexExtent* extent_;
};

}  // namespace zelk::gl
