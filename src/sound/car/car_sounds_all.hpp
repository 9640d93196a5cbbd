// The car sounds of a race frame. At most every 20 ms the step marks which cars are heard, gives
// the two nearest unheard cars the two shared engine voices, lets every heard car sound, plays
// the players' co-driver calls, the stage sounds and the spot voices, and ends the batch with the
// sync mark; every 40 ms it updates the players' force-feedback effects. On every call it leaves
// the frame's shared draw states as the next drawing step expects them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "input/store.hpp"

#include "draw_calls/states/records.hpp"
#include "sound/car/sound_step.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::sound {

struct CarSoundsContext {
    SoundStep step;
    Session* session = nullptr;  // the car snapshots and the blocks store, read when marking voices
    std::function<std::uint32_t()> game_clock{};
    const std::atomic<std::uint32_t>* closing = nullptr;  // the window is being closed
    std::function<void()> leave_on_close{};                  // does not return
    std::function<void()> measure_gap{};                     // the longest gap between sound steps
    std::uint32_t replay_mode = 0;                         // 2 while a replay plays back
    std::array<std::uint32_t, 4> player_cars{};            // the plain slot's player car handles
    std::uint32_t plain_player_count = 1;
    // The players' devices, the effects clock and the car effects' constants; none: no effects.
    input::InputStore* input = nullptr;
    bool effects_stopped = false;  // every effect was stopped for a replay's play-back
    std::optional<float> scratch_angle{};  // the angle of the last impact the effects took
    draw_calls::DrawRecorder* recorder = nullptr;  // the frame's noted drawing
    bool mipmapping = false;
};

Status car_sounds_all(CarSoundsContext& context);

// The near slots after a step whose best and second best unheard cars are given.
void choose_near_slots(race::RaceSounds& sounds, std::optional<std::uint32_t> best, std::optional<std::uint32_t> second);

// Plays the next sound of one car's cue queue when it is due.
Status play_cue_queue(RaceSoundObject& object, SoundStep& step);

}  // namespace zelk::sound
