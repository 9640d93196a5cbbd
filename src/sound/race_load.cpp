/*
 * Gathers car kinds and speech voices from the sound objects, rewrites the speech name keys and
 * then sends the load commands for the race. load_race_sound_sets leads: set_speech_keys walks the
 * names store, race_set_steps lists the sets, and send_car_layers adds single samples for further
 * cars. Commands go out as they are made, so an error late in the load does not take back the
 * earlier ones.
 */
#include "sound/race_load.hpp"

#include "audio/sample_table.hpp"
#include "sound/race_sets.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::sound {

namespace {

constexpr char kind_past_sets[] = "a car's kind past the table of sound sets";

// The three layer bases of a car kind's sound set, each as one single sample from `offset` on.
Status send_car_layers(race::RaceSounds& sounds, audio::AudioShared& shared, std::uint32_t kind,
                       std::uint32_t offset) {
    if (kind >= race::sound_kind_count) return Error::bad_input(kind_past_sets);
    const std::uint32_t set = sounds.kind_to_set[kind];
    // The set number comes from a table and is itself an index into car_sound_sets, so it is
    // checked as well as the kind.
    if (set >= race::sound_kind_count) return Error::bad_input("a sound table's entry off its piece");
    for (std::size_t layer : {0, 10, 20}) {
        audio::send_audio_command(shared, audio::sound_set(audio::ListKind::OneSample, 0,
                                                           sounds.car_sound_sets[set][layer] + offset, 0));
    }
    return ok();
}

}  // namespace

std::optional<std::vector<std::uint32_t>> shown_car_kinds(Session& session) {
    return session.shown_car_kinds.read();
}

Status set_speech_keys(audio::AudioShared& shared, std::uint32_t first_sample, std::uint32_t voice_a,
                       std::uint32_t voice_b) {
    const bool a = voice_a != 0;
    const std::uint32_t start_a = a ? audio::female_speech_key : audio::male_speech_key;
    // The second voice is chosen relative to the first: equal voices share a key, different ones
    // get opposite keys. Voices 0 and 1 give male and female, but 1 and 2 give female and male.
    const std::uint32_t start_b = a != (voice_a != voice_b) ? audio::female_speech_key : audio::male_speech_key;
    // Both walks finish before the first key is stored, so a failure leaves the keys as they were.
    const auto lengths_a = ZELK_TRY(speech_name_lengths(shared.names_store, start_a));
    const auto lengths_b = ZELK_TRY(speech_name_lengths(shared.names_store, start_b));
    std::uint32_t key_a = start_a, key_b = start_b;
    for (std::uint32_t i = 0; i < speech_count; ++i) {
        shared.name_keys[first_sample + 2 * i].store(key_a);
        shared.name_keys[first_sample + 2 * i + 1].store(key_b);
        // Steps over the name and its closing zero. The two players' keys alternate, so from
        // sample 237 the last pair is 425 and 426.
        key_a += lengths_a[i] + 1;
        key_b += lengths_b[i] + 1;
    }
    return ok();
}

Status load_race_sound_sets(race::RaceSounds& sounds, audio::AudioShared& shared,
                            const std::optional<std::vector<std::uint32_t>>& shown) {
    const auto [first, second] = sounds.player_objects;
    if (first >= 8 || second >= 8) return Error::bad_input("a car's number past the sound objects");
    // Mode 2 is a shared set, 0 a single player and 1 more than one. Kinds that a mode does not
    // use stay 0 and pass the check below.
    const int mode = sounds.sound_set_shared != 0 ? 2 : sounds.player_count == 1 ? 0 : 1;
    std::uint32_t first_kind = 0, second_kind = 0, voice_a = 0, voice_b = 0;
    {
        auto a = sounds.objects[first].read();
        auto b = sounds.objects[second].read();
        voice_a = a->cue_queue.speech_voice;
        voice_b = b->cue_queue.speech_voice;
        if (mode == 1) second_kind = b->car_kind;
        if (mode != 2) first_kind = a->car_kind;
    }
    if (first_kind >= race::sound_kind_count || second_kind >= race::sound_kind_count)
        return Error::bad_input(kind_past_sets);

    // Goes before the commands, since the audio thread may take those as soon as they are sent and
    // could still meet the old keys.
    ZELK_TRY(set_speech_keys(shared, first_speech_sample, voice_a, voice_b));
    const auto count = static_cast<std::int32_t>(sounds.sound_object_count);
    for (const SetStep& step :
         race_set_steps(mode == 2, first_kind, second_kind, static_cast<std::int32_t>(sounds.player_count), count)) {
        audio::send_audio_command(shared, ZELK_TRY(set_step_command(step)));
    }

    if (mode == 2) {
        if (sounds.car_list_given == 0 || !shown) return ok();
        // Cars are paired with bases by their place in the list; those past the eighth are left
        // out.
        for (std::size_t e = 0; e < shown->size() && e < shown_car_bases.size(); ++e)
            ZELK_TRY(send_car_layers(sounds, shared, (*shown)[e], shown_car_bases[e]));
        return ok();
    }
    if (count >= 3 && sounds.mark_by_drivers == 0) {
        // Object 2 takes offset 461 and object 3 takes 462; with three objects only the first of
        // these is sent.
        for (std::uint32_t j = 2; j < std::min<std::uint32_t>(sounds.sound_object_count, 4); ++j) {
            const std::uint32_t kind = sounds.objects[j].read()->car_kind;
            ZELK_TRY(send_car_layers(sounds, shared, kind, other_car_base + (j - 2)));
        }
    }
    // Both voices are read even with three slots. The run covers samples 1085 to 1274, the block
    // that voices 2 and 3 reach by adding 848.
    if (sounds.player_sound_slots >= 3) {
        const std::uint32_t voice_c = sounds.objects[2].read()->cue_queue.speech_voice;
        const std::uint32_t voice_d = sounds.objects[3].read()->cue_queue.speech_voice;
        ZELK_TRY(set_speech_keys(shared, second_speech_sample, voice_c, voice_d));
        audio::send_audio_command(
            shared, audio::sound_set(audio::ListKind::SampleRun, 0, second_speech_sample, 2 * speech_count));
    }
    return ok();
}

}  // namespace zelk::sound
