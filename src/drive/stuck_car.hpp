// The stuck-car watch: a car that stands still off the course for a second after the start is put
// back on the course. The watch runs for the current car before its physics step; the mark it
// reads is the one the car's own last physics step left (the probe lists hold only the car that
// stepped last, so each car's mark is noted after its step).
#pragma once

#include <array>
#include <cstdint>

#include "drive/race_records.hpp"
#include "zelk/base/error.hpp"

namespace zelk::drive {

inline constexpr std::uint32_t stuck_watch_from = 800;  // race steps before the watch looks
inline constexpr float stuck_speed = 5.0f;
inline constexpr std::uint32_t stuck_steps = 99;         // the counter passing this resets the car
inline constexpr std::uint32_t stuck_reset_due = 700;     // the reset timer's steps
inline constexpr std::uint32_t stuck_recovery = 205;
inline constexpr std::array<std::uint32_t, 2> stuck_recovery_pair{300, 400};

// Notes the off-course mark the car's physics step just left in the probe lists.
void note_off_course(RaceContext& context, std::uint32_t car);

// Counts the current car's steps standing still off the course (not in the arcade game) and
// resets it to the course on the 100th; the reset's error is returned.
Status reset_stuck_car(RaceContext& context);

}  // namespace zelk::drive
