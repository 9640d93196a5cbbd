/*
 * Carries out at most one race hot key a turn. The struck key is found by asking for each key in a
 * fixed order, and the held modifier is read from the key bytes. The key then changes a layout
 * word, a volume, a camera view or an option bit, and most changes leave a message number and a
 * display time in a car's block. The settings are references into the caller's state, so a change
 * holds as soon as it is written.
 */
#include "sound/hot_keys.hpp"

#include <algorithm>

#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/audio/audio_command.hpp"
#include "zelk/core/audio/audio_queue.hpp"

namespace zelk::sound {
namespace {

// Byte positions inside one car's block; the helpers below add them to car * car_size.
constexpr std::size_t option_bits = 440, message = 1608, message_time = 1620;
constexpr std::int32_t message_ticks = 300;

struct OptionKey {
    std::uint32_t bit;
    std::int32_t cleared, set;
};
// Indexed by the key's sub number. Each row holds the bit and the message for its cleared and its
// set state.
constexpr OptionKey option_keys[7] = {{0x10, 279, 280}, {0x08, 281, 282}, {0x80, 283, 284}, {0x01, 285, 286},
                                      {0x04, 287, 288}, {0x02, 289, 290}, {0x20, 291, 292}};

void show(Session& session, std::uint32_t car, std::int32_t text) {
    auto cars = session::car_blocks_mut(session);
    cars->set_i32(car * blocks::car_size + message, text);
    cars->set_i32(car * blocks::car_size + message_time, message_ticks);
}
void show_both(Session& session, std::int32_t text) {
    show(session, 0, text);
    show(session, 1, text);
}

// Returns the bit's new state: nonzero when the flip set it, 0 when it cleared it.
std::uint32_t flip_bit(Session& session, std::uint32_t car, std::uint32_t bit) {
    auto cars = session::car_blocks_mut(session);
    const std::uint32_t bits = cars->u32(car * blocks::car_size + option_bits) ^ bit;
    cars->set_u32(car * blocks::car_size + option_bits, bits);
    return bits & bit;
}

}  // namespace

std::optional<HotKey> struck_hot_key(const KeyStruck& struck) {
    for (std::uint32_t kind = 0; kind < 4; ++kind)
        if (struck(kind, 0)) return HotKey{kind, 0};
    for (std::uint32_t sub = 0; sub < 7; ++sub)
        if (struck(4, sub)) return HotKey{4, sub};
    if (struck(5, 0)) return HotKey{5, 0};
    return std::nullopt;
}

// Either key of a pair counts, and a position past the end of the span reads as not held. With 42
// and 29 both down the result is 3, since the first pair tested wins.
std::uint32_t hot_key_modifier(std::span<const std::uint8_t> keys) {
    const auto down = [&](std::size_t a, std::size_t b) {
        return (a < keys.size() && keys[a] != 0) || (b < keys.size() && keys[b] != 0);
    };
    if (down(42, 54)) return 3;
    if (down(56, 100)) return 2;
    if (down(29, 97)) return 1;
    return 0;
}

std::uint32_t stepped_volume(std::int32_t volume, std::int32_t delta) {
    const std::int32_t v = volume + delta;
    // Must come before the mask and the cast: -1 & ~3 is -4, which would turn into a huge unsigned
    // volume. Otherwise 62 - 4 = 58 gives 56, and 64 + 4 = 68 gives 64.
    if (v < 0) return 0;
    return static_cast<std::uint32_t>(std::min(v & ~3, 64));
}

Status race_hot_keys(HotKeyRace& race) {
    // Runs every turn, before the keys are looked at, and its error ends the turn. This call and
    // set_tune_volume may be empty; the other calls are used without a test.
    if (race.shown_cars) ZELK_TRY(race.shown_cars());
    const std::optional<HotKey> key = struck_hot_key(race.struck);
    if (!key) return ok();
    const std::uint32_t modifier = hot_key_modifier(race.keys_down);
    switch (key->kind) {
        case 0: {
            const auto car = ZELK_TRY(race.chosen_car(modifier));
            if (!car) return ok();
            const std::uint32_t view = race.cycle_camera_view(*car);
            // view_messages has seven entries, so a higher view changes the camera without a
            // message.
            if (view < 7) show(race.session, *car, race.view_messages[view]);
            return ok();
        }
        case 1:
            if (race.players == 0 || race.players == 2) {
                const bool was_above = race.split_layout == 2;
                // XOR with 3 swaps the layouts: 1 becomes 2 and 2 becomes 1.
                race.split_layout ^= 3;
                show_both(race.session, was_above ? 295 : 296);
            } else if (race.players == 3) {
                race.split_choice = (race.split_choice + 1) % 4;
            } else if (race.players == 4) {
                race.split_choice = (race.split_choice + 1) % 3;
            } else if (race.players > 4) {
                race.split_choice = 0;
            }
            return ok();
        case 2:
        case 3: {
            const std::int32_t delta = key->kind == 2 ? -4 : 4;
            // For the volume keys a modifier picks the music volume over the master volume, not a
            // player.
            if (modifier != 0) {
                const std::uint32_t v = stepped_volume(race.race_music_volume, delta);
                // Stored before the tune is told, so if that call fails the new volume stays but
                // no message is shown.
                race.race_music_volume = static_cast<std::int32_t>(v);
                if (race.set_tune_volume) ZELK_TRY(race.set_tune_volume(v));
                show_both(race.session, key->kind == 2 ? 277 : 278);
            } else {
                const std::uint32_t v = stepped_volume(static_cast<std::int32_t>(race.shared.device.master_volume.load()), delta);
                race.shared.device.master_volume = v;
                audio::send_audio_command(race.shared, audio::master_volume(static_cast<std::int32_t>(v)));
                show_both(race.session, key->kind == 2 ? 275 : 276);
            }
            return ok();
        }
        case 4: {
            const auto car = ZELK_TRY(race.chosen_car(modifier));
            if (!car) return ok();
            const OptionKey& row = option_keys[key->sub];
            show(race.session, *car, flip_bit(race.session, *car, row.bit) != 0 ? row.set : row.cleared);
            return ok();
        }
        default: {
            if (race.car_handles[0] == 0) return ok();
            const std::uint32_t car = race::blocks_store::checked_handle_car(race.car_handles[0]);
            // The bit changes in the first handle's car alone, while the message goes to cars 0
            // and 1.
            show_both(race.session, flip_bit(race.session, car, 0x40) != 0 ? 294 : 293);
            return ok();
        }
    }
}

}  // namespace zelk::sound
