// The force of one contact of the current car with the world: the impulse that stops the contact
// point moving into the contact, limited and kept as a body or wheel contact record with the
// point in the car's own axes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "physics/work.hpp"

namespace zelk::physics {

// The contact record that the contact sub-steps fill.
namespace contact {
inline constexpr std::size_t normal = 16;    // 3 f32
inline constexpr std::size_t point = 28;     // 3 f32: in world axes; on return in the car's
inline constexpr std::size_t velocity = 40;  // 3 f32
inline constexpr std::size_t turn = 52;      // 3 f32
inline constexpr std::size_t sliding_limit = 64;  // NaN: no limit
inline constexpr std::size_t normal_speed = 68;   // on return
inline constexpr std::size_t sliding_speed = 72;  // on return
inline constexpr std::size_t size = 76;
}  // namespace contact
using ContactImage = ImageRef<contact::size>;

inline constexpr std::uint32_t to_wheel_record = 1;  // target flag bit 0: a wheel record

// Writes body record `index` (0..22), or wheel record `index` (0..6) with the wheel flag; a
// record past them is a fault of the caller and stops the thread.
void contact_force(ContactImage contact, CarWork& work, std::uint32_t targets, std::size_t index);

}  // namespace zelk::physics
