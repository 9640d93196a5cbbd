/*
 * Compares the car's distance in pace units, plus a lead, with the last position handled, and
 * speaks the note groups in between. cue_car_sound_last drives speak_group, which walks a group's
 * codes up to the closing 0 and hands them to queue_sound_cue for speech and to add_sign for the
 * panel; expire_signs then ages and scrolls the signs. Progress and signs live in the car block,
 * queued speech in the sound object. An error can end a step midway, with earlier cues and signs
 * already stored.
 */
#include "sound/pace_notes.hpp"

#include <string>
#include <vector>

#include "logfile/game_log.hpp"
#include "sound/car/placed_sound.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/core/audio/audio_queue.hpp"

namespace zelk::sound {
namespace {

// Car block words of the pace notes and the signs.
namespace pc {
inline constexpr std::size_t run_ticks = 36, false_start = 40, lead = 124, last = 132, stops = 136, distance = 332;
inline constexpr std::size_t sign_times = 3228, sign_codes = 3260, sign_count = 3292, scroll_target = 3296,
                             sign_position = 3300, mute = 3373, driver_kind = 3394;
}  // namespace pc

constexpr std::uint32_t text_room = 0x4000, group_room = 1024, sign_room = 7, sign_life_ms = 3000;

Error bad(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The sample lists of codes 0..112, built once from their runs.
struct CueLists {
    // A row holds six samples, so a list given to set may not be longer; codes without a list keep
    // count 0.
    std::array<std::array<std::int32_t, 6>, last_cue_code + 1> samples{};
    std::array<std::uint8_t, last_cue_code + 1> counts{};
    void set(std::uint32_t code, std::initializer_list<std::int32_t> list) {
        std::size_t k = 0;
        for (std::int32_t s : list) samples[code][k++] = s;
        counts[code] = static_cast<std::uint8_t>(k);
    }
    // Neighbouring codes lie two samples apart, because voiced adds 0 or 1 to reach a voice's own
    // recording. run(1, 8, 325) gives code 1 sample 325 and code 8 sample 339; with call_first,
    // code 9 becomes 357 followed by 325.
    void run(std::uint32_t first, std::uint32_t last, std::int32_t sample, bool call_first = false) {
        for (std::uint32_t c = first; c <= last; ++c, sample += 2) {
            if (call_first) set(c, {357, sample});
            else set(c, {sample});
        }
    }
    void table(std::uint32_t first, std::initializer_list<std::int32_t> list) {
        for (std::int32_t s : list) set(first++, {s});
    }
    CueLists() {
        run(1, 8, 325);
        run(9, 13, 325, true);
        run(17, 24, 341);
        run(25, 29, 341, true);
        table(30, {357, 359});
        run(32, 41, 249);
        set(47, {305, 289, 319});
        table(48, {273, 271, 275, 269, 305, 321, 317, 307});
        table(56, {281, 295, 301, 303, 309, 311, 313, 315});
        table(64, {283, 285, 297, 291, 299, 323, 277, 279, 287, 293});
        run(80, 82, 381);
        table(83, {371, 361, 363, 365, 367, 369, 373, 375, 377, 379});
        run(93, 112, 387);
    }
};
const CueLists& cue_lists() {
    static const CueLists lists;
    return lists;
}

// A sample moved to the car voice's speech: players 3 and 4 speak the samples 848 further on.
std::int32_t voiced(std::int32_t sample, std::int32_t voice) {
    // Voices 2 and 3 use the same even and odd pairing in a second block: sample 325 for voice 3
    // is 326 + 848 = 1174. The range 237 to 426 is tested after the voice's 0 or 1 is added.
    if (voice == 2 || voice == 3) {
        const std::int32_t own = sample + (voice & 1);
        if (own >= 237 && own <= 426) return own + 848;
    }
    return sample + voice;
}

void invalid_pace_data(std::uint32_t code, std::uint32_t group, std::uint32_t place) {
    for (const std::string& line : {std::string("!!! invalid pace data"), std::string("data"), std::to_string(code),
                                    std::string("ecx"), std::to_string(group), std::string("pointer"),
                                    std::to_string(place)})
        logfile::write_line(line, true, 0);
}

// Signs are kept oldest first. A count outside 0 to 7 is an error, while a full list of seven
// drops the new sign and still returns ok.
Status add_sign(Image<blocks::car_size>& car, std::uint32_t code, std::uint32_t now) {
    const std::int32_t n = car.i32(pc::sign_count);
    if (n > 7 || n < 0) return bad(event_count_past);
    if (static_cast<std::uint32_t>(n) == sign_room) return ok();
    car.set_u32(pc::sign_times + 4 * static_cast<std::size_t>(n), now);
    car.set_i32(pc::sign_codes + 4 * static_cast<std::size_t>(n), sign_of(code));
    // The first sign starts with the scroll at rest; each further one lowers the target by 32, and
    // expire_signs moves the position there over later calls.
    if (n == 0) {
        car.set_i32(pc::scroll_target, 0);
        car.set_i32(pc::sign_position, 0);
    } else {
        car.set_i32(pc::scroll_target, car.i32(pc::scroll_target) - 32);
    }
    car.set_i32(pc::sign_count, n + 1);
    return ok();
}

Status expire_signs(Image<blocks::car_size>& car, std::uint32_t now) {
    std::int32_t n = car.i32(pc::sign_count);
    if (n > 7 || n < 0) return bad(event_count_past);
    // Only the oldest sign needs testing, since the times are in order of arrival. The signed
    // difference holds across a wrap of the clock.
    while (n > 0 && static_cast<std::int32_t>(now - sign_life_ms - car.u32(pc::sign_times)) >= 0) {
        for (std::int32_t k = 0; k + 1 < n; ++k) {
            const std::size_t at = 4 * static_cast<std::size_t>(k);
            car.set_u32(pc::sign_times + at, car.u32(pc::sign_times + at + 4));
            car.set_u32(pc::sign_codes + at, car.u32(pc::sign_codes + at + 4));
        }
        --n;
        // The list moves up by one place, so the position jumps by 64 and the target by 32. With
        // two signs at rest on -32, losing one gives position 32 and target 0, which takes eight
        // calls at 4 a call to settle.
        car.set_i32(pc::sign_position, car.i32(pc::sign_position) + 64);
        car.set_i32(pc::scroll_target, car.i32(pc::scroll_target) + 32);
    }
    car.set_i32(pc::sign_count, n);
    const std::int32_t position = car.i32(pc::sign_position), target = car.i32(pc::scroll_target);
    // A remainder of 1 to 3 goes straight to the target, so the position never runs past it.
    if (position - target >= 4) car.set_i32(pc::sign_position, position - 4);
    else if (position - target >= 1) car.set_i32(pc::sign_position, target);
    return ok();
}

// The text of a group, spoken and signed by the current car's player.
Status speak_group(const PaceCall& call, std::uint32_t group, Image<blocks::car_size>& car, race::RaceSounds& sounds,
                   audio::AudioShared& shared) {
    // The caller bounds the group by numbers, so places has to be at least as long.
    std::uint32_t place = call.notes.places[group];
    // For a car past 7 the first code decides: an empty group or an invalid code ends as it would
    // in the loop below, and a speakable code is an error.
    if (call.current_car > 7) {
        if (place >= text_room || place >= call.notes.text.size()) return bad(text_place_past);
        const std::uint8_t code = call.notes.text[place];
        if (code == 0) return ok();
        if (code > last_spoken_code) {
            invalid_pace_data(code, group, place);
            return ok();
        }
        return bad(current_car_past);
    }
    for (;; ++place) {
        if (place >= text_room || place >= call.notes.text.size()) return bad(text_place_past);
        const std::uint8_t code = call.notes.text[place];
        if (code == 0) return ok();
        // Codes 84 to 112 have samples but are not accepted in pace text. A bad code is logged and
        // ends its group without an error, so the step carries on.
        if (code > last_spoken_code) {
            invalid_pace_data(code, group, call.notes.places[group]);
            return ok();
        }
        if (call.player_slot[0] == 1 && call.player_slot[1] < sounds.player_sound_slots) {
            const std::uint32_t s = call.player_slot[1];
            // The first two slots are mapped through player_objects; a later slot is itself the
            // object's index.
            const std::uint32_t index = s < 2 ? sounds.player_objects[s] : s;
            if (index > 7) return bad(object_past);
            // The flag is copied out, so the read access ends with this statement, before write is
            // called on the same object.
            const bool active = sounds.objects[index].read()->active != 0;
            if (active) {
                auto object = sounds.objects[index].write();
                ZELK_TRY(queue_sound_cue(0, code, *object, shared));
            }
        }
        // The sign does not depend on the speech: it is added even when the car has no player slot
        // or its object is inactive.
        if (sign_of(code) >= 0) ZELK_TRY(add_sign(car, code, call.now));
    }
}

}  // namespace

// The span points into the static lists and stays valid. It is empty for codes past 112 and for
// gaps such as 14 to 16.
std::span<const std::int32_t> cue_samples(std::uint32_t code) {
    if (code > last_cue_code) return {};
    const CueLists& lists = cue_lists();
    return std::span(lists.samples[code].data(), lists.counts[code]);
}

// Codes 9 to 13 share the signs of 1 to 5, and 25 to 29 those of 17 to 21, just as their sample
// lists differ only by the leading 357. Codes 1 and 9 both give sign 8.
std::int32_t sign_of(std::uint32_t code) {
    if (code >= 1 && code <= 8) return static_cast<std::int32_t>(code + 7);
    if (code >= 9 && code <= 13) return static_cast<std::int32_t>(code - 1);
    if (code >= 17 && code <= 24) return static_cast<std::int32_t>(code - 17);
    if (code >= 25 && code <= 29) return static_cast<std::int32_t>(code - 25);
    return -1;
}

Status queue_sound_cue(std::uint32_t mode, std::uint32_t code, RaceSoundObject& object, audio::AudioShared& shared) {
    if (code > last_cue_code) return bad(cue_past);
    // Works on a copy that is written back at the end. The test for a full queue also leaves the
    // spare place that the shift below needs.
    CueQueue queue = object.cue_queue;
    if (queue.count >= queue.cues.size()) return ok();
    std::size_t at = queue.count;
    if (mode != 0) {
        // The position is tested before it is used as an index, because it can hold the all-ones
        // value stored below.
        if (queue.playing != 0 && queue.count > 0 && queue.position < 6 && shared.device.race_sounds_held.load() == 0)
            audio::send_audio_command(
                shared, stop_command(static_cast<std::uint32_t>(queue.cues[0].samples[queue.position])));
        // Wraps to 0xFFFFFFFF, so another urgent cue sends no stop command until the position has
        // moved on to a real sample.
        queue.position = static_cast<std::uint32_t>(-1);
        std::move_backward(queue.cues.begin(), queue.cues.begin() + queue.count, queue.cues.begin() + queue.count + 1);
        at = 0;
    }
    SoundCue cue;
    // A code without samples still takes a place in the queue.
    for (std::int32_t sample : cue_samples(code)) cue.samples[cue.count++] = voiced(sample, object.car_voice);
    cue.code = code;
    queue.cues[at] = cue;
    ++queue.count;
    object.cue_queue = queue;
    return ok();
}

Status cue_car_sound_last(const PaceCall& call, Image<blocks::car_size>& car, race::RaceSounds& sounds,
                          audio::AudioShared& shared) {
    // The early returns here and below also skip expire_signs, so the signs neither age out nor
    // scroll in such a step.
    if (car.i32(pc::run_ticks) < 1000 || car.u8(pc::driver_kind) != 1 || car.i32(pc::false_start) != 0) return ok();
    for (std::size_t k = 0; k < 3; ++k)
        if (car.u32(pc::stops + 4 * k) != 0) return ok();
    if (call.notes_off || car.u8(pc::mute) != 0) return ok();

    std::int32_t e = (x87::Value(car.f32(pc::distance)) / x87::Value(call.pace_unit)).i32();
    // A negative quotient counts as the start of the stage, leaving only the lead in the sum.
    if (e <= 0 || e == INT32_MIN) e = 0;
    const std::uint32_t sum = static_cast<std::uint32_t>(e) + car.u32(pc::lead);
    // A sum at or past the last position gives 0, which speaks nothing and keeps the stored
    // progress. With 200 positions, 199 stays 199 and 200 becomes 0.
    const std::uint32_t target = static_cast<std::int32_t>(sum - call.notes.positions) >= 0 ? 0 : sum;
    std::uint32_t last = car.u32(pc::last);
    if (target > last) {
        // A jump of 17 or more is passed over in silence. From 10, a target of 26 speaks positions
        // 11 to 26, but 27 speaks none.
        if (target - last >= 17) {
            last = target;
            car.set_u32(pc::last, last);
        }
        if (call.notes.groups > group_room) return bad(too_many_groups);
        while (last < target) {
            ++last;
            for (std::uint32_t k = 0; k < call.notes.groups && k < call.notes.numbers.size(); ++k) {
                // The first group with the number is spoken and the search stops, so a second
                // group at the same position stays silent.
                if (call.notes.numbers[k] != last) continue;
                ZELK_TRY(speak_group(call, k, car, sounds, shared));
                break;
            }
        }
        // Stored after the loop: an error in a group leaves the old progress, and the next call
        // starts from there again.
        car.set_u32(pc::last, target);
    }
    return expire_signs(car, call.now);
}

}  // namespace zelk::sound
