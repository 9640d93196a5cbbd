// The race slots: eight 120-byte records of car parts that fell off, each flying with its own
// place, speed and spin until a later part takes its slot, beside the count of slots in use, the
// place a part goes back to when it leaves the ground, and the two sets of resting rows a part
// lies down with (the first for parts 5 to 8, the second for the others).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/image.hpp"

namespace zelk::physics {

namespace race_slot {
inline constexpr std::size_t size = 120;
inline constexpr std::size_t orientation = 0;  // 16 f32: three rotation rows and a translation row
inline constexpr std::size_t part = 64;        // u32: 0 free, else p + 20 x car + 80
inline constexpr std::size_t position = 68;    // 3 i32
inline constexpr std::size_t speed = 80;       // 3 f32
inline constexpr std::size_t face = 96;        // u32: the ground face found last
inline constexpr std::size_t drop_clock = 100;  // u32: the car's step clock when the part fell
inline constexpr std::size_t spin = 104;       // 3 f32
inline constexpr std::size_t spin_size = 116;  // f32
inline constexpr std::uint32_t slot_count = 8;
}  // namespace race_slot

using RaceSlot = Image<race_slot::size>;

struct RaceSlots {
    std::array<RaceSlot, race_slot::slot_count> slots{};
    std::uint32_t active = 0;
    std::array<std::int32_t, 3> saved_place{};
    std::array<std::array<float, 12>, 2> resting_rows{};
};

}  // namespace zelk::physics
