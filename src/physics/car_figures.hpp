// The car figures: the current car's model row of the car figures table copied and
// converted into the current-car record, the physics record and the engine parameter words;
// the gear ratio table made from them and the car's gearing; and the car's per-step countdowns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "physics/work.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/game_data_tables.hpp"
#include "zelk/base/memory/initial_tables.hpp"

namespace zelk::physics {

// The table of the 34 car models, 176 bytes each.
using SpecTable = ImageCRef<initial_data::car_list_count * initial_data::car_list_record_size>;

namespace car_spec {
inline constexpr std::size_t size = initial_data::car_list_record_size;
inline constexpr std::size_t last_model = initial_data::car_list_count - 1;
inline constexpr std::size_t gear_speeds = 0;  // 4 i32: first and top gear, short then long gearing
inline constexpr std::size_t handbrake_factor = 40;
inline constexpr std::size_t brake_factor = 44;
inline constexpr std::size_t drive_kind = 48;
inline constexpr std::size_t gear_count = 52;
inline constexpr std::size_t grip_factors = 60;  // 2 f32
inline constexpr std::size_t tyre_factors = 68;  // 2 f32
inline constexpr std::size_t third_tyre_factor = 76;
inline constexpr std::size_t rev_marks = 80;  // 3 i32
inline constexpr std::size_t downforce_base = 112;
inline constexpr std::size_t rated_revs = 116;
inline constexpr std::size_t rated_output = 120;
inline constexpr std::size_t torque_curve = 124;  // 9 f32
inline constexpr std::size_t byte_160 = 160;
inline constexpr std::size_t upshift = 164;
inline constexpr std::size_t first_downshift = 168;
inline constexpr std::size_t second_downshift = 172;
static_assert(second_downshift + 4 == size);
// Models below this one take their rev marks from the physics record.
inline constexpr std::uint32_t first_extra_model = 23;
}  // namespace car_spec

// Copies the current car's model data into the records. A drive kind above 3 is refused
// ("a drive kind past 3") before anything is written.
Status load_car_specs(SpecTable table, CarWork& work);

// Fills the nine gear ratios from the gear speeds, the gearing set-up and the rated revs; gives
// the gear count, or "a gear count above 7 (past g_gearRatios)".
Result<std::uint32_t> fill_gear_ratios(std::int32_t gearing, CarWork& work, float rated_revs);

// The ratio of a gear from a pair of gear speeds: (lo + (hi - lo) * step * gearing) / speed
// factor / revs, as f32.
float gear_ratio(const PhysicsConstants& constants, float lo, float hi, std::int32_t gearing, float revs);

// ((b - c) * factor * count + c) / divisor / d.
float spec_scale(const float* factor, std::int32_t count, const float* divisor, float b, float c, float d);

// The car's per-step countdowns and counts.
void tick_car_counters(CarImage car, std::int32_t game_mode);

}  // namespace zelk::physics
