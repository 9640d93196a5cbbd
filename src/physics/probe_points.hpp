// The car's probe points in the world: each point of the current car (the first four its
// wheels) turned by the car's orientation, placed at the car, and the ground under it found, with
// the course's bump grid added; the probe record gets each point's place, offset, ground height,
// depth, face and place across the face. physics::probe_ground runs it on the Session's records.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "physics/ground.hpp"
#include "physics/work.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/physics_records.hpp"

namespace zelk::physics {

inline constexpr std::size_t probe_points_room = 64;
inline constexpr std::size_t bump_grid_bytes = 64 * 64;
inline constexpr std::string_view too_many_probe_points = "more than 0x40 probe points (the lists' room)";

using ProbeImage = ImageRef<sections::probe_record::size>;
using BumpGrid = std::span<const std::uint8_t, bump_grid_bytes>;

// What the ground query answers for one point.
struct GroundHit {
    bool found = false;
    std::int32_t height = 0;
    float u = 0.0f;  // the point's place across the face, 0..1
    float v = 0.0f;
    std::uint8_t flip = 0;
    std::uint32_t face = 0;
};
// The ground under world (x, z), the face found last time first; or the query's refusal.
using GroundLookup = std::function<Result<GroundHit>(std::int32_t x, std::int32_t z, std::uint32_t previous)>;

// The values the routine takes besides the records.
struct ProbeSettings {
    float rest_offset = 0.0f;    // handling value 2
    float spring_travel = 0.0f;  // handling value 3
    float unit = 65536.0f;       // world units to one unit of the car's axes
    float percent = 100.0f;
    float byte_scale = 256.0f;
};

// Fills the probe record for the car's points (none for a count of 0; a count past 64 is
// refused before anything is written). The query's refusal ends the routine there: the points
// before keep their results and the car's wheel words are not written.
Status probe_points(CarImage car, ProbeImage probes, const ProbeSettings& settings, BumpGrid grid,
                    const GroundLookup& lookup);

// The two records the ground query works on: its face mask and its query.
struct GroundRecords {
    InlineSection<std::uint32_t> mask;
    InlineSection<GroundQuery> query;
};
// The face mask the probes search with.
inline constexpr std::uint32_t probe_face_mask = 128;

// probe_points over the Session: the rest offset and spring travel from the physics record,
// the bump grid from the engine tables, the probe record, and the course's ground search under
// the records given. The caller holds no borrow of the physics record, the probe record or the
// engine tables.
Status probe_ground(Session& session, CarImage car, GroundRecords& records);

}  // namespace zelk::physics
