// How brightly the course lights a car: the light levels at the corners of the face under the
// car, darkened by the face's corner shading where its texture asks for it, interpolated at the
// car's place, eased, and turned into the car's light colour; faces so marked add two further
// coloured lights.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "physics/ground.hpp"
#include "zelk/base/error.hpp"

namespace zelk::physics {

inline constexpr std::string_view light_index_past = "a light index past 0xFF";
inline constexpr std::string_view colour_index_past = "a colour index past 0xFF";

// The car's light fields.
struct CarLight {
    std::int32_t x = 0, z = 0;           // the car's position on the ground plane
    std::uint32_t light_face = 0xFFFFFFFF;  // the face tried first
    std::uint32_t level = 0;
    std::uint32_t colour = 0;
    std::uint32_t smoothing = 0;  // non-zero: at most 10 a step
};

// The race's light colours: the first, second and third light's tables of 256 packed colours.
using LightColours = std::array<std::array<std::uint32_t, 256>, 3>;

struct CarLightingContext {
    // The ground search (the course search of the ground under a point).
    std::function<Result<bool>(GroundQuery&)> search;
    const CourseTables& course;
    std::span<const std::uint8_t> texture_infos;  // 64 bytes a texture
    bool paused = false;
};

// A weighted level of four corner levels: c0 + ((c1 - c0) u >> 16), likewise c2 and c3, then
// between those by v; products in 64 bits, cut to 32.
std::int32_t corner_level(const std::array<std::int32_t, 4>& corners, std::int32_t u, std::int32_t v);

Status car_lighting(const CarLightingContext& context, const LightColours& colours, CarLight& car);

struct StepContext;
// What the race hands car lighting through the step's caller.
struct CarLightingSources {
    const LightColours* colours = nullptr;  // none: the cars keep their light
    bool paused = false;                    // the race's game-paused switch
    std::uint32_t smoothing = 0;            // non-zero: levels move at most 10 a step
};
// The step's part: the current car's light level and colour from the course under it, through
// the Session's ground search; the car's kept ground face (its fifth probe face) is tried first.
Status car_lighting_part(StepContext& c);

}  // namespace zelk::physics
