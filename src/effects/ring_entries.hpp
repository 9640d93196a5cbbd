// The particle ring's operations: a whole entry read, an entry taken at the front of the live
// run and returned to the free part of the circle, a ribbon moved in place, an entry's place put
// through a transform, and the one-field writers through which the emitters fill an entry. Every
// one refuses a re-entry of the thread that holds the ring ("a table reached again inside its own
// step") before it waits for the lock, answers "no marks ring" before the first level load and
// "a ring entry past the ring" for index 0 or an index past the table; a refused call changes
// nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

inline constexpr std::string_view entry_past_ring = "a ring entry past the ring";

namespace ring_entries {

Result<marks::RingEntry> entry(marks::ParticleRing& ring, std::uint64_t index);
// The entry's rgb word.
Result<std::uint32_t> entry_rgb(marks::ParticleRing& ring, std::uint64_t index);
// The whole entry written back over entry i.
Status put_entry(marks::ParticleRing& ring, std::uint64_t index, const marks::RingEntry& e);

// The ring's part of taking an entry: the entry before the head becomes the head and the live
// count rises by one; no link changes. Gives the new entry's index.
Result<std::uint32_t> take_entry(marks::ParticleRing& ring);

// Returns entry i: the head moves on to its next, any other entry is unlinked and put just before
// the head; the live count falls by one. Every link is checked before one is written.
Status free_entry(marks::ParticleRing& ring, std::uint64_t index);

// A 3 x 3 rotation and the position after it.
struct Placement {
    std::array<std::array<float, 3>, 3> rotation{};
    std::array<float, 3> position{};
};
// The entry's position through the placement (every step rounded); a failure ends the program.
std::array<double, 3> placed_position(const Placement& placement, marks::ParticleRing& ring, std::uint64_t index);
// A ribbon moved by ms milliseconds: position + velocity x ms on each axis, then vel_y + gain x ms;
// a failure ends the program.
void move_entry(marks::ParticleRing& ring, std::uint64_t index, std::int32_t ms, float gain);
// The fatal end of the two operations above: what "a ring entry", why the failure's text.
[[noreturn]] void refuse(std::string_view why);
// The value of a ring call that must not fail, or its fatal end through `refuse`.
template <typename T>
T or_refuse(Result<T> result) {
    if (!result.ok()) refuse(result.error().text);
    return std::move(*result);
}
inline void or_refuse(const Status& status) {
    if (!status.ok()) refuse(status.error().text);
}

}  // namespace ring_entries

// The words an emitter may write one at a time.
enum class RingField : std::uint8_t {
    box_x = 0, box_z = 1, car_tag = 6, kind = 7, pos_x = 8, pos_y = 9, pos_z = 10, tail_x = 11, tail_y = 12, tail_z = 13,
    floor_y = 14, vel_x = 15, vel_y = 16, vel_z = 17, word18 = 18, word19 = 19, word20 = 20, word21 = 21, word22 = 22,
    word23 = 23, angle = 24, spin = 25, cell = 26, cell_rate = 27, size = 28, size_add = 29, car = 30, word31 = 31, size_goal = 32, alpha = 33, fade = 34, life = 35,
    rgb = 36,
};

namespace ring_field_setter {

// One word written under the lock; an f32 is written as its bits, an i32 or u32 as it is.
Status set_word(marks::ParticleRing& ring, std::uint64_t index, RingField field, std::uint32_t word);
Status set_f32(marks::ParticleRing& ring, std::uint64_t index, RingField field, float value);
Status set_i32(marks::ParticleRing& ring, std::uint64_t index, RingField field, std::int32_t value);

// The entry an emitter is filling.
struct Handle {
    marks::ParticleRing* ring = nullptr;
    std::uint64_t index = 0;
    Status set_word(RingField field, std::uint32_t word) const { return ring_field_setter::set_word(*ring, index, field, word); }
    Status set_f32(RingField field, float value) const { return ring_field_setter::set_f32(*ring, index, field, value); }
    Status set_i32(RingField field, std::int32_t value) const { return ring_field_setter::set_i32(*ring, index, field, value); }
};

// The fixed values some writers give.
inline constexpr std::int32_t cell_plain = 63, cell_handle = 52;
inline constexpr std::uint32_t size_goal_fixed = 0x10000;
inline constexpr std::uint32_t alpha_fixed = 0xFF000000;
inline constexpr std::int32_t life_plain = 250, life_handle = 1000;

}  // namespace ring_field_setter

}  // namespace zelk::effects
