// The draw batches both hardware backends draw: one frame's noted drawing turned into one list of
// triangle-list vertices and runs of them drawn with one set of states. Consecutive fans of equal
// states merge; afterwards batches of equal state are gathered where nothing drawn between them
// overlaps them on screen, so the picture stays what drawing in noted order gives. For the
// OpenGL backend a fan repeating the fan before it as a blended second layer folds into that
// fan's batch as a second texture pass.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/platform/render/noted_drawing.hpp"

namespace zelk::render::batches {

using TextureKey = std::pair<std::uint32_t, std::uint32_t>;  // slot, generation

struct KeyHash {
    std::size_t operator()(const TextureKey& key) const {
        return std::hash<std::uint64_t>{}(std::uint64_t{key.first} << 32 | key.second);
    }
};

// (slot, generation) -> 1 when every texel of the texture has alpha 255.
using OpaqueTextures = std::unordered_map<TextureKey, std::uint8_t, KeyHash>;
// Whether one batch may draw both textures (the OpenGL backend's texture arrays).
using TextureComparer = std::function<bool(const draw_calls::TextureItem&, const draw_calls::TextureItem&)>;

// Screen bounds; the default is empty (min +infinity, max -infinity).
struct Bounds {
    float min_x = std::numeric_limits<float>::infinity(), min_y = std::numeric_limits<float>::infinity();
    float max_x = -std::numeric_limits<float>::infinity(), max_y = -std::numeric_limits<float>::infinity();
    bool empty() const { return !(min_x <= max_x && min_y <= max_y); }
};
// The union, a NaN component of either side ignored.
Bounds joined(const Bounds& a, const Bounds& b);
// Closed rectangles: each min at or below the other's max on both axes.
bool overlap(const Bounds& a, const Bounds& b);

inline constexpr std::uint32_t no_second_pass = 2;

struct SecondPass {
    std::uint32_t textured = no_second_pass;  // 0, 1; 2 none
    std::uint32_t texture_index = 0;
    std::array<float, 4> fog_colour{};  // R, G, B, A
    float alpha_reference = 0;
    std::uint32_t alpha_compare = 0, texture_blend = 0, flags = 0;
    std::uint8_t linear_filter = 0, clamp = 0, mip_levels = 0;
    std::uint8_t pass_kind = 0;    // 1 blending, 2 adding
    std::uint8_t first_blend = 0;  // 255: the first layer is opaque where drawn
};

// The render states of a batch that choose its scene pipeline.
struct PipelineKey {
    std::uint8_t depth_write = 0, colour_write = 1, cull = 1, depth_compare = 8, source_blend = 0,
                 destination_blend = 0;
    friend bool operator==(const PipelineKey&, const PipelineKey&) = default;
};

// Batch flags.
inline constexpr std::uint32_t flag_textured = 1, flag_alpha = 2, flag_fog = 4, flag_second_pass = 8;

struct Batch {
    std::uint32_t textured = 0, texture_index = 0;
    std::uint32_t clip_kind = 0;  // 1: the rectangle (depth clears)
    std::int32_t clip_x0 = 0, clip_y0 = 0, clip_x1 = 0, clip_y1 = 0;
    SecondPass second;
    std::uint32_t first_vertex = 0, vertex_count = 0;
    std::array<float, 4> fog_colour{};  // R, G, B, A in 0..1
    float alpha_reference = 0;
    std::uint32_t alpha_compare = 0;  // 0: no alpha test
    std::uint32_t texture_blend = 0, flags = 0;
    std::uint8_t depth_write = 0, colour_write = 1, cull = 1, depth_compare = 8;
    std::uint8_t source_blend = 0;  // 0: blending off
    std::uint8_t destination_blend = 0;
    std::uint8_t linear_filter = 0, clamp = 0, mip_levels = 0;
    std::uint8_t no_alpha_test = 0;

    PipelineKey key() const {
        return {depth_write, colour_write, cull, depth_compare, source_blend, destination_blend};
    }
    bool blends() const { return source_blend != 0; }
};

// A vertex's second-pass attributes.
struct SecondAttributes {
    std::uint32_t diffuse = 0, specular = 0;
    float u = 0, v = 0;
};
static_assert(sizeof(SecondAttributes) == 16);
struct SecondPassEntry {
    std::uint32_t vertex = 0;
    SecondAttributes attributes;
};

struct BatchPlan {
    std::vector<draw_calls::ScreenVertex> vertices;
    std::vector<Batch> batches;
    std::vector<Bounds> bounds;  // one a batch, emptied by the regrouping
    std::vector<draw_calls::TextureItem> textures;  // first-use order
    std::unordered_map<TextureKey, std::uint32_t, KeyHash> texture_map;
    bool memo_set = false;
    TextureKey memo_key{};
    std::uint32_t memo_index = 0;

    // The fan before, for the fast merge.
    enum class Previous : std::uint8_t { None, Untextured, Textured };
    Previous previous = Previous::None;
    TextureKey previous_key{};
    draw_calls::PipelineKey previous_snapshot{};
    std::uint32_t previous_index = 0;
    bool previous_opaque = false;

    double width = 0, height = 0;

    // With the comparer only: the texture ids of every vertex (first pass low, second high,
    // 0xFFFF none) and the bounds of every triangle.
    TextureComparer comparer;
    std::vector<std::uint32_t> texture_ids;
    std::vector<Bounds> triangle_bounds;

    // Second-pass folding.
    bool pending = false;
    std::vector<draw_calls::ScreenVertex> pending_fan;
    Batch pending_batch;
    Bounds pending_bounds;
    std::uint8_t pending_first_blend = 0;
    std::vector<SecondPassEntry> second_entries;      // by vertex number
    std::vector<SecondAttributes> second_attributes;  // one a vertex, with the attribute switch

    bool see_through = false, additive = false, second_attributes_on = false;
};

// Fills an empty plan (as take_plan gives it) from the frame. The map of opaque textures turns
// the second-pass attribute switch on and enables folding. A fan whose vertices pass the noted
// array stops the program.
void build_batches(BatchPlan& plan, const draw_calls::NotedDrawing& frame, std::uint32_t width,
                   std::uint32_t height, const OpaqueTextures* opaque = nullptr);

// The plan pool: at most four kept; the most recently returned is taken first.
inline constexpr std::size_t pooled_plans_most = 4;
BatchPlan take_plan();
// Empties the plan (capacities kept) and pools it while the pool holds fewer than four.
void return_plan(BatchPlan plan);
std::size_t pooled_plans();
// The pool's lock, held only to pop or push; a fatal failure while held marks it broken, and a
// broken lock goes on being used.
PoisonLock& pool_lock();

// The developer cuts on the batch list (cut words as render::gpu_cuts).
void apply_cuts(std::uint32_t cuts, BatchPlan& plan);

// Batch equality of the regrouping and of the merge of consecutive batches.
bool same_state(const BatchPlan& plan, const Batch& a, const Batch& b);
// Triangles t and u (numbers in the plan's vertex list, three vertices each).
bool triangles_overlap(const BatchPlan& plan, std::size_t t, std::size_t u);

}  // namespace zelk::render::batches
