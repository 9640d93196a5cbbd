// Scene points rotated by the view matrix and projected to the view's screen, into the point
// records of a view scratch that clipping and the polygon code read. The rotation sums in the
// game's order, M(3,c) + (M(0,c) x + (M(1,c) y + M(2,c) z)), each step rounded as the thread's
// emulated control word says (plain double arithmetic when it rounds to nearest).
#pragma once

#include <array>
#include <cstdint>

#include "scene/view_place.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/race_memory.hpp"
#include "zelk/core/race/plain_slot.hpp"
#include "zelk/core/race/scene_points.hpp"

namespace zelk::scene {

inline constexpr std::size_t point_record_size = 32;
inline constexpr std::size_t point_record_count = 8192;
inline constexpr float near_depth = 4096.0f;
inline constexpr double depth_offset = 262144.0;

// Point record fields.
namespace record {
inline constexpr std::size_t point = 0, screen_x = 12, view_x = 16, view_y = 20, depth = 24, screen_y = 28;
}

// The byte of the plain slot's matrix words where the view matrix lies (the slot's byte 1112).
inline constexpr std::size_t view_matrix_at = 1112 - race::payload_at(race::PlainCell::MatrixWords);

// What the point projection works in of a view's scratch: its point records (none until the view
// has them), its overlay of the scene points and the bitmap of projected records.
struct ViewScratch {
    memory::PointRecordTable* records = nullptr;
    race::scene_points::PointOverlay overlay;
    std::array<std::uint64_t, point_record_count / 64> projected{};
};

// What the projection reads of the scene tables.
struct ProjectionTables {
    const CourseTables& course;
    std::uint32_t depth_offset_mode = 0;  // 1: depths are stored as z - 262144
    std::uint32_t parallel = 0;           // the view work block's parallel switch
    std::int32_t divisor_base = 0;        // the point counts record's divisor base
};

// The point (integers) by the matrix, as f32 rounded in the active mode.
std::array<float, 3> rotate_scene_point(const std::array<std::int32_t, 3>& point, const x87::Matrix4& matrix);

// Screen x and y of a view point: q = G / w, x' = cx + x q, y' = cy - y q, with w the depth or,
// under the parallel switch, 1 + the divisor base.
std::array<float, 2> project_to_screen(const std::array<float, 3>& view, const ViewPlace& place, bool parallel,
                                       std::int32_t divisor_base);

// Projects scene point n into record i (from 1) of the scratch through the view matrix and the
// place of the slot. "no points" without the point
// table, "no point records" without records, or the point read's refusal: nothing written then.
Status project_point(ViewScratch& scratch, std::uint32_t n, std::uint32_t i, const ProjectionTables& tables,
                     race::PlainSlot& slot);

}  // namespace zelk::scene
