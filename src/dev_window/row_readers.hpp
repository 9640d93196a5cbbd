// The developer rows' own readers: the physics step's grip and force readouts, its car work (the
// wheel share and whether the body touched the ground) and the cars' sound objects. Each takes
// the one record's borrow for its read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dev_window/dev_rows.hpp"

namespace zelk::dev_window {

// A 32-bit word of the grip and force readouts at the byte.
std::uint32_t force_readout(const RowSource& source, std::size_t byte);
template <std::size_t Byte>
std::uint32_t grip_force(const RowSource& source) {
    return force_readout(source, Byte);
}
std::uint32_t wheel_share(const RowSource& source);
std::uint32_t body_hit_ground(const RowSource& source);

// A field of car k's sound object (0..3).
enum class SoundField : std::uint8_t {
    Revs,
    X,
    Y,
    Z,
    Local,
    CueEffect,
    CueVolume,
    CueX,
    CueY,
    CueZ,
    HitEffect,
    HitVolume,
    HitX,
    HitY,
    HitZ,
};
// The effect rows' word for a slot that holds no effect.
inline constexpr std::int32_t no_effect = -2;
std::uint32_t sound_field(const RowSource& source, std::size_t car, SoundField what);
template <std::size_t Car, SoundField What>
std::uint32_t car_sound(const RowSource& source) {
    return sound_field(source, Car, What);
}

}  // namespace zelk::dev_window
