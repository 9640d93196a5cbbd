/*
 * Gives the emitters their common steps: the room test, the taking and tagging of a new ring
 * entry, and the seeded jitter. An emitter asks for room first, because taking an entry here does
 * not test the live count.
 */
#include "effects/particles/emitters.hpp"

#include <cmath>

#include "effects/ring_entries.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::effects {

using x87::Value;

Result<bool> emitters::ring_has_room(marks::ParticleRing& ring) {
    std::uint32_t head = 0;
    {
        const auto vars = ring.variables.read();
        if (vars->live == ring_room_limit) return false;
        head = vars->head;
    }
    ZELK_TRY(ring_entries::entry(ring, head));
    return true;
}

Result<std::uint32_t> emitters::start_ring_entry(marks::ParticleRing& ring, std::int32_t car_tag, std::uint32_t rgb,
                                                 std::uint32_t kind) {
    const std::uint32_t index = ZELK_TRY(ring_entries::take_entry(ring));
    namespace set = ring_field_setter;
    ZELK_TRY(set::set_i32(ring, index, RingField::car_tag, car_tag));
    ZELK_TRY(set::set_word(ring, index, RingField::rgb, rgb));
    ZELK_TRY(set::set_word(ring, index, RingField::kind, kind));
    return index;
}

float f32_over_int(std::int32_t n, float x) {
    return (Value(x) / Value(n)).f32();
}

float int_times_f32(std::int32_t n, float x) {
    return (Value(n) * Value(x)).f32();
}

Jittered jitter_point(std::int32_t& seed, float amount, double a, double b, double c) {
    const double limit = x87::store_f32(amount);
    auto draw = [&](double value) {
        // Multiplied as unsigned so that overflow wraps. A seed of 8192 becomes 1286215, whose
        // shift by 12 gives 314; with an amount of 100, fmod adds 14. A negative seed adds a
        // negative remainder.
        seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) * 157u + 71u);
        return (Value(value) + Value(std::fmod(static_cast<double>(seed >> 12), limit))).f32();
    };
    Jittered out;
    // The draws run c, b, a; another order would hand each value a different random number.
    out.values[2] = draw(c);
    out.values[1] = draw(b);
    out.values[0] = draw(a);
    out.last = seed >> 12;
    return out;
}

}  // namespace zelk::effects
