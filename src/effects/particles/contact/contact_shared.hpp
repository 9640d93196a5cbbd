// What the emitters of a car's ground contacts share: their refusal texts and the small pieces of
// arithmetic their formulas are written with, each rounded in the thread's mode.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "effects/particles/car_marks.hpp"
#include "effects/ring_entries.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

inline constexpr std::string_view null_car_object_or_matrix = "a null car object or matrix";
inline constexpr std::string_view null_object_car_or_matrix = "a null object, car or matrix";
inline constexpr std::string_view wheel_flags_past_lives = "wheel flags of 0x100 or more: the life read past its table";

// a + b as f32.
float sum_f32(float a, float b);
// e - x as f32, e an extended value.
float extended_minus_f32(x87::Value e, float x);
// (a0 a1 a2 + a3 a4 a5) + a6 a7 a8, each product taken left to right, kept extended.
x87::Value triple_products_sum(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7,
                               float a8);
// A new ring entry of the car's colour and the kind, the car pass's variables as they stood and
// the car's matrix (taken once the entry is).
struct ContactEntry {
    marks::CarPass pass;
    ring_field_setter::Handle entry;
    x87::Matrix4 matrix;
};
Result<ContactEntry> start_contact_entry(Session& session, CarMarksC car, std::uint32_t kind);

// The contact's point.
std::array<float, 3> contact_point_of(const WheelContact& contact);

// A float's magnitude (its sign bit cleared) and whether its word is zero.
float magnitude(float x);
bool zero_word(float x);

}  // namespace zelk::effects
