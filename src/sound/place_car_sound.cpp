/*
 * Sets the level from the arming bits, then goes further only while bits 1 to 8 are all set and
 * hold is 0. placed_level is asked twice, against the probe thresholds and then the sound
 * thresholds, so one call may do both jobs. A placed sound clears its level's bit, which stops
 * later calls at the gate until the bit is set again.
 */
#include "sound/place_car_sound.hpp"

#include <bit>
#include <cmath>

#include "zelk/base/math/value.hpp"

namespace zelk::sound {
namespace {

constexpr int rotations[4] = {5, 9, 14, 25};
constexpr std::size_t placed_slot = second_point_slot;

bool bit_set(std::uint32_t word, int bit) {
    return (word >> bit & 1) != 0;
}

}  // namespace

std::optional<std::uint32_t> placed_level(std::uint32_t pattern, float progress, const std::array<float, 4>& t) {
    for (std::uint32_t level = 0; level < 4; ++level) {
        // Pattern 0x800 passes level 0: turned left by 5 it is 0x10000, whose low 16 bits are
        // zero.
        if ((std::rotl(pattern, rotations[level]) & 0xFFFF) != 0) continue;
        if (std::isnan(progress) || std::isnan(t[level]) || !(progress <= t[level])) continue;
        return level;
    }
    return std::nullopt;
}

Status place_car_sound(PlacedCarWords& w, const PlacedCarInputs& in, RaceSoundObject& object,
                       const FillRaceSlot& fill_race_slot) {
    // True when at least one of the bits is 0, not only when all are.
    const auto clear = [&](std::initializer_list<int> bits) {
        for (int bit : bits)
            if (!bit_set(w.arming, bit)) return true;
        return false;
    };
    w.level = clear({1, 2, 5, 6}) ? 1 : clear({3, 4, 7, 8}) ? 2 : 0;
    if (clear({1, 2, 3, 4, 5, 6, 7, 8}) || w.hold != 0) return ok();

    if (w.car_kind <= 22) {
        const auto level = placed_level(w.pattern, in.progress, w.probe_thresholds);
        // Tests that a level was found; level 0 counts as found.
        if (level && bit_set(w.arming, 5 + static_cast<int>(*level))) {
            ZELK_TRY(fill_race_slot(5 + *level, in.probe_argument));
            w.probe_thresholds[*level] = in.next_threshold;
        }
    }
    if (w.car_kind <= 22 || w.car_kind == 33) {
        const auto level = placed_level(w.pattern, in.progress, w.sound_thresholds);
        if (level && bit_set(w.arming, 1 + static_cast<int>(*level))) {
            w.arming &= ~(1u << (1 + *level));
            object.slots[placed_slot].trigger |= 1;
            // Each coordinate becomes a double before the subtraction, so a large distance cannot
            // overflow 32 bits.
            double turned[3];
            x87::transform_vector(turned, in.listener_matrix, false,
                                  static_cast<double>(in.position[0]) - in.listener[0],
                                  static_cast<double>(in.position[1]) - in.listener[1],
                                  static_cast<double>(in.position[2]) - in.listener[2]);
            for (std::size_t k = 0; k < 3; ++k)
                object.second_point[k] = (x87::Value(turned[k]) * x87::Value(in.position_scale)).f32();
            object.new_revs_sample = 1;
            w.sound_thresholds[*level] = in.next_threshold;
        }
    }
    return ok();
}

}  // namespace zelk::sound
