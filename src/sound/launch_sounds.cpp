/*
 * Runs the numbered steps that lead from the menus into a race and back, mixing the sound's own
 * work with steps handed in by other subsystems. A step returns its status, and the caller picks
 * the next number, so the order lies in the numbers and not in a loop here. Sound work goes out as
 * requests or through a store context built afresh for the call. These contexts and the audio
 * calls hold references to the owners, which must outlive them.
 */
#include "sound/launch_sounds.hpp"

#include "owners/loop_handles.hpp"
#include "owners/owners.hpp"
#include "shell/window/window_follow.hpp"
#include "shell/window/game_clock.hpp"
#include "sound/requests.hpp"
#include "sound/store.hpp"

namespace zelk::sound {

namespace {

Status run(const Step& step) {
    return step ? step() : ok();
}

// The requests of a step, in order; the first error ends it. After them all the race's sounds
// are no longer held.
Status requests_then_release(Owners& owners, std::initializer_list<SoundRequest> requests) {
    // An error returns before the held flag is cleared, so after a failed request the race's
    // sounds stay held.
    for (const SoundRequest& request : requests) ZELK_TRY(sound_request(owners, request));
    owners.audio->device.race_sounds_held = 0;
    return ok();
}

// The null pointer leaves the window unattended during waits; callers that must keep it responsive
// set follow_window on the result.
store::StoreContext store_context(Owners& owners) {
    return {*owners.audio, *owners.sounds, owners.system->window.quit, nullptr,
            [&owners] { return system::milliseconds(owners.system->clock); }};
}

}  // namespace

HotKeySound hot_key_sound(Owners& owners) {
    // The returned call reports success whatever the tune does, and it builds its store context
    // when called, not here.
    return {*owners.audio, owners.sounds->settings.value.race_music_volume, [&owners](std::uint32_t volume) {
                store::StoreContext store = store_context(owners);
                store::set_tune_volume(store, static_cast<std::int32_t>(volume));
                return ok();
            }};
}

// The store as the menus use it: they wait while the window goes on taking its events.
store::StoreContext menu_store_context(Owners& owners) {
    store::StoreContext store = store_context(owners);
    store.follow_window = [&owners] {
        shell::LoopHandles handles = owners::loop_handles(owners);
        shell::follow_window(handles);
    };
    return store;
}

Status restart_menu_tune(Owners& owners) {
    store::StoreContext store = menu_store_context(owners);
    store::play_tune4(store);
    return ok();
}

// Both the viewer's return and the waits run in the menu context, so window events are still
// taken.
Status return_to_menu_tune(Owners& owners, const std::function<Status()>& viewer_return) {
    store::StoreContext store = menu_store_context(owners);
    return store::return_to_menu_tune(store, viewer_return);
}

void play_level_end_tune(Owners& owners, bool won) {
    store::StoreContext store = store_context(owners);
    store.follow_window = [&owners] {
        shell::LoopHandles handles = owners::loop_handles(owners);
        shell::follow_window(handles);
    };
    if (won) store::play_tune6(store);
    else store::play_tune7(store);
}

race::AudioCalls audio_calls(Owners& owners) {
    race::AudioCalls calls;
    calls.sync_and_wait = [&owners] { drain_wait(*owners.audio, owners.system->window.quit, nullptr); };
    calls.command = [&owners](std::uint32_t kind, std::uint32_t word) {
        audio::AudioCommand command = audio::command_of(static_cast<audio::CommandKind>(kind));
        // The word goes in at byte 4 of the command, and the other bytes stay as command_of made
        // them.
        command.set_u32(4, word);
        audio::send_audio_command(*owners.audio, command);
    };
    calls.now_ms = [&owners] { return system::milliseconds(owners.system->clock); };
    // The argument is stored as the held flag unchanged, so 0 is the value that releases the
    // sounds.
    calls.set_sounds_released = [&owners](std::uint32_t held) { owners.audio->device.race_sounds_held = held; };
    return calls;
}

// The race sounds record must exist, as it is dereferenced at once. The counts are cleared last,
// so an error from the first stop leaves them as they were and sends no command to stop the
// voices.
Status stop_all_sounds(Owners& owners) {
    race::RaceSounds& sounds = *owners.sounds->race_sounds;
    ZELK_TRY(race::stop_sounds(sounds, audio_calls(owners)));
    audio::send_audio_command(*owners.audio, audio::command_of(audio::CommandKind::StopAllVoices));
    drain_wait(*owners.audio, owners.system->window.quit, nullptr);
    sounds.player_count = 0;
    sounds.sound_object_count = 0;
    sounds.mark_by_drivers = 0;
    return ok();
}

Status launch_steps(RoadContext& context, std::uint32_t step) {
    // A pending error takes the place of the requested step, which does not run and has to be
    // asked for again. The reset is needed because moving the error out leaves the optional still
    // filled, and the next call would return it again.
    if (context.pending) {
        Error error = std::move(*context.pending);
        context.pending.reset();
        return error;
    }
    Owners& owners = context.owners;
    const RoadSteps& steps = context.steps;
    switch (step) {
        case 1: return run(steps.race_sound_objects);
        case 2: {
            // The mode is read when the step runs, so a change made after the context was built
            // still counts. The tune is stopped before the sound is reopened, and the race sounds
            // are loaded after it.
            SoundRequest reopen = audio::reopen_sound(owners.audio->device.race_sound_mode.load());
            return requests_then_release(owners, {request_of(stop_tune_and_wait), reopen,
                                                  request_of(load_race_sounds_request), request_of(sync_and_wait)});
        }
        case 3: return run(steps.loading_picture);
        case 4: return run(steps.release_first_list);
        case 5: return run(steps.release_second_list);
        // Does nothing, but keeps 6 a valid number so that a caller counting from 1 to 14 gets no
        // error.
        case 6: return ok();
        case 7: return run(steps.release_textures);
        case 8: return run(steps.race);
        case 9: return sound_request(owners, request_of(stop_tune_and_wait));
        case 10: return run(steps.reopen_screen);
        case 11: return run(steps.fill_engine_tables);
        case 12: return run(steps.load_scene_objects);
        case 13: {
            store::StoreContext store = store_context(owners);
            store::play_tune3(store);
            return ok();
        }
        // The key is taken and dropped, so one struck during the launch is not left as the last
        // key.
        case 14: input::take_last_key(owners.input.get()); return ok();
        default: return Error::bad_input("a launch step past the fourteen");
    }
}

// Numbers start at 0 here, not 1, and a pending error in the context is neither returned nor
// cleared.
Status viewer_steps(RoadContext& context, std::uint32_t step) {
    Owners& owners = context.owners;
    const RoadSteps& steps = context.steps;
    switch (step) {
        case 0: return run(steps.race_tidy);
        case 1: return run(steps.reopen_screen);
        case 2: return run(steps.loading_picture);
        case 3: return stop_all_sounds(owners);
        case 4: {
            audio::AudioShared& shared = *owners.audio;
            // The whole list is built before the first request is sent, so the menu sound mode and
            // the front end's master volume are those from before the tune stops. The volume is
            // sent after the reopening, and the closing wait comes last.
            return requests_then_release(
                owners, {request_of(stop_tune_and_wait), audio::reopen_sound(shared.device.menu_sound_mode.load()),
                         audio::sound_set(audio::ListKind::TenEntryList, 0, 0, 0),
                         audio::master_volume(shared.front_end_master_volume.load()), request_of(sync_and_wait)});
        }
        case 5: return run(steps.release_glyph_tables);
        case 6: return run(steps.fill_engine_tables);
        case 7: return run(steps.load_scene_objects);
        default: return Error::bad_input("a viewer step past the seven");
    }
}

}  // namespace zelk::sound
