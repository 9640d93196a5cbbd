// The point records of one view's drawing: projected course and object points, the polygon list
// area of vertex entries and cells, the extra records that clipping takes, and the polygon work
// of the polygon passing through. Point indexes: 1..8,192 records, 8,193..8,196 the work's quad
// vertices, 8,197..8,453 extra records; 0 and 8,454 on name none.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

#include "zelk/base/memory/borrow_flag.hpp"

namespace zelk::scene {

inline constexpr std::uint32_t record_count = 8192;
inline constexpr std::uint32_t first_quad_index = 8193;
inline constexpr std::uint32_t first_extra_index = 8197;
inline constexpr std::uint32_t extra_count = 257;
inline constexpr std::uint32_t last_index = first_extra_index + extra_count - 1;  // 8,453
inline constexpr std::uint32_t entry_count = 128;
inline constexpr std::uint32_t cell_count = 512;

struct PointRecord {
    std::int32_t key = 0;  // the point number whose projection this is
    std::array<std::int32_t, 2> kept{};
    float screen_x = 0;
    float rotated_x = 0, rotated_y = 0;
    float depth = 0;
    float screen_y = 0;
};
static_assert(sizeof(PointRecord) == 32);

// One vertex of the polygon being drawn: the caller writes the point number, colours and
// texture coordinates; the path writes the point index and the fog byte.
struct VertexEntry {
    session::BorrowFlag borrow = 0;
    std::int32_t point_number = 0;  // n >= 0 a course point, -k an object point
    std::uint32_t point_index = 0;  // 0: not resolved yet
    std::array<std::array<float, 2>, 2> uv{};  // layer 0 and layer 1
    std::uint32_t lit_colour = 0;              // 0x00RRGGBB
    std::uint8_t fog = 0;                      // 255 less the fog table's entry
    std::uint8_t texture_flag = 0;
    std::array<std::uint32_t, 2> colour{}, specular{};  // layer 0 and layer 1
};

struct PointRecords {
    std::array<PointRecord, record_count> records{};
    std::bitset<record_count> filled;
    std::array<VertexEntry, entry_count> entries{};
    std::array<std::uint32_t, cell_count> cells{};  // cell i: the vertex entry of the i-th vertex
    std::array<PointRecord, extra_count> extra{};
    std::uint8_t ready = 0;
};

// The polygon being drawn and the view's placing of it.
struct PolygonWork {
    std::int32_t vertex_count = 0;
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
