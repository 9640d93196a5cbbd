// The ground under a point of the course plan: the face that holds the point (x, z), the
// triangle of it, the point's barycentric weights there and the ground height. The cell walk is
// the course search of the memory layer; this file gives it the edge test and the weights, and
// is the entry every caller uses.
#pragma once

#include <array>
#include <cstdint>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/memory/first_error.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/scene_points.hpp"

namespace zelk::physics {

// The record a caller fills (x, z, hint face) and the search completes.
struct GroundQuery {
    std::int32_t x = 0;
    std::int32_t z = 0;
    std::int32_t height = 0;
    std::array<std::uint32_t, 3> corners{};  // scene points a, b, c of the triangle found
    race::scene_points::Point a{}, b{}, c{};
    float weight_b = 0.0f;
    float weight_c = 0.0f;
    std::int32_t scaled_weight_b = 0;
    std::int32_t scaled_weight_c = 0;
    std::int32_t face = -1;
    std::uint32_t hint_face = 0xFFFFFFFFu;
    std::uint8_t found = 0;
    std::uint8_t second_half = 0;
};

// What the search reads: the course tables, the points (through an overlay) and the unit factor.
struct GroundView {
    const CourseTables& tables;
    race::scene_points::PointOverlay& overlay;
    float unit_factor = 65536.0f;
};

// The side of the edge from point a to point b on which the plan point lies: 0 on the inner
// side or on the line, 1 outside, 2 no answer (a refusal waiting in the slot, one met now, or
// corners that coincide in plan).
std::uint8_t edge_side(FirstErrorSlot& slot, GroundView& view, std::int32_t x, std::int32_t z, std::uint32_t a,
                       std::uint32_t b);

// The corners, weights and scaled weights of the query's triangle.
Status ground(GroundView& view, GroundQuery& query);

// The height at the weights: (b.y - a.y) wb + ((c.y - a.y) wc + a.y), rounded in the mode.
std::int32_t weighted_height(const GroundQuery& query);

// The face under the query's point over the given course and its cell tables, the hint face
// first; faces whose flags share a bit with the mask are passed over.
Result<bool> ground_in(GroundView& view, const course::KindTables& kinds, const course::CourseCounts& counts,
                       std::uint16_t flag_mask, GroundQuery& query);

// The face under the query's point, the hint face first. A face whose flags share a bit with the
// mask is passed over. Gives whether a face holds the point (its face, corners, weights and
// height then filled), or the first refusal of the walk.
Result<bool> ground_search(InlineSection<std::uint32_t>& mask, InlineSection<GroundQuery>& query, Session& session);

}  // namespace zelk::physics
