/*
 * Turns each of the car's probe points into a world place, finds the ground under it and records
 * its height and depth. probe_ground gathers the settings, grid and records from the Session and
 * wraps ground_search in a lookup; probe_points does the arithmetic through what it is handed. The
 * face found for a point is kept in the car and passed to the next search as a hint, so the car's
 * probe words carry state from one run to the next.
 */
#include "physics/probe_points.hpp"

#include <array>

#include "physics/layout.hpp"
#include "physics/rotate_point_ext.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/object_tables.hpp"

namespace zelk::physics {

namespace pr = sections::probe_record;
using x87::Value;

namespace {

constexpr std::size_t bump_factor_at = car::ground_bump;
constexpr std::size_t wheel_depth_factor_at = 172;
constexpr std::size_t height_point = 6;  // its y also sets the wheels' height
constexpr std::size_t probe_wheel_count = 4;
constexpr std::size_t wheel_places_x = 3156;
constexpr std::size_t wheel_heights = 3172;
constexpr std::size_t wheel_places_z = 3188;
constexpr double unfitted_lift = 0.15;

std::size_t probe_at(std::size_t list, std::size_t i) {
    return list + 4 * i;
}

bool wheel_fitted(std::uint32_t bits, std::size_t wheel) {
    // Wheel 2 needs bits 3 and 7 together, a mask of 0x88; one of them alone counts as not fitted.
    const std::uint32_t both = (1u << (1 + wheel)) | (1u << (5 + wheel));
    return (bits & both) == both;
}

// The bump height 0..255 at world (x, z): the grid's 64 x 64 cells, each 0x4000 units wide,
// blended across the cell; the last column and row wrap to the first.
std::int32_t bump_at(BumpGrid grid, std::uint32_t x, std::uint32_t z) {
    const std::uint32_t col = (x >> 14) & 63, col1 = (col + 1) & 63;
    // Shifting by 8 instead of 14 leaves the row already multiplied by 64: z = 0x8000 gives 128,
    // the start of row 2. The mask wraps 4032 + 64 to 0.
    const std::uint32_t row = (z >> 8) & 0xFC0, row1 = ((z >> 8) + 64) & 0xFC0;
    const std::int32_t fx = static_cast<std::int32_t>(x & 0x3FFF), fz = static_cast<std::int32_t>(z & 0x3FFF);
    const auto g = [&](std::uint32_t k) { return static_cast<std::int32_t>(grid[k]); };
    // The low 14 bits are the fraction of a cell, so cells 100 and 140 with fx = 0x2000 give 100 +
    // ((40 * 8192) >> 14) = 120.
    const std::int32_t a = g(row + col) + (((g(row + col1) - g(row + col)) * fx) >> 14);
    const std::int32_t b = g(row1 + col) + (((g(row1 + col1) - g(row1 + col)) * fx) >> 14);
    return a + (((b - a) * fz) >> 14);
}

std::int32_t world(float offset, float unit, std::int32_t place) {
    const std::int32_t scaled = (Value(offset) * Value(unit)).i32();
    // Added as unsigned so that a sum past 32 bits wraps instead of being signed overflow.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(scaled) + static_cast<std::uint32_t>(place));
}

}  // namespace

Status probe_points(CarImage car, ProbeImage probes, const ProbeSettings& settings, BumpGrid grid,
                    const GroundLookup& lookup) {
    const std::uint32_t n = car.u32(car::probe_count);
    if (n == 0) return ok();
    if (n > probe_points_room) return Error::bad_input(std::string(too_many_probe_points));
    probes.set_u32(pr::count, n);
    probes.set_u32(pr::off_course_flag, 0);

    std::array<float, 15> matrix{};
    for (std::size_t k = 0; k < matrix.size(); ++k) matrix[k] = car.f32(car::orientation + 4 * k);
    const std::uint32_t wheel_bits = car.u32(car::state_bits);
    const std::array<std::int32_t, 3> place = {car.i32(216), car.i32(220), car.i32(224)};

    for (std::size_t i = 0; i < n; ++i) {
        Value y = car.f32(probe_at(car::wheel_y, i));
        if (i < probe_wheel_count) {
            // A wheel's own y is replaced by one derived from point 6, whatever the count. With
            // 1.0 there, rest offset 0.2 and travel 0.1, a fitted wheel sits at 0.75 and an
            // unfitted one at 0.9.
            y = Value(car.f32(probe_at(car::wheel_y, height_point))) - Value(settings.rest_offset);
            if (!wheel_fitted(wheel_bits, i)) y = y + Value(unfitted_lift);
            y = y - Value(0.5) * Value(settings.spring_travel);
        }
        const x87::X87Extended local[3] = {x87::f64_to_f80(car.f32(probe_at(car::wheel_x, i))), x87::f64_to_f80(y.f64()),
                                           x87::f64_to_f80(car.f32(probe_at(car::wheel_z, i)))};
        x87::X87Extended turned[3];
        scene::rotate_point_ext(turned, matrix, local);
        std::array<std::int32_t, 3> point{};
        for (std::size_t k = 0; k < 3; ++k) {
            const float offset = x87::f80_to_f32(turned[k]);
            probes.set_f32(probe_at(pr::relative + 256 * k, i), offset);
            point[k] = world(offset, settings.unit, place[k]);
            probes.set_i32(probe_at(pr::place + 256 * k, i), point[k]);
        }

        const GroundHit hit = ZELK_TRY(lookup(point[0], point[2], car.u32(probe_at(car::probe_words, i))));
        // Cleared before the test, so a point with no ground reads 0 instead of an earlier height;
        // its depth and the car's face word keep their old values.
        probes.set_i32(probe_at(pr::ground_height, i), 0);
        if (!hit.found) {
            probes.set_u32(pr::off_course_flag, 1);
            // A later miss overwrites this, so the record ends up naming the last point without
            // ground.
            probes.set_u32(pr::off_course_point, static_cast<std::uint32_t>(i));
            probes.set_u8(pr::on_ground + i, 0);
            continue;
        }
        probes.set_u8(pr::on_ground + i, 1);
        const std::int32_t bump = bump_at(grid, static_cast<std::uint32_t>(point[0]), static_cast<std::uint32_t>(point[2]));
        // Bump 100 with factor 0.5 and the default settings 256 and 100 gives a lift of 128 world
        // units.
        const std::int32_t lift = (Value(bump) * Value(car.f32(bump_factor_at)) * Value(settings.byte_scale) /
                                   Value(settings.percent))
                                      .i32();
        const auto ground = static_cast<std::int32_t>(static_cast<std::uint32_t>(hit.height) + static_cast<std::uint32_t>(lift));
        probes.set_i32(probe_at(pr::ground_height, i), ground);
        probes.set_u8(pr::second_half + i, hit.flip);
        probes.set_f32(probe_at(pr::weight_b, i), hit.u);
        probes.set_f32(probe_at(pr::weight_c, i), hit.v);

        // Positive while the point is above the ground and negative once below it.
        auto depth = static_cast<std::int32_t>(static_cast<std::uint32_t>(point[1]) - static_cast<std::uint32_t>(ground));
        if (i < probe_wheel_count) {
            const float factor = car.f32(wheel_depth_factor_at);
            const float kept = factor > 0.0f ? factor : 0.0f;  // NaN and negative factors count as 0
            depth = (Value(depth) * Value(kept)).i32();
        }
        probes.set_i32(probe_at(pr::depth, i), depth);
        car.set_u32(probe_at(car::probe_words, i), hit.face);
    }

    for (std::size_t w = 0; w < probe_wheel_count; ++w) {
        // Reached only when no lookup was refused. A wheel that found no ground passes on height
        // 0.
        car.set_i32(probe_at(wheel_places_x, w), probes.i32(probe_at(pr::place, w)));
        car.set_i32(probe_at(wheel_heights, w), probes.i32(probe_at(pr::ground_height, w)));
        car.set_i32(probe_at(wheel_places_z, w), probes.i32(probe_at(pr::place + 512, w)));
    }
    return ok();
}

Status probe_ground(Session& session, CarImage car, GroundRecords& records) {
    const std::uint32_t n = car.u32(car::probe_count);
    // Set only for counts that probe_points will search with; 0 or more than 64 leaves the mask
    // untouched.
    if (n >= 1 && n <= probe_points_room) *records.mask.write() = probe_face_mask;
    ProbeSettings settings;
    {
        // The block ends the borrow of the physics record before the search is given the whole
        // Session.
        auto record = session::physics_record_ref(session);
        settings.rest_offset = record->f32(record::suspension_height);
        settings.spring_travel = record->f32(record::suspension_travel);
    }
    settings.unit = session.physics_constants.at(constants::unit_factor);
    settings.percent = session.physics_constants.at(constants::full_mark);
    settings.byte_scale = session.physics_constants.at(constants::throttle_scale);

    auto tables = session::read(session.engine_tables);
    // The grid is only a view into the tables, so the tables borrow must outlive the probe_points
    // call.
    const BumpGrid grid(tables->data() + session::map_grid_at, bump_grid_bytes);
    auto probes = session.probe_record.write();
    const GroundLookup lookup = [&](std::int32_t x, std::int32_t z, std::uint32_t previous) -> Result<GroundHit> {
        {
            // The write borrow ends with this block because ground_search takes the same query
            // next; the reset keeps one point's answer from leaking into the following one.
            auto q = records.query.write();
            *q = GroundQuery{};
            q->x = x, q->z = z, q->hint_face = previous;
        }
        const bool found = ZELK_TRY(ground_search(records.mask, records.query, session));
        const GroundQuery q = *records.query.read();
        return GroundHit{found, q.height, q.weight_b, q.weight_c, q.second_half, static_cast<std::uint32_t>(q.face)};
    };
    return probe_points(car, ProbeImage(*probes), settings, grid, lookup);
}

}  // namespace zelk::physics
