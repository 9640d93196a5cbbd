// The physics patches: thirteen integer parameters of the blocks store that adjust gravity and
// the factors of the surface kinds 1..12 for the whole game. They are checked and clamped, the
// patched values of the physics record go back to their built-in defaults, and the parameters
// are applied when switched on, once per setting of the applied flag.
#pragma once

#include <cstddef>

#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::physics {

namespace patch {
inline constexpr std::size_t on = 5000;
inline constexpr std::size_t first_setting = 5004;
inline constexpr std::size_t pair_switch = 5008;
inline constexpr std::size_t gravity_percent = 5012;
inline constexpr std::size_t second_setting = 5016;
inline constexpr std::size_t third_factor_percent = 5020;
inline constexpr std::size_t second_factor_percent = 5024;
inline constexpr std::size_t first_factor_percent = 5028;
inline constexpr std::size_t group_percents = 5032;  // groups 5..9
inline constexpr std::size_t applied = 5052;
inline constexpr std::size_t factors = 4408;  // V0..V9, f32
inline constexpr std::size_t factor_count = 10;
static_assert(applied + 4 <= blocks::BlocksStore::size);
}  // namespace patch

// Applies the parameters unless the applied flag is set. Plain IEEE arithmetic to nearest,
// not the emulated rounding: the patches are worked out once, before any race.
void patches(ImageRef<blocks::PhysicsRecord::size> record, ImageRef<blocks::BlocksStore::size> store,
             float hundred);

}  // namespace zelk::physics
