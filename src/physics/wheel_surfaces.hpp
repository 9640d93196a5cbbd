// The ground under the car's five ground points: which quarter of which course face each stands
// on, the kinds and values of the face's base layer and its overlay from the texture infos, the
// overlay's share across the face, and the grips the ground records and the grip table give
// under the current conditions; then the car-level blends of point 4, the grip sum, the hard
// ground count and the wear blend.
#pragma once

#include <cstdint>
#include <string_view>

#include "physics/surface_kinds.hpp"
#include "physics/work.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/physics_records.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/memory/shared_table.hpp"
#include "zelk/base/memory/texture_infos.hpp"

namespace zelk::physics {

inline constexpr std::string_view surface_index_past = "a surface table index past 5";
inline constexpr std::string_view surface_past = "a surface past 15";
inline constexpr std::string_view ground_row_off = "a ground record's table off the tables";

// What the sub-step reads besides the car's work records.
struct SurfaceSources {
    ImageCRef<sections::probe_record::size> probes;
    const SharedTable& faces;
    const session::MaterialPlace& infos;
    SurfaceLiveRecord live;
    // The race's course cell, which takes copies of two of point 4's blends.
    ImageRef<race::course_cell::size> course;
};

// Refuses an absent course faces table, a surface table choice absent or past 5, a probe face
// outside the table, a kind past 15 and a ground record's grip row past the table; the values
// stored before a refusal stay.
Status wheel_surfaces(CarWork& work, const SurfaceSources& sources);

}  // namespace zelk::physics
