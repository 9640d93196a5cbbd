// The point records of one view's drawing, as laid out in the point-record table image
// (memory::PointRecordTable): 8,192 projected points of 32 bytes, the filled-slot bitmap, the
// polygon list area of 128 vertex entries and 512 cells, the 257 extra records that clipping
// takes, and the ready flag. Point indexes: 1..8,192 records, 8,193..8,196 the polygon work's
// quad vertices, 8,197..8,453 extra records; 0 and 8,454 on name none. Beside them the polygon
// work of the polygon passing through and the plain slot's polygon settings.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/race_memory.hpp"

namespace zelk::scene {

using PointTable = memory::PointRecordTable;

inline constexpr std::uint32_t record_count = 8192;
inline constexpr std::uint32_t first_quad_index = 8193;
inline constexpr std::uint32_t first_extra_index = 8197;
inline constexpr std::uint32_t extra_count = 257;
inline constexpr std::uint32_t last_index = first_extra_index + extra_count - 1;  // 8,453
inline constexpr std::uint32_t entry_count = 128;
inline constexpr std::uint32_t cell_count = 512;

namespace layout {
inline constexpr std::size_t record_size = 32;
inline constexpr std::size_t bitmap_at = record_count * record_size;  // 0x40000
inline constexpr std::size_t entries_at = bitmap_at + record_count / 8;
inline constexpr std::size_t entry_size = 96;
inline constexpr std::size_t cells_at = entries_at + entry_count * entry_size;
inline constexpr std::size_t extra_at = cells_at + cell_count * 4;
static_assert(extra_at + extra_count * record_size <= memory::point_table_ready_at);

// A record's fields.
inline constexpr std::size_t key = 0, screen_x = 12, rotated_x = 16, rotated_y = 20, depth = 24, screen_y = 28;

// A vertex entry's fields: the fan builder's prepared colours in words 1..4, the point number and
// index in words 14 and 15, two texture-coordinate pairs (f32 once flushed), the vertex's lit
// colour (word 20, the one the clipper blends into the vertices it makes), the fog and texture
// flag bytes.
inline constexpr std::size_t colour0 = 4, specular0 = 8, colour1 = 12, specular1 = 16;
inline constexpr std::size_t point_number = 56, point_index = 60, uv0 = 64, uv1 = 72, lit_colour = 80, fog = 88,
                             texture_flag = 89;
// The same entry as the clipper and the object drawing name it: the colour word, the shade byte
// (the fog byte above) and the second layer's alpha (the texture flag byte above).
inline constexpr std::size_t colour = lit_colour, shade = fog, second_alpha = texture_flag;
}  // namespace layout

// Cell i: cells 128..511 lie first, then cells 0..127.
constexpr std::size_t cell_at(std::uint32_t i) {
    return layout::cells_at + 4 * (i >= 128 ? i - 128 : i + 384);
}
constexpr std::size_t entry_at(std::uint32_t n) {
    return layout::entries_at + layout::entry_size * n;
}
constexpr std::size_t record_at(std::uint32_t slot) {
    return layout::record_size * slot;
}
constexpr std::size_t extra_record_at(std::uint32_t k) {
    return layout::extra_at + layout::record_size * k;
}

// A record's projected point.
struct PointRecord {
    std::int32_t key = 0;
    float screen_x = 0;
    float rotated_x = 0, rotated_y = 0;
    float depth = 0;
    float screen_y = 0;
};

template <typename Table>
PointRecord read_record(const Table& table, std::size_t at) {
    return {table.i32(at + layout::key),       table.f32(at + layout::screen_x), table.f32(at + layout::rotated_x),
            table.f32(at + layout::rotated_y), table.f32(at + layout::depth),    table.f32(at + layout::screen_y)};
}
inline void write_record(PointTable& table, std::size_t at, const PointRecord& r) {
    table.set_i32(at + layout::key, r.key);
    table.set_f32(at + layout::screen_x, r.screen_x);
    table.set_f32(at + layout::rotated_x, r.rotated_x);
    table.set_f32(at + layout::rotated_y, r.rotated_y);
    table.set_f32(at + layout::depth, r.depth);
    table.set_f32(at + layout::screen_y, r.screen_y);
}

inline void mark_filled(PointTable& table, std::uint32_t slot) {
    const std::size_t at = layout::bitmap_at + slot / 8;
    table.set_u8(at, static_cast<std::uint8_t>(table.u8(at) | (1u << (slot % 8))));
}

// The polygon being drawn and the view's placing of it.
struct PolygonWork {
    std::int32_t vertex_count = 0;
    std::int32_t outside_count = 0;  // vertices outside the depth range
    std::int32_t sort_key = 0;
    float x_offset = 0, y_offset = 0, mirror_centre = 0, depth_scale = 1;
    std::uint8_t mirror = 0;
    std::uint8_t cover_test = 0;
    std::array<std::int32_t, 2> test_point{};
    std::array<std::int32_t, 2> layer_texture{};  // texture numbers of layer 0 and layer 1
    std::array<std::uint8_t, 2> layer_clamp{};
    std::int32_t texture = -1;  // the texture number a pass works with
    std::uint8_t clamp = 0;
    std::int32_t pool_slot = -957;
    std::uint8_t layer0_needed = 1, layer1_present = 0;
    std::uint32_t tint = 0xFFFFFF;
    std::uint32_t pre_pass_colour = 0;
    std::uint32_t kept_type = 0;
    std::uint8_t kept_layer0 = 0, kept_layer1 = 0;
    std::array<PointRecord, 4> quad{};
    // The header that clipping and the object drawing keep: the two layers' textures (all ones:
    // none), the reference the next clip-made vertex takes (0: no pool), the polygon's colour,
    // the vertex slots in use, the union of the outcodes, the depth clip's bound, the two layers'
    // switches and whether the outcodes were worked out.
    std::uint32_t face_texture = 0xFFFFFFFF, second_texture = 0xFFFFFFFF;
    std::uint32_t next_clip_vertex = first_extra_index;
    std::uint32_t colour = 0xFFFFFF;
    std::uint32_t polygon_vertices = 0;
    std::uint32_t outcodes = 0;
    std::int32_t depth_bound = 4096;
    std::array<std::uint8_t, 2> layer_flags{1, 0};
    std::uint8_t outcodes_done = 0;
    // The depth-clear rectangle noted before a car is drawn (two words of x and y halves).
    std::array<std::uint32_t, 2> clear_rectangle{};
};

// The polygon settings of the plain slot.
struct PolygonSettings {
    session::BorrowFlag borrow = 0;
    std::uint32_t type = 0;  // 0..10
    std::uint8_t pre_pass = 0;
    std::uint32_t pre_pass_alpha = 0;
};

inline constexpr std::string_view no_point_records = "no point records";
inline constexpr std::string_view record_past_block = "a point record past the block";
inline constexpr std::string_view record_past_records = "a point record past the records";

}  // namespace zelk::scene
