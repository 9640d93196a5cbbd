// The steps of the best line that run over the ordered line: stage-map positions from the map
// anchors, the nearest replay cameras and the surface shares.
#include <cmath>

#include "race/best_line/best_line.hpp"
#include "race/best_line/line_course.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/math/transcendental.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/base/memory/texture_infos.hpp"

namespace zelk::race::best_line {
namespace {

using x87::Value;

std::int32_t map_cameras_shares_diff(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// u and v are the face's own map coordinates; map_x and map_y are the same scaled by 16384, with y
// negated. For u = 3 and v = 2 they are 49152 and -32768.
struct Anchor {
    std::uint32_t u = 0, v = 0;
    std::int32_t map_x = 0, map_y = 0;
    FacePoint point;
};

Result<Anchor> anchor_of(const LineCourse& course, std::uint32_t face) {
    Anchor anchor;
    anchor.u = course.u16(face, 44);
    anchor.v = course.u16(face, 46);
    anchor.map_x = static_cast<std::int32_t>(anchor.u << 14);
    anchor.map_y = static_cast<std::int32_t>(0u - (anchor.v << 14));
    anchor.point = ZELK_TRY(course.point(face));
    return anchor;
}

// A face with both coordinates 0 counts as having none, so one nonzero coordinate is enough.
bool is_anchor(const LineCourse& course, std::uint32_t face) {
    return course.u16(face, 44) != 0 || course.u16(face, 46) != 0;
}

Value length_of(std::int32_t a, std::int32_t b) {
    return x87::sqrt(Value(a) * Value(a) + Value(b) * Value(b));
}

}  // namespace

std::int32_t scaled_angle(const LineFactors& f, double a, double b) {
    const Value angle = x87::atan2_over_pi(a, b);
    return (angle * f.a * f.a * f.a * f.b * f.b).i32();
}

// Works span by span, from one anchor to the next, and fits the faces between them onto the map.
// Position 0 opens the first span even if it is no anchor, and positions after the last anchor get
// no entry. With 10 faces and anchors at 0, 4 and 7 the spans are 0 to 4 and 4 to 7: the anchor
// count is 2, and positions 8 and 9 stay out.
Result<MapPositions> map_positions(const LineCourse& course, std::span<const std::uint32_t> line,
                                   std::uint32_t numsorted, Scratch& scratch) {
    MapPositions result;
    const LineFactors& factors = course.factors();
    const auto tables = engine_tables::Place::live(course.session().engine_tables);
    std::uint32_t last = 0;
    for (;;) {
        std::uint32_t next = last + 1;
        while (next < numsorted && !is_anchor(course, line[next])) ++next;
        if (next >= numsorted) break;
        ++result.anchors;
        if (last >= most_line_faces || next >= most_line_faces) return Error::bad_input(std::string(anchors_past));
        const Anchor from = ZELK_TRY(anchor_of(course, line[last]));
        const Anchor to = ZELK_TRY(anchor_of(course, line[next]));
        const std::int32_t mx = map_cameras_shares_diff(to.map_x, from.map_x), my = map_cameras_shares_diff(to.map_y, from.map_y);
        const std::int32_t wx = map_cameras_shares_diff(to.point.x, from.point.x), wz = map_cameras_shares_diff(to.point.z, from.point.z);
        // Map length over world length of this span, so each span has its own scale.
        const float scale = (length_of(mx, my) / length_of(wx, wz)).f32();
        // Kept unsigned so that the later multiplication by 4 and the negation wrap instead of
        // overflowing.
        const std::uint32_t map_heading = static_cast<std::uint32_t>(scaled_angle(factors, mx, my));
        const std::uint32_t world_heading = static_cast<std::uint32_t>(scaled_angle(factors, wx, wz));
        // Both ends are included, so an inner anchor is entered twice; apply writes the entries in
        // order and the later span's one stays.
        for (std::uint32_t y = last; y <= next; ++y) {
            const FacePoint p = ZELK_TRY(course.point(line[y]));
            // Takes the offset from the span's first face and turns it back by the world heading,
            // so the map heading can be put on afterwards.
            const auto turned = engine_tables::rotate_to_int_pair(tables, map_cameras_shares_diff(p.x, from.point.x), 0,
                                                                  map_cameras_shares_diff(p.z, from.point.z), 0u - world_heading * 4u);
            // Both components scaled, the second first (its product is the step's last value),
            // then turned by the map's heading as the pair (first, second) again.
            const std::int32_t second = (Value(turned[1]) * scale).i32();
            const std::int32_t first = (Value(turned[0]) * scale).i32();
            scratch = second;
            const auto placed = engine_tables::rotate_to_int_pair(tables, second, 0, first, map_heading * 4u);
            const std::int32_t x = static_cast<std::int32_t>((from.u << 14) + static_cast<std::uint32_t>(placed[1]));
            // Subtracts from the positive v, so the stored y grows with v, unlike the anchor's
            // negated map_y.
            const std::int32_t map_y = map_cameras_shares_diff(static_cast<std::int32_t>(from.v << 14), placed[0]);
            result.entries.push_back({static_cast<std::int32_t>(y), x, map_y});
        }
        last = next;
    }
    return result;
}

Result<ReplayCameras> replay_cameras(const LineCourse& course, std::span<const std::uint32_t> line,
                                     std::uint32_t numsorted, std::uint32_t tag, Scratch& scratch) {
    ReplayCameras result;
    // Stops at 1024 cameras, the size of the table apply writes them to; marks with higher face
    // indices are left out.
    for (std::uint32_t f = 0; f < course.face_count() && result.cameras.size() < 1024; ++f)
        if (course.is_mark(f, tag)) result.cameras.push_back(f);
    // Without cameras the nearest list stays empty and the scratch keeps the earlier step's value.
    if (result.cameras.empty()) return result;
    std::vector<FacePoint> places;
    for (std::uint32_t camera : result.cameras) places.push_back(ZELK_TRY(course.point(camera)));
    for (std::uint32_t position = 0; position < numsorted; ++position) {
        const FacePoint p = ZELK_TRY(course.point(line[position]));
        std::uint32_t best = 0xFFFFFFFFu;
        std::int32_t chosen = 0;
        std::uint32_t distance = 0;
        for (std::size_t c = 0; c < places.size(); ++c) {
            distance = static_cast<std::uint32_t>(x87::int_pair_length(map_cameras_shares_diff(places[c].x, p.x), map_cameras_shares_diff(places[c].z, p.z)));
            // The largest start value together with <= means the first camera is taken whatever
            // its distance. Distances 50, 30, 30 choose 2, which is an index into the camera list,
            // not a face index.
            if (distance <= best) {
                best = distance;
                chosen = static_cast<std::int32_t>(c);
            }
        }
        result.nearest.push_back(chosen);
        // This is the distance to the last camera tried, not to the nearest one.
        scratch = static_cast<std::int32_t>(distance);
    }
    return result;
}

Result<std::array<std::int32_t, 16>> surface_shares(const LineCourse& course, std::span<const std::uint32_t> line,
                                                    std::uint32_t numsorted) {
    const LineFactors& f = course.factors();
    const auto infos = session::MaterialPlace::live(course.session().texture_infos);
    std::array<float, 16> bins{};
    auto add_share = [&](std::uint32_t texture, std::uint32_t weight) -> Status {
        for (std::uint32_t column = 16; column < 20; ++column) {
            // The mask keeps the class within the sixteen bins. The lookup comes before the weight
            // test, so a texture it refuses fails the step even at weight 0.
            const std::uint8_t surface_class = ZELK_TRY(session::texture_info_byte(infos, texture, column)) & 15;
            if (weight == 0) continue;
            float& bin = bins[surface_class];
            // Rounded to float after each addition, so the order of positions and columns can
            // affect the last digits.
            bin = ((Value(weight) / f.p * f.q / Value(numsorted)) * f.r + bin).f32();
        }
        return ok();
    };
    for (std::uint32_t position = 0; position < numsorted; ++position) {
        const std::uint32_t ground = course.u32(line[position], 60);
        // A position without a valid ground face adds nothing but still counts in numsorted, so
        // the shares then add up to less.
        if (ground >= course.face_count()) continue;
        const std::uint8_t texture_b = course.byte(ground, 33);
        std::uint32_t weight_b = 0;
        if (texture_b != 0) {
            const std::uint8_t kind = ZELK_TRY(session::texture_info_byte(infos, texture_b, 44));
            if (kind > 3) return Error::bad_input(std::string(surface_kind_past));
            // Kinds 1 and 2 leave the second texture at weight 0 and the first with all 256.
            // Otherwise the weight is the mean of four bytes: 255, 255, 0, 0 give 510 >> 2 = 127,
            // leaving 129 for the first. The mean is at most 255, so the subtraction below cannot
            // wrap.
            if (kind != 1 && kind != 2)
                weight_b = (std::uint32_t{course.byte(ground, 34)} + course.byte(ground, 35) + course.byte(ground, 36) +
                            course.byte(ground, 37)) >> 2;
        }
        ZELK_TRY(add_share(course.byte(ground, 1), 256 - weight_b));
        ZELK_TRY(add_share(texture_b, weight_b));
    }
    // Converted to integers once, after all positions are summed, so small contributions are not
    // lost one by one.
    std::array<std::int32_t, 16> shares{};
    for (std::size_t k = 0; k < 16; ++k) shares[k] = Value(bins[k]).i32();
    return shares;
}

}  // namespace zelk::race::best_line
