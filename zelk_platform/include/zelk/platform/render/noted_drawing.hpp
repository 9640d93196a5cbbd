// The noted drawing every renderer reads: screen vertices, texture references and draws (fans
// and depth clears), each fan carrying a shared snapshot of the 64 render states with the codes
// derived from them. Plain records, kept here so that the OpenGL thread can take them whole;
// the draw calls note them (draw_calls/states/records.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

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

}  // namespace zelk::draw_calls
