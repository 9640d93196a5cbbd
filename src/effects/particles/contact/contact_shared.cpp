/*
 * Holds the arithmetic and the ring-entry start that the contact emitters share. The sums work in
 * Value and narrow to f32 once, at the end, so where the rounding falls is part of the result.
 */
#include "effects/particles/contact/contact_shared.hpp"

#include <bit>

#include "effects/particles/emitters.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::effects {

using x87::Value;

float sum_f32(float a, float b) {
    return (Value(a) + Value(b)).f32();
}

// e comes in unrounded and is narrowed only after the subtraction.
float extended_minus_f32(Value e, float x) {
    return (e - Value(x)).f32();
}

Value triple_products_sum(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7, float a8) {
    // The first two products are added before the third; another grouping could round differently.
    return ((Value(a0) * Value(a1)) * Value(a2) + (Value(a3) * Value(a4)) * Value(a5)) +
           (Value(a6) * Value(a7)) * Value(a8);
}

Result<ContactEntry> start_contact_entry(Session& session, CarMarksC car, std::uint32_t kind) {
    marks::MarksBlock& block = session.marks;
    const marks::CarPass pass = *block.car_pass.read();
    const std::uint32_t index = ZELK_TRY(
        emitters::start_ring_entry(block.ring, pass.car_tag, car.u32(marks_settings::colour) & 0xFFFFFF, kind));
    // The ring entry already exists at this point, so a refused matrix handle returns an error
    // with the entry started.
    const x87::Matrix4 m = ZELK_TRY(car_block_matrix(session, car.u32(marks_settings::matrix_car)));
    return ContactEntry{pass, {&block.ring, index}, m};
}

std::array<float, 3> contact_point_of(const WheelContact& contact) {
    namespace cw = marks_settings::contact_word;
    return {contact.f32(4 * cw::contact_point), contact.f32(4 * (cw::contact_point + 1)),
            contact.f32(4 * (cw::contact_point + 2))};
}

float magnitude(float x) {
    // Clears only the sign bit: -2.5 becomes 2.5 and -0.0 becomes 0.0.
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) & 0x7FFFFFFFu);
}

bool zero_word(float x) {
    // Compares bits, so -0.0 does not count as zero.
    return std::bit_cast<std::uint32_t>(x) == 0;
}

}  // namespace zelk::effects
