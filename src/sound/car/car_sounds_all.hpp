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

#include "draw_calls/states/records.hpp"
#include "sound/car/sound_step.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
}

namespace zelk::sound {

// STAND-IN until the input devices land: what the effects update reads of the input owner and
// the calls it makes of it. Empty calls do nothing.
struct EffectsPort {
    std::int32_t due_clock = 0;  // the game clock of the last update
    bool stopped = false;        // every effect was stopped for a replay's play-back
    std::array<std::uint8_t, 4> present{};  // the player effect records' present bytes
    bool second_controller = false;         // the first player's car also drives controller 1
    std::function<void()> stop_all_effects;
    // The controller record's flag byte, or none when the controller has no record.
    std::function<std::optional<std::uint8_t>(std::uint32_t controller)> controller_flag;
    std::function<Status(std::uint32_t controller, std::uint32_t car, RaceSoundObject&, std::uint8_t flag)>
        update_car_effects;
};

struct CarSoundsContext {
    SoundStep step;
    Session* session = nullptr;  // the car snapshots and the blocks store, read when marking voices
    std::function<std::uint32_t()> game_clock;
    const std::atomic<std::uint32_t>* closing = nullptr;  // the window is being closed
    std::function<void()> leave_on_close;                  // does not return
    std::function<void()> measure_gap;                     // the longest gap between sound steps
    std::uint32_t replay_mode = 0;                         // 2 while a replay plays back
    std::array<std::uint32_t, 4> player_cars{};            // the plain slot's player car handles
    std::uint32_t plain_player_count = 1;
    EffectsPort* effects = nullptr;
    draw_calls::DrawRecorder* recorder = nullptr;  // the frame's noted drawing
    bool mipmapping = false;
};

Status car_sounds_all(CarSoundsContext& context);

// The near slots after a step whose best and second best unheard cars are given.
void choose_near_slots(race::RaceSounds& sounds, std::optional<std::uint32_t> best, std::optional<std::uint32_t> second);

// Plays the next sound of one car's cue queue when it is due.
Status play_cue_queue(RaceSoundObject& object, SoundStep& step);

}  // namespace zelk::sound
