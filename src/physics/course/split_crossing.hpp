// Where a car is along the course, once a physics step: the checkpoint it is at and its offset
// from it, the counts of steps off its line and turned the wrong way with the warning cues to its
// player, its route checkpoint, and whether it crossed the line through its next split point.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "physics/step.hpp"
#include "zelk/base/error.hpp"

namespace zelk::physics {

inline constexpr std::string_view checkpoint_past = "a checkpoint past 0x1418";
inline constexpr std::string_view split_past = "a split past 0x40";
inline constexpr std::string_view no_course = "no course faces or points";
inline constexpr std::string_view car_past_7 = "a car past 7";
inline constexpr std::uint32_t wrong_way_cue = 80;
inline constexpr std::uint32_t off_line_cue = 82;
inline constexpr std::int32_t first_warning = 300;
inline constexpr std::int32_t warning_repeat = 3000;
inline constexpr std::uint32_t tracked_reach = 0xA0000;
// The physics record's f32 this step keeps: the car's distance from its next split point (the
// best line's build clears it).
inline constexpr std::size_t split_point_distance = 2228;

// The race's car-to-player table (kind 1 marks a player's car, with its player's number), its
// split-checks switch and its current-checkpoint word, which the crossing keeps. A cue goes to
// the player's sound record through the step's sound feed (none: no player hears a cue).
struct CourseTracking {
    std::array<std::uint32_t, 8> car_kinds{};  // 1: a player's car
    std::array<std::uint32_t, 8> car_players{};
    bool split_checks_off = false;
    std::uint32_t current_checkpoint = 0;
};

// The crossing test of a car at (dx, dz) from the split point (car less point), against the
// course direction there: the bearing from the point to the car within a quarter turn of it.
bool crossed_split(double dx, double dz, std::uint32_t direction, float angle_scale, float unit);

Status passed_split_point(StepContext& context);

}  // namespace zelk::physics
