/*
 * Steps a car's speech row one sample at a time and speaks a section's welcome. The car steps
 * share the speech row kept with the sounds: play_car_stream starts it, and each later call of
 * step_car_stream moves it on by one sample once the stream is quiet, until a -1 sample clears the
 * playing word. A row is stepped only in the speaking event mode.
 */
#include "menu/steps/speech_steps.hpp"

#include <mutex>
#include <string>
#include <vector>

#include "audio/sample_table.hpp"
#include "game_data/cars_store.hpp"
#include "menu/screen/screen_world.hpp"
#include "menu/steps/run_loop_step.hpp"
#include "owners/access.hpp"
#include "sound/car_stream.hpp"

namespace zelk::menu {
namespace {

std::int32_t speech_volume(LoopContext& context) {
    return static_cast<std::int32_t>((*context.menu.options_store.read())[speech_volume_word]);
}

bool speaking_mode(LoopContext& context) {
    return context.menu.champ_store.read()->event_mode == speaking_event_mode;
}

// The sample of a speech row entry; a sample that plays (neither 0 nor -1) must have a name.
Result<std::uint32_t> row_sample(LoopContext& context, std::uint32_t entry) {
    if (entry >= sound::speech_entries) return Error::bad_input(std::string(sound::entry_past_rows));
    const std::uint32_t sample = sound::speech_name_key(entry);
    if (sample != 0 && sample != sound::no_speech) ZELK_TRY(audio::sample_name(context.owners.audio->names_store, sample));
    return sample;
}

Result<std::uint32_t> row_entry_of(std::uint32_t key) {
    // The test comes first because the subtraction is unsigned: a lower key would wrap round to a
    // huge entry.
    if (key < sound::first_speech_key) return Error::bad_input(std::string(sound::key_below_rows));
    return key - sound::first_speech_key;
}

}  // namespace

sound::SpeechKeys car_speech_keys(ListsStore& lists) {
    sound::SpeechKeys keys;
    // lists::get stops the program at an index past its list, so these two arrays may be no longer
    // than the lists' 24 and 36 words.
    for (std::size_t h = 0; h < keys.first.size(); ++h) keys.first[h] = lists::get(lists, stage_speech_list, h);
    for (std::size_t h = 0; h < keys.second.size(); ++h) keys.second[h] = lists::get(lists, further_speech_list, h);
    return keys;
}

Status play_car_stream(LoopContext& context) {
    const std::uint32_t stream = ZELK_TRY(cars_store::carousel_car(context.owners));
    const SpeechRowState row = system::owner::read(context.owners.sounds->speech_row, [](const SpeechRowState& r) { return r; });
    sound::MenuSpeech speech{row.row_position, row.row_key, row.row_playing};
    const sound::SpeechKeys keys = car_speech_keys(context.menu.lists_store);
    Owners& owners = context.owners;
    // The call works on a local copy of the row; if it fails, the function returns here and
    // nothing is written back.
    ZELK_TRY(sound::speak_car({*owners.audio, speech, keys, speech_volume(context), owners.system->window.quit,
                               [&owners] { screen_world().follow_window(owners); }},
                              stream));
    system::owner::write(owners.sounds->speech_row,
                         [&](SpeechRowState& r) { r = {speech.position, speech.key, speech.pending}; });
    return ok();
}

Status step_car_stream(LoopContext& context) {
    if (!speaking_mode(context)) return ok();
    const SpeechRowState row = system::owner::read(context.owners.sounds->speech_row, [](const SpeechRowState& r) { return r; });
    if (row.row_playing != 1) return ok();
    {
        audio::StreamValue& speech = context.owners.audio->device.speech_stream;
        // The lock covers this test alone and is released before play_speech_and_wait, which waits
        // on the audio thread.
        std::lock_guard hold(speech.lock);
        if (speech.value.playing != 0) return ok();
    }
    const std::uint32_t first = ZELK_TRY(row_entry_of(row.row_key));
    const std::uint32_t n = row.row_position + 1;
    // With position 0 and a key at entry 6, this asks for entry 7. A failure returns before the
    // row is written, so the position stays where it was.
    const std::uint32_t sample = ZELK_TRY(row_sample(context, n + first));
    const bool ends = sample == sound::no_speech;
    system::owner::write(context.owners.sounds->speech_row, [&](SpeechRowState& r) {
        r.row_position = n;
        if (ends) r.row_playing = 0;
    });
    if (!ends) play_speech_and_wait(context.owners, sample, speech_volume(context));
    return ok();
}

Status play_welcome_speech(LoopContext& context) {
    const bool speaking = speaking_mode(context);
    std::uint32_t c = 0;
    if (speaking) {
        c = system::owner::read(context.menu.events, [](const EventStore& e) { return e.section; });
        // Checked before the key is forgotten, so a refused section leaves the last key in place;
        // other event modes skip the check but still forget the key.
        if (c > last_section) return Error::bad_input(std::string(section_past_table));
    }
    screen_world().forget_last_key(context.owners);
    if (!speaking) return ok();
    // The rally speeches and the lists after them, read as one run of words.
    std::vector<std::uint32_t> run;
    // The four lists give 6 + 1 + 24 + 36 = 67 words, so section 6 takes the single word, section
    // 7 the first car key and section 32 the second further key.
    for (std::uint32_t id = rally_speech_list; id <= further_speech_list; ++id) {
        for (std::size_t k = 0; k < lists::len(id); ++k) run.push_back(lists::get(context.menu.lists_store, id, k));
    }
    if (c >= run.size()) return Error::bad_input(std::string(dword_past_fields));
    play_speech_and_wait(context.owners, run[c], speech_volume(context));
    return ok();
}

}  // namespace zelk::menu
