/*
 * Fills the function slots through which the flows reach loops, races, input, sound and pictures,
 * and holds the one set they share. Some slots point straight at a service, while the lambdas
 * adapt a result, take a lock or look up a front-end service when called.
 */
#include "menu/flow/flow_world.hpp"

#include <mutex>

#include "input/store.hpp"
#include "menu/steps/menu_pictures.hpp"
#include "menu/front_end.hpp"
#include "menu/prepare/front_end_backdrop.hpp"
#include "menu/screen/screen_loop.hpp"
#include "menu/steps/run_loop_step.hpp"
#include "owners/loop_handles.hpp"
#include "shell/frame/frame.hpp"
#include "sound/launch_sounds.hpp"

namespace zelk::menu::flow {

FlowWorld default_flow_world() {
    FlowWorld world;
    world.run_loop = [](std::uint8_t loop, LoopContext& context) -> Status {
        auto ran = menu::run_loop(loop, context);
        // The loop's own value is dropped here; callers learn only whether it ran or which error
        // stopped it.
        if (!ran.ok()) return std::move(ran).error();
        return ok();
    };
    world.run_race = [](LoopContext& context, std::uint8_t mode, std::uint8_t next_player) -> Status {
        // The service is looked up at each call, so one set after this world was built is still
        // found. Without one the race is refused, whereas a missing service or fade frame counts
        // as Ok.
        const auto race = front_end_services().event_race;
        if (!race) return Error::bad_input("no race launch for the event flows");
        return race(context.owners, mode, next_player);
    };
    world.take_pending_key = [](Owners& owners) { return input::take_pending_key(owners.input.get()); };
    world.speech_playing = [](Owners& owners) -> std::uint8_t {
        audio::StreamValue& speech = owners.audio->device.speech_stream;
        // The guard lives until the byte has been copied into the return value.
        std::lock_guard guard(speech.lock);
        return speech.value.playing;
    };
    world.picture_screen = menu::picture_screen;
    world.play_speech_and_wait = menu::play_speech_and_wait;
    world.sync_audio = menu::sync_audio;
    world.stop_speech = menu::stop_speech;
    world.show_frame = [](Owners& owners) {
        shell::LoopHandles handles = owners::loop_handles(owners);
        (void)shell::show_frame(handles);
    };
    world.level_end_tune = sound::play_level_end_tune;
    world.show_backdrop = menu::show_front_end_backdrop;
    world.service_frame = [](Owners& owners) -> Status {
        const auto frame = front_end_services().service_frame;
        return frame ? frame(owners) : ok();
    };
    world.fade_frame = [](Owners& owners) -> Status {
        const auto frame = front_end_services().fade_frame;
        return frame ? frame(owners) : ok();
    };
    return world;
}

FlowWorld& flow_world() {
    // Built at the first call. The reference lets a caller replace a slot, and the change then
    // holds for everyone.
    static FlowWorld world = default_flow_world();
    return world;
}

}  // namespace zelk::menu::flow
