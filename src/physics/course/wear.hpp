// The wear of a car, every physics step: its state read into the wear record, then its damage
// gauges (0 to 100) raised by fixed rules for general wear, heat, gear changes, rough ground,
// collisions and landings, and the totals the damage notices watch formed from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "physics/step.hpp"
#include "physics/work.hpp"
#include "zelk/base/error.hpp"

namespace zelk::physics {

// The car's gauges in their record order, from car byte 528 on.
namespace gauge {
enum : std::size_t {
    bwet, ttmpf, ttmpr, btmpf, btmpr, ctmp, engine, exhaust, turbo, cooling, clutch, diff, gearrvs, gear0,
    gear1, gearbox = gear1 + 7, whl1, bdywrk = whl1 + 4, body, elect, lights1, lightsf = lights1 + 4, lightsb,
    lights, steer, susp1, susp = susp1 + 4, pad_front, pad_rear, brakes, tyre1, tyres = tyre1 + 4, count
};
constexpr std::size_t at(std::size_t g) {
    return 528 + 4 * g;
}
static_assert(at(tyre1) == 708 && at(tyres) == 724 && at(susp) == 692);
}  // namespace gauge

inline constexpr std::string_view tyre_kind_outside = "a tyre kind outside the wear table";
inline constexpr std::string_view column_past_table = "a wear table column past the table";

// {x0, y0, x1, y1}: y0 below x0, y1 from x1 on, a straight line between.
using WearRamp = std::array<float, 4>;
float wear_ramp(float x, const WearRamp& ramp);

// What the wear reads besides the car: the car's drive type, its tyre kind (-1: none), the
// surface kind under it and the surface's roughness, the frame random word and the collision
// hold-off counter (set to 100 when it holds a collision off).
struct WearSources {
    std::uint32_t drive_type = 0;
    std::int32_t tyre_kind = 0;
    std::int32_t surface = 0;
    float roughness = 0.0f;
    std::uint32_t frame_random = 0;
    std::int32_t* hold_off = nullptr;
};

// The step's wear inputs and working values, as the developer window shows them.
struct WearRecord {
    float susph = 0, susps = 0, brkbal = 0, revs = 0, speed = 0, fwhlspin = 0, rwhlspin = 0, fwhlspd = 0,
          rwhlspd = 0, brakeon = 0, water = 0, turboon = 0, collamt = 0, landamt = 0, tyrecontact = 0,
          hardsusp = 0, softsusp = 0, lowmul = 0, ruffspd = 0, rufflosoftspd = 0, ruffhardspd = 0, rexp = 0,
          rlim = 0, rexs = 0, tyremiles = 0, tyref = 0, tyrer = 0, wetness = 0, roughness = 0;
    std::int32_t gearch = 0, gearin = 0, colcrnr = 0, drivetype = 0, tyretype = 0, surface = 0;
    std::uint32_t framernd = 0;
    std::array<float, 4> landamts{};
    std::array<float, 2> spin_factors{};
};

// One step's wear of the car. A tyre kind or a wear-table column outside the table is refused
// (the gauges keep what the steps before wrote); a gear outside -1..7 or a drive type past 1
// stops the program.
Status wear_step(float collision_damage_factor, CarImage car, const WearSources& sources, WearRecord& record);

}  // namespace zelk::physics
