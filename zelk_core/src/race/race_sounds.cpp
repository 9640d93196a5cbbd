/*
 * Sets up, starts and stops a race's sounds, with all state kept in the RaceSounds passed in.
 * sound_tables comes first: it prepares the sound sets once, decides how many objects sound, ties
 * objects to voices and ends by stopping everything. start_sounds then marks objects active and
 * asks for the stage sound, while restart_play_sounds resumes without that request. Audio is
 * reached through callbacks, and one that is not set is passed over while the state still changes.
 */
#include "zelk/core/race/race_sounds.hpp"

#include <algorithm>
#include <bit>
#include <string>

namespace zelk::race {

namespace {

template <typename Fn, typename... Args>
void call(const Fn& fn, Args... args) {
    if (fn) fn(args...);
}

// A word whose top byte is 0x00 or 0xFF holds an integer: it becomes that integer as a float.
void normalise(std::uint32_t& word) {
    // The word 100 (0x00000064) becomes 100.0f, whose bits 0x42C80000 have neither top byte.
    // Converting again therefore changes nothing, which matters because several kinds may name the
    // same set and have it prepared more than once.
    const std::uint32_t top = word >> 24;
    if (top == 0x00 || top == 0xFF) word = std::bit_cast<std::uint32_t>(static_cast<float>(static_cast<std::int32_t>(word)));
}

float as_float(std::uint32_t word) {
    return std::bit_cast<float>(word);
}

// Converts the words the sums below read, then fills in the derived ones: word 33 is one over the
// span from word 31 to word 32, and each listed pair puts its difference in the word after it.
// With 100 in word 4 and 250 in word 5, word 6 becomes 150.0.
void prepare_record(std::array<std::uint32_t, sound_record_words>& record) {
    constexpr std::size_t read[] = {31, 32, 4, 5, 7, 8, 14, 15, 17, 18, 24, 25, 27, 28};
    for (std::size_t w : read) normalise(record[w]);
    const float spread = as_float(record[32]) - as_float(record[31]);
    record[33] = std::bit_cast<std::uint32_t>(1.0f / spread);
    for (std::size_t first : {4, 7, 14, 17, 24, 27})
        record[first + 2] = std::bit_cast<std::uint32_t>(as_float(record[first + 1]) - as_float(record[first]));
}

// Clears the whole object except its voice slot, car kind and speech voice. Those must be assigned
// before this runs, or the old ones are kept.
void reset_playing(SoundObject& object) {
    const std::int32_t slot = object.car_voice;
    const std::uint32_t car = object.car_kind, player = object.cue_queue.speech_voice;
    object = {};
    object.car_voice = slot;
    object.car_kind = car;
    object.cue_queue.speech_voice = player;
    object.state = 1;
    object.state_word = 1;
}

void restart_clock(RaceSounds& sounds, const AudioCalls& audio) {
    sounds.race_clock.time = audio.now_ms ? audio.now_ms() : 0;
    sounds.race_clock.steps_per_second = 50.0f;
    sounds.race_clock.step_count = 0;
}

}  // namespace

float turn_angle() {
    float angle = 0.0f;
    // Adding 64 times rounds at each step, so the sum, about 6.28319, can differ in its last bits
    // from a single multiplication.
    for (int k = 0; k < 64; ++k) angle += 0.09817477f;
    return angle;
}

Status sound_tables(RaceSounds& sounds, const SoundSetUp& set_up, float& shell_angle, const AudioCalls& audio) {
    // Set before anything can be refused: a refusal leaves what was set before it.
    sounds.car_list_given = set_up.car_list ? 1 : 0;
    if (set_up.chosen && set_up.chosen->car >= 8) return Error::bad_input("a chosen car past the eight");
    if (!sounds.built) {
        sounds.built = true;
        for (std::size_t kind = 0; kind < sound_kind_count; ++kind) {
            const std::uint32_t j = sounds.kind_to_set[kind];
            if (j > 33) return Error::bad_input("a sound table's entry off its piece");
            prepare_record(sounds.car_sound_sets[j]);
        }
        shell_angle = turn_angle();
    }

    const bool arcade = set_up.game_mode == 2;
    sounds.mark_by_drivers = 0;
    auto listed = [&] {
        // A list of one car still gives two objects, and a list of twelve gives eight.
        sounds.sound_object_count = std::clamp<std::uint32_t>(static_cast<std::uint32_t>(set_up.car_list->size()), 2, 8);
        sounds.player_sound_slots = 2;
    };
    if (set_up.watch) {
        sounds.player_count = 2;
    } else {
        sounds.player_count = set_up.players == 1 ? 1 : 2;
    }
    // The order decides: a car list wins over arcade, and arcade over watching.
    if (set_up.car_list) {
        listed();
    } else if (arcade) {
        sounds.sound_object_count = 4;
        sounds.mark_by_drivers = 1;
        sounds.player_sound_slots = 2;
    } else if (set_up.watch) {
        sounds.sound_object_count = 2;
        sounds.player_sound_slots = 2;
    } else {
        // Three or four players keep their number and one stays one; anything else, such as 0 or
        // 5, counts as two. The player slots never drop below two.
        const std::uint32_t n = set_up.players >= 3 && set_up.players <= 4 ? set_up.players : set_up.players == 1 ? 1 : 2;
        sounds.sound_object_count = n;
        sounds.player_sound_slots = std::max<std::uint32_t>(n, 2);
    }
    sounds.player_objects = {0, 1};
    // Comes after the branches because it replaces their count and moves the first player to the
    // chosen car's object. The second player stays on object 1.
    if (set_up.chosen) {
        sounds.player_objects[0] = set_up.chosen->car;
        sounds.sound_object_count = set_up.chosen->first + set_up.chosen->second;
    }
    for (std::size_t k = 0; k < 8; ++k) {
        auto object = sounds.objects[k].write();
        // Objects start at -1 to -8, so one that gets no voice below keeps a negative number of
        // its own; assigned voices are 0 or more.
        object->car_voice = -static_cast<std::int32_t>(k + 1);
        // The first effects pass of the race pushes by the whole of its value.
        object->effects.kick = 0;
        object->effects.kick_count = 0;
        object->effects.landing_latch = 0;
        object->effects.previous_q = 0;
    }

    auto assign = [&](std::uint32_t object, std::int32_t slot, std::uint32_t car, std::uint32_t player) -> Status {
        if (object > 7) return Error::bad_input("a race sound object past the eight");
        auto o = sounds.objects[object].write();
        o->car_voice = slot;
        o->car_kind = car;
        o->cue_queue.speech_voice = player;
        return ok();
    };
    ZELK_TRY(assign(sounds.player_objects[0], 0, set_up.car_kinds[0], set_up.player_words[0]));
    if (sounds.player_count == 2) ZELK_TRY(assign(sounds.player_objects[1], 1, set_up.car_kinds[1], set_up.player_words[1]));
    if (sounds.sound_object_count > 2) {
        if (!set_up.car_list) {
            // Without a car list the branches above give at most four, so only the chosen pair's
            // sum can exceed that. Likewise, only that sum can outrun the list below.
            if (sounds.sound_object_count > 4) panic("more than four sounding cars without a car list");
            ZELK_TRY(assign(2, 2, set_up.car_kinds[2], set_up.player_words[2]));
            if (sounds.sound_object_count == 4) ZELK_TRY(assign(3, 3, set_up.car_kinds[3], set_up.player_words[3]));
        } else {
            if (set_up.car_list->size() < sounds.sound_object_count) panic("a car list shorter than its sounding cars");
            for (std::uint32_t k = 2; k < sounds.sound_object_count; ++k)
                ZELK_TRY(assign(k, static_cast<std::int32_t>(k), (*set_up.car_list)[k], 0));
        }
    }
    // Runs after the assignments, which it keeps while clearing the rest.
    for (auto& object : sounds.objects) reset_playing(*object.write());
    call(audio.sync_and_wait);
    ZELK_TRY(stop_sounds(sounds, audio));
    // stop_sounds has just set the released state to 1 and cleared the running flag, so both are
    // turned back here.
    call(audio.set_sounds_released, 0u);
    sounds.car_sounds_running = 1;
    return ok();
}

// Without a screen nothing is touched, not even the clock.
Status start_sounds(RaceSounds& sounds, std::uint32_t car_count, bool no_screen, const AudioCalls& audio) {
    if (no_screen) return ok();
    if (car_count >= 0x10000) return Error::bad_input("0x10000 cars or more");
    // The index wraps, so twelve cars simply mark all eight objects. The second loop below adds
    // the sounding objects, which may outnumber the cars.
    for (std::uint32_t i = 0; i < car_count; ++i) sounds.objects[i % 8].write()->active = 1;
    restart_clock(sounds, audio);
    const std::uint32_t n = std::min<std::uint32_t>(sounds.sound_object_count, 8);
    for (std::uint32_t i = 0; i < n; ++i) sounds.objects[i].write()->active = 1;
    // The start's stage sound is asked for (the first sound step plays it once); the second random
    // sound is left at a value that does not count.
    sounds.stage.stage_flags[0] = 8;
    sounds.stage.random_flags[1] = 3;
    call(audio.set_sounds_released, 0u);
    sounds.car_sounds_running = 1;
    return ok();
}

void restart_play_sounds(RaceSounds& sounds, const AudioCalls& audio) {
    restart_clock(sounds, audio);
    // The limit is stored, not just used for the loop, so later readers of the count also see at
    // most 8.
    sounds.sound_object_count = std::min<std::uint32_t>(sounds.sound_object_count, 8);
    for (std::uint32_t i = 0; i < sounds.sound_object_count; ++i) sounds.objects[i].write()->active = 1;
    call(audio.set_sounds_released, 0u);
    sounds.car_sounds_running = 1;
}

// Sends both commands between two syncs, then clears what is playing. The voice slots, car kinds
// and speech voices are left alone, so start_sounds can follow without a new sound_tables call.
Status stop_sounds(RaceSounds& sounds, const AudioCalls& audio) {
    call(audio.sync_and_wait);
    call(audio.command, 5u, 0u);
    call(audio.command, 8u, 1u);
    call(audio.sync_and_wait);
    call(audio.set_sounds_released, 1u);
    restart_clock(sounds, audio);
    sounds.entries.fill(0);
    for (auto& object : sounds.objects) {
        auto o = object.write();
        o->active = 0;
        o->playing = 0;
        o->state_word = 0;
    }
    for (sound::SpotVoice& voice : sounds.spot_voices) voice = {};  // free, without a sound
    sounds.car_sounds_running = 0;
    return ok();
}

}  // namespace zelk::race
