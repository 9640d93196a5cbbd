/*
 * Runs the car sound work of a frame behind time gates that are fed by one game clock.
 * car_sounds_all tests the stamp its previous call left, so a due turn is noticed one call later;
 * sound_turn then tests the race clock, advances it and works in a fixed order: voice marks,
 * engines, cue queues, stage sounds, spot voices, sync mark. The effects follow on a clock of
 * their own. The race's sound records carry all state from turn to turn, and the first failing
 * step ends the turn with the later ones left out.
 */
#include "sound/car/car_sounds_all.hpp"

#include <algorithm>

#include "draw_calls/states/states.hpp"
#include "input/car_effects.hpp"
#include "input/controller_table.hpp"
#include "input/effects.hpp"
#include "sound/car/placed_sound.hpp"
#include "sound/car/sample_play.hpp"
#include "sound/car/speed_sound.hpp"
#include "sound/car/spot_voices.hpp"
#include "sound/car/stage_sounds.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::sound {

using x87::Value;

namespace {

constexpr std::uint32_t turn_gap = 20, effects_gap = 40;
constexpr std::uint32_t holding_samples[] = {319, 320};
// Added to the due time after a holding sample: 16,777,216 ms, over four and a half hours, which
// keeps the queue on that sound, yet is small enough for the signed comparison in before() to read
// it as the future.
constexpr std::uint32_t hold_time = 0x1000000;

// The car voices from the driver kinds: no driver is silent, the player's car has voice 0 and
// every other car is heard through the near slots.
Status mark_car_voices(CarSoundsContext& context) {
    race::RaceSounds& sounds = context.step.sounds;
    const std::uint32_t count = sounds.sound_object_count;
    // The count bounds both the local handle array and the race's eight sound objects, so it is
    // checked before either is indexed.
    if (count == 0 || count > 8) return Error::bad_input("a sound object count of 0 or over 8");
    if (!context.session) return Error::bad_input(std::string(race::frame_view::snapshot_absent));
    // The handles are copied out in a scope of their own, so the store reference is gone before
    // car_snapshot is called on the same session.
    std::array<std::uint32_t, 8> handles{};
    {
        auto store = race::blocks_store::blocks_store_ref(*context.session);
        for (std::uint32_t k = 0; k < count; ++k) {
            handles[k] = store->u32(race::blocks_store::word_at(race::blocks_store::car_places_word + k));
            if (handles[k] == race::blocks_store::no_car) return Error::bad_input("a null car");
            // A handle is the base with the car's number in its low three bits: masking them off
            // must leave the base, and handle & 7 is the number, so base + 5 names car 5.
            if ((handles[k] & 0xFFFFFFF8u) != race::blocks_store::car_handle_base)
                host_hooks::report_refused("race::blocks_store::block_of", "a car block's handle that names none");
        }
    }
    for (std::uint32_t k = 0; k < count; ++k) {
        if ((handles[k] & 0xFFFFFFF8u) != race::blocks_store::car_handle_base)
            return Error::bad_input("no car block's place for a snapshot");
        const auto snapshot = ZELK_TRY(race::frame_view::car_snapshot(*context.session, handles[k] & 7));
        const std::uint8_t driver = snapshot.u8(race::frame_view::snapshot_at::driver_kind);
        auto object = sounds.objects[k].write();
        object->active = driver == 0 ? 0 : 1;
        // The sign is what heard_cars sorts by: 0 or more means a voice of the car's own, a
        // negative number means it competes for a near slot. Car 0 gets -1 and car 3 gets -4. A
        // car with driver kind 0 keeps its old voice number, which goes unread while it is
        // inactive.
        if (driver == 1) object->car_voice = 0;
        else if (driver != 0) object->car_voice = -static_cast<std::int32_t>(k + 1);
    }
    return ok();
}

// Plays a shared voice for a near slot's object and gives the object its own voice back.
Status sound_near(const NearSlot& slot, std::int32_t voice, SoundStep& step) {
    if (!slot.set) return ok();
    if (slot.object >= 8) return Error::bad_input("a race sound object past the eight");
    std::int32_t own;
    {
        // The write access ends with this block because speed_sound opens its own on the same
        // object.
        auto object = step.sounds.objects[slot.object].write();
        own = object->car_voice;
        object->car_voice = voice;
    }
    const Status played = speed_sound(slot.object, step);
    // The status is held back until the car's own voice is restored, so a failed play does not
    // leave the shared number in the object.
    step.sounds.objects[slot.object].write()->car_voice = own;
    return played;
}

Status heard_cars(SoundStep& step) {
    race::RaceSounds& sounds = step.sounds;
    Nearest<float> nearest;
    for (std::uint32_t k = 0; k < sounds.sound_object_count; ++k) {
        bool own_voice = false;
        float distance = 0.0f;
        {
            // Read access is limited to this block for the same reason as in sound_near:
            // speed_sound writes the object further down.
            auto object = sounds.objects[k].read();
            if (object->active == 0) continue;
            own_voice = object->car_voice >= 0;
            const auto& p = object->position;
            // The squared distance is enough to rank the cars, so no root is taken: a car at (3,
            // 4, 0) is offered with 25.
            distance = (Value(p[0]) * Value(p[0]) + (Value(p[1]) * Value(p[1]) + Value(p[2]) * Value(p[2]))).f32();
        }
        if (own_voice) {
            ZELK_TRY(speed_sound(k, step));
        } else {
            nearest.offer(k, distance);
        }
    }
    auto object_of = [](std::optional<std::size_t> k) {
        return k ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*k)) : std::nullopt;
    };
    // Called even when no car was offered; two empty choices clear both slots, so a car that
    // dropped out is not sounded again.
    choose_near_slots(sounds, object_of(nearest.first), object_of(nearest.second));
    // speed_sound adds the low bit of a negative voice to the shared layer's base sample: -2 gives
    // base + 0 and -1 gives base + 1, so the two slots never fight over one sample.
    ZELK_TRY(sound_near(sounds.near_a, -2, step));
    return sound_near(sounds.near_b, -1, step);
}

Status play_cue_queues(SoundStep& step) {
    race::RaceSounds& sounds = step.sounds;
    std::vector<std::uint32_t> visited;
    // Every count other than 1 reads two player objects, and both must be below 8.
    const std::size_t players = sounds.player_count != 1 ? 2 : 1;
    for (std::size_t p = 0; p < players; ++p) {
        if (sounds.player_objects[p] >= 8) return Error::bad_input("a player's car past 7");
        visited.push_back(sounds.player_objects[p]);
    }
    // Adds objects 2 and 3 at most. If a player's car is one of them it is visited twice, but the
    // second visit finds the next sound's time still ahead and sends nothing.
    for (std::uint32_t k = 2; k < std::min<std::uint32_t>(sounds.player_sound_slots, 4); ++k) visited.push_back(k);
    for (std::uint32_t k : visited) {
        if (k >= 8) return Error::bad_input("a race sound object past the eight");
        auto object = sounds.objects[k].write();
        if (object->active == 0) continue;
        ZELK_TRY(play_cue_queue(*object, step));
    }
    return ok();
}

// What the effects read of a car's block: its sideways speed, forward speed and front wheels'
// speed, and the byte set while front wheels 0 and 1 are both off the ground.
namespace effect_reads {
// Byte offsets from the start of one car's block; car_effect_values adds the car's number times
// the block size.
constexpr std::size_t side_speed = 324, forward_speed = 332, wheel_speed = 336, front_wheels_free = 3370;
}

input::CarEffectValues car_effect_values(Session& session, std::uint32_t car) {
    const auto cars = race::blocks_store::car_blocks_ref(session);
    const std::size_t base = std::size_t{car} * blocks::car_size;
    return {cars->f32(base + effect_reads::side_speed), cars->f32(base + effect_reads::forward_speed),
            cars->f32(base + effect_reads::wheel_speed), cars->u8(base + effect_reads::front_wheels_free)};
}

bool player_enabled(input::PlayerDevice& player) {
    std::lock_guard guard(player.lock);
    return player.enabled != 0;
}

Status update_effects(CarSoundsContext& context, std::uint32_t now) {
    input::InputStore* store = context.input;
    if (!store) return ok();
    // The signed difference keeps working when the clock wraps: with the effects clock at
    // 0xFFFFFFF0 and now at 10, 26 ms have passed, 26 - 40 is negative and the update waits.
    if (static_cast<std::int32_t>(now - store->effects_clock.load() - effects_gap) < 0) return ok();
    if (now == 0) return Error::bad_input("a clock of 0 when the effects are due: the original traps");
    // Stamped before the work, so an update that fails below is tried again only after another
    // full gap.
    store->effects_clock.store(now);
    if (context.replay_mode == 2) {
        // The flag limits the stop request to one for each stretch of play-back; the first update
        // outside a replay clears it.
        if (!context.effects_stopped) {
            context.effects_stopped = true;
            input::store::request_effects_stop(*store);
        }
        return ok();
    }
    context.effects_stopped = false;
    race::RaceSounds& sounds = context.step.sounds;
    struct Entry {
        std::uint32_t player, object, car;
        bool flagged;
    };
    std::array<bool, input::player_count> enabled{};
    // Each device's lock is taken and released here, before any entry is processed, and the whole
    // update then works from this one set of answers.
    for (std::size_t p = 0; p < input::player_count; ++p) enabled[p] = player_enabled(store->players[p]);
    std::vector<Entry> entries;
    if (sounds.player_objects[0] >= 8) return Error::bad_input("a car number past the eight sound objects");
    // The first player is listed even when disabled; the flag then makes the loop below skip the
    // entry.
    entries.push_back({0, sounds.player_objects[0], context.player_cars[0], enabled[0]});
    // A second pad merged into the first player's feels the first player's car.
    if (enabled[0] && store->settings.read().mergejoy != 0) {
        entries.push_back({1, sounds.player_objects[0], context.player_cars[0], enabled[1]});
    } else if (sounds.player_count != 1) {
        if (sounds.player_objects[1] >= 8) return Error::bad_input("a car number past the eight sound objects");
        entries.push_back({1, sounds.player_objects[1], context.player_cars[1], enabled[1]});
    }
    // For players 2 and 3 the player number is also the number of the sound object and of the car
    // block.
    for (std::uint32_t p = 2; p < std::min<std::uint32_t>(context.plain_player_count, 4); ++p)
        if (enabled[p]) entries.push_back({p, p, race::blocks_store::car_handle(p), true});
    const bool input_on = store->input_on.load() != 0;
    for (const Entry& entry : entries) {
        if (!entry.flagged) continue;
        if (entry.object >= 8) return Error::bad_input("a car past the sound objects' table");
        if ((entry.car & 0xFFFFFFF8u) != race::blocks_store::car_handle_base)
            host_hooks::report_refused("race::blocks_store::block_of", "a car block's handle that names none");
        // Tested inside the loop, so a missing session is an error only once an enabled player
        // needs car values.
        if (!context.session) return Error::bad_input("the effects of a race without its session");
        const std::optional<input::Profile> profile = input::store::resolved_profile(*store, entry.player);
        const input::CarEffectValues values = car_effect_values(*context.session, entry.car & 7);
        auto object = sounds.objects[entry.object].write();
        // Without a profile engine vibration counts as switched on. The scratch angle belongs to
        // the context, so it is handed from entry to entry and on to later updates.
        ZELK_TRY(input::update_car_effects(store->car_effects, input_on, values, *object, store->players[entry.player],
                                           profile ? profile->engine_vibration : true, context.scratch_angle));
    }
    return ok();
}

Status sound_turn(CarSoundsContext& context) {
    SoundStep& step = context.step;
    race::RaceSounds& sounds = step.sounds;
    const std::uint32_t now = context.game_clock ? context.game_clock() : 0;
    const std::uint32_t since = now - sounds.race_clock.time;
    if (since > turn_gap - 1) {
        sounds.race_clock.time = now;
        // The length lies in 20 to 1000 here, so the division below cannot meet a zero. It is a
        // whole-number division: 20 ms gives 50 steps per second, 33 ms gives 30.
        sounds.race_clock.step_length = std::min<std::uint32_t>(since, 1000);
        sounds.race_clock.steps_per_second =
            static_cast<float>(static_cast<std::uint16_t>(1000 / static_cast<std::uint16_t>(sounds.race_clock.step_length)));
        ++sounds.race_clock.step_count;
        if (context.measure_gap) context.measure_gap();

        if (sounds.mark_by_drivers == 1) ZELK_TRY(mark_car_voices(context));
        // Checked again because mark_car_voices, which has the same limit, runs only when marking
        // by drivers is on.
        if (sounds.sound_object_count > 8) return Error::bad_input("a sound object count over 8");
        if (sounds.sound_object_count != 0) {
            ZELK_TRY(heard_cars(step));
            ZELK_TRY(play_cue_queues(step));
        }
        ZELK_TRY(stage_sounds(step));
        ZELK_TRY(play_spot_voices(step));
        // Sent last so that it closes everything queued in this turn; a turn that failed earlier
        // returns without it.
        audio::send_audio_command(step.shared, audio::sync_mark());
    }
    // Reached also when no sound step was due, since the effects keep their own gap.
    return update_effects(context, now);
}

}  // namespace

// Keeps a car in the slot it already holds, so its engine stays on the same shared voice when two
// cars swap places by distance. With a = 5 and b = 3, a best of 3 and second of 5 leave both slots
// as they are, and a best of 2 and second of 5 give a = 5 and b = 2.
void choose_near_slots(race::RaceSounds& sounds, std::optional<std::uint32_t> best,
                       std::optional<std::uint32_t> second) {
    auto slot = [](std::optional<std::uint32_t> object) { return NearSlot{object.has_value(), object.value_or(0)}; };
    NearSlot& a = sounds.near_a;
    NearSlot& b = sounds.near_b;
    if (best && b.set && b.object == *best) {
        a = slot(second);
        b = slot(best);
    } else if (!best && !b.set) {
        a = b = NearSlot{};
    } else if (second) {
        if (a.set && a.object == *second) {
            a = slot(second);
            b = slot(best);
        } else {
            a = slot(best);
            b = slot(second);
        }
    } else if (a.set) {
        // A lone car takes slot a if a was in use, even by another car. If a was free it goes to
        // b, as it does from two empty slots. With no best car both slots end up empty either way.
        a = slot(best);
        b = NearSlot{};
    } else {
        a = NearSlot{};
        b = slot(best);
    }
}

Status play_cue_queue(RaceSoundObject& object, SoundStep& step) {
    // The work is done on a copy that is stored only when a sound was chosen or the queue ran dry,
    // so an error leaves the object's queue untouched.
    CueQueue queue = object.cue_queue;
    if (queue.count == 0) return ok();
    if (queue.count > 16) return Error::bad_input("a cue queue of more than 16");
    for (std::uint32_t k = 0; k < queue.count; ++k)
        if (queue.cues[k].count > 6) return Error::bad_input("a cue of more than six sounds");
    const std::uint32_t now = step.now();
    if (queue.playing != 0 && before(now, static_cast<std::uint32_t>(queue.next_time))) return ok();
    // A queue that was not playing starts at its first sound without looking at next_time.
    queue.position = queue.playing != 0 ? queue.position + 1 : 0;
    queue.playing = 1;
    auto drop_first = [&queue] {
        std::move(queue.cues.begin() + 1, queue.cues.begin() + queue.count, queue.cues.begin());
        queue.cues[queue.count - 1] = SoundCue{};
        --queue.count;
    };
    // True after the last sound of a cue, and at once for an empty cue. A cue of two sounds plays
    // positions 0 and 1 and is dropped when the position reaches 2.
    if (queue.position >= queue.cues[0].count) {
        drop_first();
        while (queue.count > 0 && queue.cues[0].count == 0) drop_first();
        if (queue.count == 0) {
            // With the playing mark cleared, a cue added later starts on the next step.
            queue.playing = 0;
            object.cue_queue = queue;
            return ok();
        }
        queue.position = 0;
    }
    if (queue.position >= 6) return Error::bad_input("a cue of more than six sounds");
    const std::uint32_t sample = static_cast<std::uint32_t>(queue.cues[0].samples[queue.position]);
    const audio::SampleRecord row = ZELK_TRY(sample_record(step.shared, sample));
    const std::uint32_t length = ZELK_TRY(audio::sound_length_ms(audio::sample_records(step.shared, row), own_value));
    // The next sound is due 25 ms after this one ends: started at 1000 with a length of 800 ms, it
    // sets 1825.
    std::uint32_t next = now + length + 25;
    if (std::find(std::begin(holding_samples), std::end(holding_samples), sample) != std::end(holding_samples))
        next += hold_time;
    queue.next_time = static_cast<std::int32_t>(next);
    object.cue_queue = queue;
    // While the race's sounds are held the queue still moves on, so a sound that falls due then is
    // passed over, not delayed.
    if (!sounds_held(step.shared)) audio::send_audio_command(step.shared, audio::play_sample(static_cast<std::int16_t>(sample)));
    return ok();
}

Status car_sounds_all(CarSoundsContext& context) {
    race::RaceSounds& sounds = context.step.sounds;
    // sound_stamp was written at the end of the previous call. The difference is unsigned, so a
    // wrapped clock still counts forward.
    if (sounds.sound_stamp - sounds.last_car_sounds >= turn_gap) {
        sounds.last_car_sounds = sounds.sound_stamp;
        if (sounds.owner_built != 0) {
            if (context.closing && context.closing->load() != 0 && context.leave_on_close) context.leave_on_close();
            if (sounds.car_sounds_running != 0) ZELK_TRY(sound_turn(context));
        }
    }
    if (context.recorder) {
        draw_calls::states::set_texture_filters(*context.recorder, context.mipmapping);
        // The pairs read state, then value, while set_state takes the value first.
        for (auto [state, value] : {std::pair{21u, 4}, {28u, 1}, {19u, 5}, {20u, 6}, {27u, 1}})
            draw_calls::states::set_state(*context.recorder, value, state);
    }
    // Read after the turn, so time spent in this call counts towards the next call's gap.
    const std::uint32_t now = context.game_clock ? context.game_clock() : 0;
    sounds.sound_stamp = now;
    sounds.sound_clock_copy = now;
    return ok();
}

}  // namespace zelk::sound
