// The recorder that notes drawing for one view slot, its target and shared render states; the
// noted drawing's own records (zelk/platform/render/noted_drawing.hpp) are what every renderer
// reads.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/platform/pool/locked_pixels.hpp"
#include "zelk/platform/render/noted_drawing.hpp"

namespace zelk::draw_calls {

// The render-state numbers this system writes.
namespace state {
inline constexpr std::uint32_t addressing = 3, perspective = 4, depth_test = 7, shading = 9;
inline constexpr std::uint32_t depth_write = 14, alpha_test = 15, mag_filter = 17, min_filter = 18;
inline constexpr std::uint32_t source_blend = 19, destination_blend = 20, texture_blend = 21, cull = 22;
inline constexpr std::uint32_t depth_compare = 23, alpha_reference = 24, alpha_compare = 25;
inline constexpr std::uint32_t dithering = 26, blending = 27, fog = 28, sub_pixel = 31;
inline constexpr std::uint32_t fog_colour = 34, fog_table_mode = 35, anisotropy = 49;
}  // namespace state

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
    std::uint8_t scene_frame = 0;  // the noted drawing holds a scene frame (drawn at the render scale)
    std::uint8_t direct_2d = 0;    // set: the thread's 2D drawing writes pixels and makes no quads
};

inline constexpr std::size_t recorder_count = 4;
struct DrawRecorders {
    std::array<DrawRecorder, recorder_count> slots;
};

}  // namespace zelk::draw_calls
