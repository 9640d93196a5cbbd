/*
 * Samples two map grids at the car's map place and turns each sample into a 0..255 level between
 * two course values. Grid 80 fills the first two levels alike, and grid 32 fills the third, which
 * also feeds the car's light share.
 */
#include "physics/light_levels.hpp"

#include <algorithm>

#include "physics/layout.hpp"
#include "physics/course_prefs_record.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/object_tables.hpp"

namespace zelk::physics {

namespace prefs = race::prefs;

namespace {

constexpr std::uint32_t precipitation_grid = 80;
constexpr std::uint32_t surface_grid = 32;

// d + ((share * (e - d)) >> 16), kept to 32 bits, within 0..255.
std::int32_t level_of(std::int32_t share, std::int32_t d, std::int32_t e) {
    std::int32_t span = static_cast<std::int32_t>(static_cast<std::uint32_t>(e) - static_cast<std::uint32_t>(d));
    // The share acts as a 16.16 fraction: 0x8000 between 40 and 200 gives 40 + ((32768 * 160) >>
    // 16) = 120. The product is taken in 64 bits because it can exceed 32.
    std::int64_t scaled = (static_cast<std::int64_t>(share) * span) >> 16;
    auto level = static_cast<std::int32_t>(static_cast<std::uint32_t>(d) + static_cast<std::uint32_t>(scaled));
    return std::clamp(level, 0, 255);
}

}  // namespace

Status light_levels(Session& session) {
    auto grids = BlockPlace<blocks::EngineTables>::live(session.engine_tables);
    auto course = session::read(session.scene_vars);
    auto car = session.current_car.write();
    std::uint32_t x = car->u32(car::map_place);
    std::uint32_t z = car->u32(car::map_place + 8);

    std::int32_t rain = level_of(session::sample_map_grid(grids, x, z, precipitation_grid),
                                 course->i32(prefs::precipitation_range), course->i32(prefs::precipitation_range + 4));
    car->set_i32(car::light_levels, rain);
    car->set_i32(car::light_levels + 4, rain);
    std::int32_t surface = level_of(session::sample_map_grid(grids, x, z, surface_grid),
                                    course->i32(prefs::surface_scale), course->i32(prefs::surface_scale + 4));
    car->set_i32(car::light_levels + 8, surface);

    // level_of has clamped the surface level to 0 or more, so the cast cannot turn a negative into
    // a huge value that wins the max.
    std::uint32_t lit = std::max(static_cast<std::uint32_t>(surface), course->u32(prefs::surface_floor));
    car->set_f32(car::light_share,
                 (x87::Value(static_cast<double>(lit)) / session.physics_constants.at(constants::throttle_scale)).f32());
    // Must follow the two rain writes, which would otherwise undo it: a pick of 0 clears the
    // second level, another value the first.
    car->set_i32(course->u32(prefs::noise_pick) == 0 ? car::light_levels + 4 : car::light_levels, 0);
    return ok();
}

}  // namespace zelk::physics
