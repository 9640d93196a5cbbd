// A race on the demo folder's stage driven with a gamepad as a player drives it: the run entry's
// hook puts the SDL pads in the device slot, the input worker lists a virtual gamepad, the race
// start acquires it for the first player (its six effects made), its left stick steers and its
// right trigger accelerates the car, and the car's effects reach its rumble motors.
#include <SDL.h>

#include <atomic>

#include "fatal/platform_hook_bodies.hpp"
#include "input/controller_table.hpp"
#include "input_race.hpp"
#include "race_audio.hpp"
#include "sound/launch_sounds.hpp"
#include "zelk/platform/ffi/sdl_pads.hpp"
#include "zelk/platform/platform_hooks.hpp"
#include "zelk/platform/run_entry/sdl_calls.hpp"

namespace zelk::test {
namespace {

class PadRace : public InputRace {
  protected:
    void SetUp() override {
        InputRace::SetUp();
        ASSERT_TRUE(run_entry::start_controllers());
        fatal::platform_hook_bodies().controllers_started_hook();
        const std::optional<std::int32_t> id = sdl::attach_virtual_pad("zelk race pad", true, 0, 0, &listener);
        ASSERT_TRUE(id);
        pad = *id;
    }
    void TearDown() override {
        stop_input_worker();
        if (audio) {
            EXPECT_TRUE(race::stop_sounds(*owners.sounds->race_sounds, sound::audio_calls(owners)).ok());
            audio.reset();
        }
        input::install_backend(nullptr);
        sdl::detach_virtual_pad(pad);
        InputRace::TearDown();
    }
    // Sets an axis of the pad; the pump hands it to SDL's joystick state.
    void set_axis(SDL_GameControllerAxis axis, std::int16_t value) {
        ASSERT_TRUE(sdl::set_virtual_axis(pad, axis, value));
    }
    std::int32_t steering_words() { return input::state_words(owners.input->players[0]).steering; }
    std::int32_t accelerate_words() { return input::state_words(owners.input->players[0]).accelerate; }

    std::unique_ptr<RaceAudio> audio;
    std::int32_t pad = -1;
    std::atomic<std::uint32_t> strongest_low{0}, strongest_high{0};
    sdl::RumbleListener listener = [this](std::uint16_t low, std::uint16_t high) {
        if (low > strongest_low) strongest_low = low;
        if (high > strongest_high) strongest_high = high;
    };
};

TEST_F(PadRace, TheStickSteersTheCarAndTheRumbleMotorsFeelTheRoad) {
    ready_race();
    if (HasFatalFailure()) return;
    // The race's sounds run: the car sounds step runs the effects every 40 ms.
    audio = std::make_unique<RaceAudio>(owners);
    const Status sounds = audio->set_up(static_cast<std::uint32_t>(demo().car_model));
    ASSERT_TRUE(sounds.ok()) << sounds.error().text;
    system::freeze_clock(owners.system->clock, now);
    start_input_worker();
    ASSERT_TRUE(with_the_clock_moving([&] { return input::store::controller_table(*owners.input).size() == 1; }))
        << "the input thread listed the pad";
    // The first player races with controller 1, the pad, at full strength.
    race::LaunchContext launch{owners};
    launch.slots.players[0] = owners.players->players[0].value;
    launch.slots.controls[0][0] = 1;
    launch.slots.controls[0][7] = 100;
    race::create_controls(launch);
    ASSERT_TRUE(with_the_clock_moving([&] { return player_enabled(); })) << "the race command was carried out";
    {
        input::PlayerDevice& player = owners.input->players[0];
        std::lock_guard hold(player.lock);
        ASSERT_TRUE(player.pad.has_value());
        EXPECT_EQ(player.force_feedback_on, 1) << "the pad's rumble motors play its effects";
    }

    auto owned = drive::owned_race(owners, [] { throw InputRaceClosed{}; });
    drive::OwnedRace& race = *owned;
    drive::RaceHooks& hooks = race.hooks;
    hooks.key_step = [&, keys = hooks.key_step](drive::RaceContext& context) {
        system::freeze_clock(owners.system->clock, now += 20);
        return keys(context);
    };
    enum class Phase { Countdown, Driving, Steering, Heard, Leaving } phase{};
    bool pedal_seen = false;
    std::int32_t steering_seen = 0;
    float speed = 0;
    bool left_seen = false;
    std::uint32_t frames = 0;
    hooks.show_frame = [&](drive::RaceContext&) {
        const std::int32_t step = car()->i32(physics::car::start_clock);
        ++frames;
        switch (phase) {
        case Phase::Countdown: {
            set_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
            set_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
            // The input thread reads the pad on its own clock: the trigger is waited for until the
            // player's state words show it, and the south button, which shifts up once the start
            // is given, is held until the car has taken it, so that a busy machine misses neither.
            if (!pedal_seen) pedal_seen = wait_for([&] { return accelerate_words() > 0; });
            const bool shift = step >= 810 && car()->i32(physics::car::gear) < 1;
            EXPECT_TRUE(sdl::set_virtual_button(pad, SDL_CONTROLLER_BUTTON_A, shift));
            if (step >= 1000) phase = Phase::Driving;
            break;
        }
        case Phase::Driving:
            speed = car()->f32(physics::car::abs_speed);
            set_axis(SDL_CONTROLLER_AXIS_LEFTX, -32767);
            phase = Phase::Steering;
            break;
        case Phase::Steering:
            // Each turn waits for the input thread to read the stick before the car takes it.
            left_seen = left_seen || wait_for([&] { return steering_words() < -200; });
            steering_seen = car()->i32(drive::car::steering_input);
            if (step >= 1100) phase = Phase::Heard;
            break;
        case Phase::Heard:
            // The player leaves once the motors were heard (the question answered with Y).
            if (strongest_low.load() != 0 || strongest_high.load() != 0 || frames > 20000) {
                send_key(key_escape, true);
                phase = Phase::Leaving;
            }
            break;
        case Phase::Leaving:
            if (race::owner_shared::paused(*owners.session) != 0) {
                answer_yes();
            }
            break;
        }
        return true;
    };
    const Status ran = race_to_its_end(race.context);
    EXPECT_TRUE(left_seen) << "the stick's left reached the player's state words";
    EXPECT_LT(steering_seen, -200) << "the stick steers the car left";
    EXPECT_GT(speed, 1.0f) << "the right trigger sped the car up";
    EXPECT_TRUE(strongest_low.load() != 0 || strongest_high.load() != 0) << "the rumble motors felt the road";
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    owned.reset();
    stop_input_worker();
    EXPECT_TRUE(worker_result.ok()) << worker_result.error().text;
    const std::string log = game_log();
    EXPECT_NE(log.find("INP: using force feedback"), std::string::npos);
}

}  // namespace
}  // namespace zelk::test
