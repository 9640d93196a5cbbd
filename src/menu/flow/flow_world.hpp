// What the event flows reach outside their own state: the menu loops, the event's race, the
// input side's pending-key byte, the audio side's speech-playing mark and its sound requests, the
// picture screen and the tune after a race. The program fills it with the real services; tests
// put their own in its place (tests/support's flow harness). The window pump, the sleeps, the
// game clock and the wash are the screen loops' (screen_world.hpp).
#pragma once

#include <cstdint>
#include <functional>

#include "menu/flow/flow_context.hpp"
#include "race/launch/launch_steps.hpp"

namespace zelk::menu::flow {

struct FlowWorld {
    // Menu loop n run to its end (`menu::run_loop`).
    std::function<Status(std::uint8_t loop, LoopContext&)> run_loop;
    // The event's race: `launch_single_rally` with a mode and the next-player flag.
    std::function<Status(LoopContext&, std::uint8_t mode, std::uint8_t next_player)> run_race;
    // The pending-key byte taken with one exchange (0 no key, 1 the key that asks to leave).
    std::function<std::uint8_t(Owners&)> take_pending_key;
    // The speech-playing mark, read under the audio owner's lock (1 while a speech plays).
    std::function<std::uint8_t(Owners&)> speech_playing;
    // The picture screen with the first or the second flow picture: Ok(mark), the mark set when
    // the picture was not shown.
    std::function<Result<std::uint8_t>(LoopContext&, bool second)> picture_screen;
    // The sound requests of steps 75 to 77.
    std::function<void(Owners&, std::uint32_t sample, std::int32_t volume)> play_speech_and_wait;
    std::function<void(Owners&)> sync_audio;
    std::function<void(Owners&)> stop_speech;
    // The frame shown after the held picture was washed to the window.
    std::function<void(Owners&)> show_frame;
    // A scene step of the winner's finish by its number over the finish's launch; empty: the
    // sound road's steps.
    std::function<Status(race::LaunchContext&, std::uint32_t step)> finish_scene_step;
    // The arcade level's end tune, won or lost.
    std::function<void(Owners&, bool won)> level_end_tune;
    // The menu's backdrop picture drawn to the screen (the arcade's car display).
    std::function<Status(Owners&)> show_backdrop;
    // One frame of the service area screen and one fade frame of the rounds between stages.
    std::function<Status(Owners&)> service_frame;
    std::function<Status(Owners&)> fade_frame;
    // Seen before each step runs (tests keep the trace).
    std::function<void(const FlowStep&)> step_begun;
};

// The world the flows use.
FlowWorld& flow_world();
// The program's own services.
FlowWorld default_flow_world();

}  // namespace zelk::menu::flow
