/*
 * Turns the levels of the four wheels into two surface sounds, one for each pass, each with a slot
 * of its own on the car. surface_sounds puts the balances and the level into the shared state, and
 * surface_sound reads them to pick a wheel, its surface and from that the sample. Both passes use
 * the same shared fields, so each must be filled and played before the next is prepared.
 */
#include "sound/car/surface_sounds.hpp"

#include <cmath>

#include "sound/car/placed_sound.hpp"
#include "sound/car/sample_play.hpp"
#include "sound/car/slot_sounds.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::sound {

using x87::Value;

namespace {

constexpr float level_scale = 0.1f, rumble_scale = 0.4f;
constexpr std::uint32_t area_bytes = 388;  // the last word's position in the list area

}  // namespace

// Seven sets of a nine-word and a five-word list make the 98 words. It is built on the first call
// and then shared.
const std::array<std::uint32_t, 98>& surface_list_area() {
    static const std::array<std::uint32_t, 98> area = [] {
        std::array<std::uint32_t, 98> words{};
        // Set n's pass-0 list: base, +1, +4, +5 (bank 0) and +2, +3, +4, +5 (bank 1); its pass-1
        // list: base + 6 .. base + 9; the samples of set order 0, 1, 2, 3, 5, 4, 6 run from 140 in tens.
        for (std::uint32_t set = 0; set < 7; ++set) {
            // Sets 4 and 5 are swapped: set 4 starts at 190 and set 5 at 180.
            const std::uint32_t base = 140 + 10 * (set == 4 ? 5 : set == 5 ? 4 : set);
            // The lists are given as byte offsets, hence the division into word indices.
            const std::uint32_t first = surface_lists[set][0] / 4, second = surface_lists[set][1] / 4;
            words[first] = 1;
            const std::uint32_t eight[] = {0, 1, 4, 5, 2, 3, 4, 5};
            for (std::uint32_t k = 0; k < 8; ++k) words[first + 1 + k] = base + eight[k];
            words[second] = 2;
            for (std::uint32_t k = 0; k < 4; ++k) words[second + 1 + k] = base + 6 + k;
        }
        return words;
    }();
    return area;
}

Status surface_sound(RaceSoundObject& object, SoundStep& step, int pass) {
    race::RaceSounds& sounds = step.sounds;
    const bool along_negative = std::signbit(sounds.balance_along), across_negative = std::signbit(sounds.balance_across);
    // Takes the wheel on the stronger side of both balances, which need not be the loudest one.
    // Levels 1, 5, 2, 3 give across 5 and along 1, so wheel 1; four zero levels also give wheel 1.
    const std::size_t wheel = along_negative ? (across_negative ? 2 : 3) : (across_negative ? 0 : 1);
    const std::uint32_t surface = object.wheels[wheel].surface_number;
    if (pass == 0) object.car_surface = surface;
    if (surface == 7 || surface == 8) {
        const float quieter = pass == 0 ? 0.25f : 0.1f;
        // Changes the shared level itself, which becomes the volume below: a quarter in pass 0, a
        // tenth in pass 1.
        sounds.surface_level = (Value(sounds.surface_level) * Value(quieter)).f32();
        step.scratch_float = quieter;
    } else if (surface > 15) {
        return Error::bad_input("a surface past the 16 surface sounds");
    }
    const std::uint32_t set = surface_sets[surface];
    if (set >= 7) return Error::bad_input("a surface set past the seven pairs");
    const std::uint32_t list = surface_lists[set][static_cast<std::size_t>(pass)];
    if (list > area_bytes) return Error::bad_input("a sound list read past the lists that hold it");
    const auto& area = surface_list_area();
    const std::uint32_t voice = static_cast<std::uint32_t>(object.car_voice) & 3;
    // A first word of 1 marks a list with two banks of four. In set 0, voice 1 reads entry 1,
    // sample 141, or at full engine volume entry 5, sample 143.
    const std::uint32_t index = area[list / 4] == 1 ? voice | (object.engine_full_volume != 0 ? 4u : 0u) : voice;
    // The extra 4 bytes step over the list's first word.
    const std::uint32_t at = list + 4 + 4 * index;
    if (at > area_bytes) return Error::bad_input("a sound list read past the lists that hold it");
    const std::uint32_t sample = area[at / 4];
    // Looked up before the slot is touched, so a failure leaves the slot and its sound unchanged.
    const audio::SampleRecord row = ZELK_TRY(sample_record(step.shared, sample));

    SurfaceSlot& slot = object.surface_slots[static_cast<std::size_t>(pass)];
    // When the surface or voice changes the sample, the old one is stopped first, as the slot
    // remembers a single number. An unchanged sample is just updated.
    if (slot.playing == 0 || static_cast<std::uint32_t>(slot.sample) != sample) {
        if (slot.playing != 0) send_stop(step.shared, static_cast<std::uint32_t>(slot.sample));
        slot.playing = 1;
        slot.sample = static_cast<std::int32_t>(sample);
    }
    PlacedSound& placed = sounds.placed;
    placed.sound = sample;
    placed.rate = static_cast<float>(play_rate(audio::sample_records(step.shared, row), own_value));
    placed.volume = sounds.surface_level;
    place_at(placed, object.position);
    return play_placed_sound(placed, step.shared);
}

Status surface_sounds(RaceSoundObject& object, SoundStep& step) {
    race::RaceSounds& sounds = step.sounds;
    const auto& w = object.wheels;
    auto pass_balances = [&](auto level) {
        // Wheels 1 and 3 against 0 and 2; the next balance sets 0 and 1 against 2 and 3.
        sounds.balance_across = (-Value(level(w[0])) + Value(level(w[1])) - Value(level(w[2])) + Value(level(w[3]))).f32();
        sounds.balance_along = (Value(level(w[0])) + Value(level(w[1])) - Value(level(w[2])) - Value(level(w[3]))).f32();
    };
    pass_balances([](const WheelSound& wheel) { return wheel.surface_level_0; });
    const Value weights = Value(w[0].rumble_weight) + Value(w[1].rumble_weight) + Value(w[2].rumble_weight) +
                          Value(w[3].rumble_weight);
    // Depends on the weights alone, not on the levels: weights adding up to 10 give 4.
    object.surface_rumble = (weights * Value(rumble_scale)).i32();
    // Pass 0 weights each wheel's level: weights 1, 1, 2, 2 with levels of 10 give 60, scaled to
    // 6.
    Value weighted = Value(w[0].rumble_weight) * Value(w[0].surface_level_0);
    for (std::size_t k = 1; k < 4; ++k) weighted = weighted + Value(w[k].rumble_weight) * Value(w[k].surface_level_0);
    sounds.surface_level = (weighted * Value(level_scale)).f32();
    ZELK_TRY(surface_sound(object, step, 0));

    pass_balances([](const WheelSound& wheel) { return wheel.surface_level_1; });
    // Pass 1 adds the levels unweighted, so 10, 20, 30 and 40 give 10.
    const Value levels = Value(w[0].surface_level_1) + Value(w[1].surface_level_1) + Value(w[2].surface_level_1) +
                         Value(w[3].surface_level_1);
    sounds.surface_level = (levels * Value(level_scale)).f32();
    return surface_sound(object, step, 1);
}

}  // namespace zelk::sound
