/*
 * Turns a player's keys, resolved profile and pad into two sets of words: the device words, shaped
 * from the pad's primary axes, and the state words the game reads. `read_device` drives both under
 * the player's lock: it refreshes the device words first, then builds the state with
 * `compute_state` and hands it to `store_read_state`. Keys and digital bindings take precedence
 * over analog axes. The one thing carried between calls here is the shifter memory, kept per
 * player behind its own lock, so the gear given for a neutral shifter depends on the readings
 * before it.
 */
#include "input/read_device.hpp"

#include <cstdlib>
#include <mutex>
#include <vector>

#include "input/axis_value.hpp"
#include "input/controller_table.hpp"

namespace zelk::input {
namespace {

using options::document::Digital;
using options::document::HatDirection;

// Indexes into the profile's digital bindings.
namespace bound {
// Gears 1 to 7 take the indexes 11 to 17 and reverse follows at 18, so `gear_1 + g` reaches all
// eight for g from 0 to 7.
inline constexpr std::size_t left = 0, right = 1, accelerate = 2, brake = 3, gear_up = 4, gear_down = 5,
                             handbrake = 6, camera = 7, pause = 8, lights = 9, reset = 10, gear_1 = 11,
                             reverse = 18;
}
// Marks a word bit with no digital binding; it must be tested before it is used as an index.
constexpr std::size_t none_bound = SIZE_MAX;
// The binding of each of bits 0-7 of the word (keys 4..11): key 8's button has none.
constexpr std::size_t word_bindings[8] = {bound::gear_up, bound::gear_down, bound::handbrake, bound::lights,
                                          none_bound,     bound::camera,    bound::pause,     bound::reset};

// `held` says the player's last reading had a gear in; `countdown` is how many more neutral
// readings still give 0 before "no gear" is reported.
struct ShifterEntry {
    bool held = false;
    std::uint8_t countdown = 0;
};
struct ShifterMemory {
    std::mutex lock;
    std::vector<ShifterEntry> entries;
};
// Built on first use and kept until the program ends; `entries` may be touched only with `lock`
// held.
ShifterMemory& shifters() {
    static ShifterMemory memory;
    return memory;
}

// The cast turns a negative value into a very large one, so -1 counts as centred together with
// everything from 36000 up. Directions are 0 to 35999, in hundredths of a degree.
bool hat_centred_value(std::int32_t value) {
    return static_cast<std::uint32_t>(value) >= 36000;
}

bool digital_active(const std::optional<Digital>& binding, const PadReading& reading) {
    if (!binding) return false;
    // The bound on the number is tested before the shift, since shifting a 32-bit word by 32 or
    // more is undefined.
    if (binding->kind == Digital::Button)
        return binding->number < 32 && (reading.buttons >> binding->number & 1) != 0;
    if (binding->number >= reading.hats.size()) return false;
    const std::int32_t value = reading.hats[binding->number];
    if (hat_centred_value(value)) return false;
    // The direction counts quarter turns. The gap is measured the short way round the circle, and
    // up to 45 degrees counts: a hat at 31500 is 31500 from 0, which folds to 4500, and also 4500
    // from 27000, so a diagonal activates both of its neighbours.
    const std::int32_t direction = static_cast<std::int32_t>(binding->direction) * 9000;
    std::int32_t apart = std::abs(value - direction) % 36000;
    apart = std::min(apart, 36000 - apart);
    return apart <= 4500;
}

// The fixed layout for a shifter with no gear bound. Buttons are tried in table order before the
// hat, so button 5 wins over button 6 when both are down. The hat must match a quarter turn
// exactly; a diagonal or centred hat gives 0, meaning neutral.
std::uint32_t reading_gear(const PadReading& reading) {
    static constexpr std::pair<std::uint32_t, std::uint32_t> buttons[] = {{5, 1}, {6, 2}, {0, 3}, {1, 4}};
    for (const auto& [button, gear] : buttons)
        if ((reading.buttons >> button & 1) != 0) return gear;
    switch (reading.hats[0]) {
    case 0: return 5;
    case 27000: return 6;
    case 18000: return 7;
    case 9000: return state_bit::gear_reverse;
    default: return 0;
    }
}

// Bridges the neutral moment between two gears. After gear 3 is let go, the next three readings
// give 0 (one for the release, two for the countdown) and the fourth gives `gear_none`. A gear
// taken in that time is returned at once and restarts the sequence.
std::uint32_t remembered_gear(std::uint32_t player, std::uint32_t gear) {
    ShifterMemory& memory = shifters();
    std::lock_guard guard(memory.lock);
    // Growing may move the entries, so the reference is taken afterwards. A new entry holds no
    // gear and no countdown, so a player who starts in neutral gets `gear_none` straight away.
    if (memory.entries.size() <= player) memory.entries.resize(player + 1);
    ShifterEntry& entry = memory.entries[player];
    if (gear != 0) {
        entry = {true, 0};
        return gear;
    }
    if (entry.held) {
        entry = {false, 2};
        return 0;
    }
    if (entry.countdown > 0) {
        --entry.countdown;
        return 0;
    }
    return state_bit::gear_none;
}

// The selectors are three bits wide but there are six axes, so 6 and 7 read as 0. The unsigned
// result lets the caller add its offset without signed overflow.
std::uint32_t pick_axis(const std::array<std::int32_t, axis_count>& axes, std::uint32_t n) {
    return n < axis_count ? static_cast<std::uint32_t>(axes[n]) : 0;
}

// Needs the player's lock held and a pad present, as the pad is dereferenced unchecked. Without a
// reading, raw zeros still pass through the axis shaping, while the buttons are stored as 0.
void read_device_words(PlayerDevice& player, const PadReading& reading, bool have_reading) {
    PadHandle& pad = *player.pad;
    std::array<std::int32_t, axis_count> axes{};
    for (std::size_t i = 0; i < axis_count; ++i)
        axes[i] = shape_primary_axis(have_reading ? reading.primary[i] : 0, pad.axes[i]);
    std::int32_t steering = 0, accelerate = 0, brake = 0;
    if (player.axis_mode == 2) {
        // Separate pedals: bits 16-18 select the accelerator's axis and bits 24-26 the brake's,
        // while bits 20 and 28 add 256 to them. With 0x02110000 the accelerator is axis 1 plus
        // 256, so -256 becomes 0, and the brake is axis 2 unshifted.
        const auto code = static_cast<std::uint32_t>(player.axis_code);
        steering = axes[0];
        accelerate = static_cast<std::int32_t>(pick_axis(axes, (code >> 16) & 7) + ((code >> 20 & 1) != 0 ? 256u : 0u));
        brake = static_cast<std::int32_t>(pick_axis(axes, (code >> 24) & 7) + ((code >> 28 & 1) != 0 ? 256u : 0u));
    } else {
        // Both pedals share one axis: bits 0-2 select it and bit 4 flips it; bits 8-10 and 12 do
        // the same for steering. The sign then splits the pedals, so a value of -100 gives
        // accelerate 0 and brake 100.
        const auto c = static_cast<std::uint32_t>(player.second_axis_code);
        steering = static_cast<std::int32_t>(pick_axis(axes, (c >> 8) & 7));
        if ((c >> 12 & 1) != 0) steering = -steering;
        auto pedal = static_cast<std::int32_t>(pick_axis(axes, c & 7));
        if ((c >> 4 & 1) != 0) pedal = -pedal;
        accelerate = std::max(pedal, 0);
        brake = std::max(-pedal, 0);
    }
    player.device_words = {steering, static_cast<std::uint32_t>(std::abs(accelerate)),
                           static_cast<std::uint32_t>(std::abs(brake)), have_reading ? reading.buttons : 0};
}

}  // namespace

StateWords compute_state(const std::array<std::uint8_t, 12>& bindings, const InputStore& store,
                         const std::optional<Profile>& profile, const std::optional<PadReading>& reading,
                         std::uint32_t player, const KeyMarks* tapped) {
    // A code is one byte and both tables have 256 entries, so no code can index past them.
    const auto down = [&](std::size_t position) {
        const std::uint8_t code = bindings[position];
        return (store.key_state[code].load() & 0x80) != 0 || (tapped != nullptr && (*tapped)[code] != 0);
    };
    StateWords state;
    if (!profile) {
        const bool left = down(key::left), right = down(key::right);
        // Left and right together cancel to 0; right alone gives 256 and left alone -256. The
        // keyed bit below is set even when they cancel.
        state.steering = (static_cast<int>(right) - static_cast<int>(left)) * 256;
        state.accelerate = down(key::accelerate) ? 256 : 0;
        state.brake = down(key::brake) ? 256 : 0;
        std::uint32_t word = state_bit::gear_none << state_bit::gear_shift;
        for (std::size_t n = 0; n < 8; ++n)
            if (down(4 + n)) word |= 1u << n;
        if (left || right) word |= state_bit::keyed_steering;
        if (down(key::brake)) word |= state_bit::keyed_brake;
        if (down(key::accelerate)) word |= state_bit::keyed_accelerate;
        state.word = word;
        return state;
    }
    const PadReading none;
    const PadReading& pad = reading ? *reading : none;
    const auto& digital = profile->bindings.digital;
    const auto& axes = profile->bindings.axes;
    const auto active = [&](std::size_t b) { return digital_active(digital[b], pad); };
    std::uint32_t word = 0;
    const bool left = down(key::left) || active(bound::left), right = down(key::right) || active(bound::right);
    // Opposite directions held together centre the steering here rather than falling through to
    // the axis, which is read only when neither is active.
    if (left && right) {
        state.steering = 0;
    } else if (left || right) {
        state.steering = left ? -256 : 256;
    } else if (axes[0] && reading) {
        state.steering = axis_value(profile->axes, *axes[0], pad.profile_axes);
    }
    // With no steering axis bound the steering counts as keyed even while nothing is pressed.
    if (left || right || !axes[0]) word |= state_bit::keyed_steering;
    // A key or digital binding gives the full 256 and sets its keyed bit in `word`; otherwise the
    // axis is used with its negative half cut to 0.
    const auto pedal = [&](std::size_t key_position, std::size_t binding, std::size_t axis, std::uint32_t bit) {
        if (down(key_position) || active(binding)) {
            word |= bit;
            return 256;
        }
        // A pad with no reading (unplugged) moves no pedal: its axes at 0 would read as pedals
        // half down.
        return axes[axis] && reading ? std::max(axis_value(profile->axes, *axes[axis], pad.profile_axes), 0) : 0;
    };
    state.accelerate = pedal(key::accelerate, bound::accelerate, 1, state_bit::keyed_accelerate);
    state.brake = pedal(key::brake, bound::brake, 2, state_bit::keyed_brake);
    // Bit n pairs key position 4 + n with `word_bindings[n]`; the sentinel test comes first, so
    // bit 4 depends on its key alone.
    for (std::size_t n = 0; n < 8; ++n)
        if (down(4 + n) || (word_bindings[n] != none_bound && active(word_bindings[n]))) word |= 1u << n;
    std::uint32_t gear = state_bit::gear_none;
    if (profile->shifter) {
        gear = 0;
        bool any_bound = false;
        for (std::size_t g = 0; g < 8; ++g) {
            const std::size_t b = bound::gear_1 + g;
            any_bound = any_bound || digital[b].has_value();
            // The lowest active gear wins: g = 2 is binding 13 and gives gear 3, while binding 18
            // gives `gear_reverse`.
            if (gear == 0 && active(b)) gear = b == bound::reverse ? state_bit::gear_reverse : static_cast<std::uint32_t>(g + 1);
        }
        // The fixed layout applies only if none of the eight gears is bound; one bound gear is
        // enough to turn it off.
        if (!any_bound) gear = reading_gear(pad);
        gear = remembered_gear(player, gear);
    } else if (!hat_centred_value(pad.hats[0])) {
        // Rounds the hat to the nearest eighth of a turn: 4500 gives 6750 / 4500 = 1, and 35000
        // gives 37250 / 4500 = 8, which the mask wraps to 0. The three bits fill the top of the
        // word.
        word |= ((static_cast<std::uint32_t>(pad.hats[0]) + 2250) / 4500 & 7) << state_bit::octant_shift;
    }
    state.word = word | gear << state_bit::gear_shift;
    return state;
}

// The player's lock is held throughout, with the profile and state locks taken inside it. An error
// returns before the state words are touched, so the previous ones stay.
Status read_device(InputStore& store, std::uint32_t p, PlayerDevice& player, const KeyMarks* tapped) {
    std::lock_guard guard(player.lock);
    if (player.pad && player.ready != 0) {
        if (player.pad->acquired == 0) return Error::bad_input("a reading of a pad that is not acquired");
        const PadReading reading = backend_read(player.pad->index);
        read_device_words(player, reading, reading.connected == read_connected);
    }
    // A player who is not enabled still gets fresh device words above, but keeps the old state
    // words.
    if (player.enabled == 0) return ok();
    const std::optional<Profile> profile = store::resolved_profile(store, p);
    std::optional<PadReading> reading;
    // This reading is taken apart from the one above and does not depend on `ready`. A pad that is
    // not connected leaves `reading` empty, so its axes are ignored.
    if (player.pad && player.pad->acquired != 0) {
        PadReading taken = backend_read(player.pad->index);
        if (taken.connected == read_connected) reading = taken;
    }
    store_read_state(player, compute_state(player.bindings, store, profile, reading, p, tapped));
    return ok();
}

// Entries grow back with their defaults, so a gear held before the call no longer causes the run
// of zeros on release.
void forget_shifters() {
    ShifterMemory& memory = shifters();
    std::lock_guard guard(memory.lock);
    memory.entries.clear();
}

}  // namespace zelk::input
