/*
 * Speaks the name of the stage being viewed. The event's section and record lead to a championship
 * record, its track to a speech key, and the key to a stream that is handed to a player function.
 * The key is noted in the stage speech store on the way, before it is checked against the speech
 * rows. The second overload supplies the player that waits for the speech to end.
 */
#include "menu/stage_choice/stage_view_steps.hpp"

#include <array>
#include <string>

#include "audio/sample_table.hpp"
#include "game_data/event_store.hpp"
#include "menu/steps/run_loop_step.hpp"
#include "owners/access.hpp"
#include "sound/car_stream.hpp"
#include "zelk/base/memory/chain.hpp"

namespace zelk::menu {

namespace {

constexpr std::uint32_t stage_speech_keys_end = 0x10D8;

// The speech key of a track: its own entry's, or for tracks 36 to 63 the word the further sources
// hold at that place past the entries.
Result<std::uint32_t> stage_speech_key(const StageSpeechStore& speech, std::uint32_t track) {
    // Track 36 is place 0 of the further sources and track 40 is place 4, counted on across the
    // four of them.
    if (track < stage_speech_tracks) return speech.keys[track];
    std::array<std::size_t, 4> lengths{};
    for (std::size_t s = 0; s < lengths.size(); ++s) lengths[s] = speech.further[s].size();
    const shared_memory::ChainSpot spot =
        ZELK_TRY(shared_memory::locate_in_chain(lengths, track - stage_speech_tracks, "a stage speech"));
    return speech.further[spot.source][spot.position];
}

}  // namespace

Status stage_view_steps(Owners& owners, const SpeechPlayer& play) {
    const auto [section, section_record] = system::owner::read(
        owners.screens->events, [](const EventStore& e) { return std::pair{e.section, e.champ.record}; });
    // Found before the event mode is looked at, so a section that cannot be resolved is refused in
    // every mode.
    const std::int32_t index = ZELK_TRY(system::owner::read(owners.system->stage_tables, [&](const records::StagesStore& store) {
        return event_store::current_section(store, section, static_cast<std::int32_t>(section_record));
    }));
    if (owners.screens->champ_store.read()->event_mode != stage_speech_event_mode) return ok();
    const auto track = static_cast<std::uint32_t>(ZELK_TRY(system::owner::read(
        owners.system->stage_tables, [&](const records::StagesStore& store) -> Result<std::int32_t> {
            const auto record = ZELK_TRY(records::stages_store::record_of(store, {0, 0, index}));
            return records::stages_store::field_i32(record, records::record_field::track);
        })));
    // The track was cast to unsigned, so a negative one is also caught here.
    if (track >= stage_speech_limit) return Error::bad_input(std::string(stage_speech_past));
    const std::uint32_t key = ZELK_TRY(stage_speech_key(*owners.screens->stage_speech.read(), track));
    if (key == 0) return Error::bad_input(std::string(null_stage_speech));
    {
        // The key is marked as started even if a later check refuses it or its row has nothing to
        // play. The block gives up the write access before play, which may wait a long time.
        auto speech = owners.screens->stage_speech.write();
        speech->started_key = key;
        speech->started = 1;
    }
    // The lower bound is tested before the subtraction below, which would otherwise wrap for a
    // smaller key.
    if (key < sound::first_speech_key) return Error::bad_input(std::string(sound::key_below_rows));
    if (key >= stage_speech_keys_end) return Error::bad_input(std::string(sound::entry_past_rows));
    const std::uint32_t stream = sound::speech_name_key(key - sound::first_speech_key);
    if (stream == 0 || stream == sound::no_speech) return ok();
    // Called for its refusal alone: a stream without a known file stops here instead of reaching
    // the player.
    ZELK_TRY(audio::sample_name(owners.audio->names_store, stream));
    const auto volume = static_cast<std::int32_t>((*owners.screens->options_store.read())[speech_volume_word]);
    play(stream, volume);
    return ok();
}

// Taking the player as an argument lets the steps above run with another one; this overload binds
// the owners to the real one.
Status stage_view_steps(Owners& owners) {
    return stage_view_steps(owners, [&owners](std::uint32_t stream, std::int32_t volume) {
        play_speech_and_wait(owners, stream, volume);
    });
}

}  // namespace zelk::menu
