/*
 * Carries out sound requests by the kind in their first word: some wait for the audio queue to
 * drain, one loads the race's sounds, and plain audio commands are passed on.
 */
#include "sound/requests.hpp"

#include "owners/owners.hpp"
#include "sound/race_load.hpp"

namespace zelk::sound {

SoundRequest request_of(std::uint32_t kind) {
    SoundRequest request;
    request.set_u32(0, kind);
    return request;
}

void drain_wait(audio::AudioShared& shared, const std::atomic<std::uint32_t>& stop,
                const std::function<void()>& pump) {
    // The mark goes in behind the commands already sent, so the wait covers those too.
    audio::send_audio_command(shared, audio::sync_mark());
    while (!audio::wait_audio_drained(shared, 10'000'000)) {
        // An empty function is skipped, which is how sound_request waits without a pump. The stop
        // flag is read after each unfinished wait.
        if (pump) pump();
        if (stop.load() != 0) return;
    }
}

Status sound_request(Owners& owners, const SoundRequest& request) {
    AudioOwner& audio = *owners.audio;
    const std::atomic<std::uint32_t>& quit = owners.system->window.quit;
    switch (request.u32(0)) {
        case stop_tune_and_wait:
            audio::send_audio_command(audio, audio::tune(0, 0, 0, 0));
            drain_wait(audio, quit, nullptr);
            return ok();
        case sync_and_wait:
            drain_wait(audio, quit, nullptr);
            return ok();
        case load_race_sounds_request:
            return load_race_sound_sets(*owners.sounds->race_sounds, audio,
                                        shown_car_kinds(*owners.session));
        default:
            // Kinds up to Tune are forwarded unchanged; a higher kind without a case is ignored
            // and still returns ok.
            if (request.u32(0) <= static_cast<std::uint32_t>(audio::CommandKind::Tune)) {
                audio::send_audio_command(audio, request);
            }
            return ok();
    }
}

}  // namespace zelk::sound
