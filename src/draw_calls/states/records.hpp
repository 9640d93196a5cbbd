// The noted drawing every renderer reads: screen vertices, texture references and draws (fans
// and depth clears), each fan carrying a shared snapshot of the 64 render states with the codes
// derived from them, and the recorder that notes them for one view slot.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/platform/pool/locked_pixels.hpp"

namespace zelk::draw_calls {

// A transformed-and-lit vertex: screen pixels, depth 0..1, reciprocal of w, colours 0xAARRGGBB
// (the specular's top byte is the fog factor), texture coordinates.
struct ScreenVertex {
    float x = 0, y = 0, z = 0, rhw = 1;
    std::uint32_t diffuse = 0, specular = 0;
    float u = 0, v = 0;
};
static_assert(sizeof(ScreenVertex) == 32);

// A texture reference: the format's channel masks (blue, green, red, alpha), the identity
// (level slot of the first level, generation) and the held first level's shape.
struct TextureItem {
    std::array<std::uint32_t, 4> masks{};
    std::uint32_t texture_id = 0, generation = 0;
    std::uint64_t byte_size = 0;
    std::uint64_t width = 0, height = 0;
    std::uint64_t row_pitch = 0;
    std::uint64_t bytes_per_texel = 0;
    bool same_texture(const TextureItem& other) const {
        return texture_id == other.texture_id && generation == other.generation;
    }
};

inline constexpr std::size_t state_count = 64;
using StateValues = std::array<std::int32_t, state_count>;

// The codes the renderers read, derived once from the 64 states.
struct PipelineKey {
    std::int32_t fog_colour = 0;
    std::uint8_t alpha_reference = 0;
    std::uint8_t source_blend = 2, destination_blend = 2;
    std::uint8_t depth_compare = 8, alpha_compare = 8;
    std::uint8_t texture_blend = 0;
    std::uint8_t cull = 3;
    std::uint8_t depth_test = 0, depth_write = 0, alpha_test = 0, blending = 0, fog = 0;
    std::uint8_t linear_filter = 0, mip_linear = 0, clamp = 0;
    friend bool operator==(const PipelineKey&, const PipelineKey&) = default;
};

struct StateSnapshotData {
    StateValues values{};
    PipelineKey key;
};
// Shared between draws (and, once parts are joined, between threads): the reference counts are
// atomic.
using StateSnapshot = std::shared_ptr<const StateSnapshotData>;

// The render-state numbers this system writes.
namespace state {
inline constexpr std::uint32_t addressing = 3, perspective = 4, depth_test = 7, shading = 9;
inline constexpr std::uint32_t depth_write = 14, alpha_test = 15, mag_filter = 17, min_filter = 18;
inline constexpr std::uint32_t source_blend = 19, destination_blend = 20, texture_blend = 21, cull = 22;
inline constexpr std::uint32_t depth_compare = 23, alpha_reference = 24, alpha_compare = 25;
inline constexpr std::uint32_t dithering = 26, blending = 27, fog = 28, sub_pixel = 31;
inline constexpr std::uint32_t fog_colour = 34, fog_table_mode = 35, anisotropy = 49;
}  // namespace state

enum class DrawKind : std::int64_t { Fan = 0, TexturedFan = 1, Clear = 2 };

struct DrawRecord {
    DrawKind kind = DrawKind::Fan;
    TextureItem texture;  // kind 1 only
    StateSnapshot snapshot;
    std::uint32_t first_vertex = 0, vertex_count = 0;
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    // Kind 2: the cleared rectangle, each side raised to 0.
    std::uint64_t left = 0, top = 0, right = 0, bottom = 0;
};

struct NotedDrawing {
    std::vector<DrawRecord> draws;
    std::vector<ScreenVertex> vertices;
    std::vector<TextureItem> textures;
};

struct DrawTarget {
    std::int64_t set = 0;  // bit 0: a target is recorded
    std::uint64_t row_pitch = 0, width = 0, height = 0;
    std::int32_t picture = 0;  // the LockedPixels key of the picture drawn into
    std::int32_t mode = 0;     // bits per pixel
    bool same_place(const DrawTarget& o) const {
        return row_pitch == o.row_pitch && width == o.width && height == o.height && picture == o.picture &&
               mode == o.mode;
    }
};

// The one-entry cache of the held texture a fan's pool slot resolves to.
struct HeldTextureCache {
    enum : std::int64_t { absent = 0, found = 1, empty = 2 };
    std::int64_t state = empty;
    std::uint32_t texture_id = 0, generation = 0;
    std::uint64_t byte_size = 0;
    std::uint32_t row_pitch = 0, spare = 0;
    std::uint64_t key = 0;
    std::uint64_t change_count = 0;
};

inline constexpr std::int32_t no_texture = -957;
inline constexpr std::size_t fan_buffer_vertices = 64;
inline constexpr std::size_t snapshot_ring_size = 8;

// The render states with their marks: a mark is the draw position (from the base) at which a
// state was first written since marking began, -1 while it was not.
struct SharedStates {
    std::array<std::int64_t, state_count> marks{};
    std::int64_t base = 0;
    std::int64_t texture_mark = -1;
    std::uint8_t marking = 0;
    StateValues values{};
    std::int32_t texture = no_texture;  // a texture-pool slot 0..319; anything else is none
    SharedStates() { marks.fill(-1); }
};

// One view slot's recorder of noted drawing; used by one thread at a time.
struct DrawRecorder {
    session::BorrowFlag borrow = 0;  // guards the noted-drawing members below
    DrawTarget target;
    HeldTextureCache held;
    NotedDrawing drawing;
    StateSnapshot snapshot;
    std::array<StateSnapshot, snapshot_ring_size> ring{};
    std::uint32_t ring_next = 0;
    gfx::LockedPixelsCache target_pixels;
    session::BorrowFlag fan_borrow = 0;
    std::array<ScreenVertex, fan_buffer_vertices> fan{};
    SharedStates states;
    std::uint32_t width = 0, height = 0;  // the target size and mode as the screen mode set them
    std::int32_t mode = 0;
    std::uint8_t scene_frame = 0;
};

inline constexpr std::size_t recorder_count = 4;
struct DrawRecorders {
    std::array<DrawRecorder, recorder_count> slots;
};

}  // namespace zelk::draw_calls
