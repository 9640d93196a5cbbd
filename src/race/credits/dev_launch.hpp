// The developer window's four launches: test the current course, the finish sequence, the credits
// race and the last replay. Each runs in one frame of launch steps: the front end's six words kept,
// the developer's choices put in their place, the tune stopped, the race's sounds set up and the
// memory released, the launch's own action, the steps back to the menu and the kept words put back.
// An error of any step ends the launch and skips the restore.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "race/launch/launch_steps.hpp"
#include "race/settings/field_descriptor.hpp"

namespace zelk::race::dev_launch {

inline constexpr const char* player_past_four = "a player past the four";

// The developer window's launch choices: all 0 at the start of the run, kept between races, never
// saved.
struct DevLaunchChoices {
    std::uint32_t course = 0;      // 0..99
    std::uint32_t car = 0;         // 0..33
    std::uint32_t direction = 0;   // 0 forwards, 1 backwards
    std::uint32_t gears = 0;       // 0 manual, 1 semi-automatic, 2 automatic
    std::uint32_t cars = 0;        // 0..7 for 1..8 cars
    std::uint32_t screens = 0;     // 0..1 for 1 or 2 screens
    std::uint32_t game_mode = 0;   // 0..4
    std::uint32_t mipmapping = 0;  // 0..1
    std::uint32_t rally = 0;       // 0..5; only the arcade reads rally and stage
    std::uint32_t stage = 0;       // 0..5
};

// The choices the Developers page edits and the launches read, one for the process (game thread).
DevLaunchChoices& dev_launch_choices();

// The pending request of the developer window's buttons, taken by the next menu frame.
enum class Request : std::uint32_t { None = 0, TestCourse = 1, FinishSequence = 2, CreditsRace = 3, LastReplay = 4 };

// What the launches reach beyond the launch context's operations.
struct Neighbours {
    DevLaunchChoices settings;
    // The tune stopped (or every voice), a sync mark sent and the audio queue waited for.
    std::function<Status()> stop_tune, stop_all_voices;
    std::function<Status()> reopen_screen;       // the current screen mode opened again
    std::function<Status()> stop_race_sounds;
    // The finish routine with the front end's finish words: level, car, code and the car's low bit;
    // empty: the launch operations' finish.
    std::function<Status(std::uint32_t level, std::uint32_t car, std::uint32_t code, std::uint32_t low_bit)> finish_run;
    std::function<bool()> replay_loaded;
    std::function<Status()> play_replay;          // the loaded replay played back in its mode 1
    std::function<Status(LaunchContext&)> credits_race;
    // Runs one launch step; empty: the event runner's steps over the context's operations.
    std::function<Status(LaunchContext&, LaunchStep)> step;
};

// The kept front-end words, in the restore's order.
struct Restore {
    std::array<std::uint32_t, 6> kept{};
    std::size_t next = 0;
};
// The next (accessor, kept value) of the restore list; none once all six are given.
std::optional<std::pair<settings_copy::Descriptor, std::uint32_t>> restore_next(Restore& restore);

// Sets the 64-bit word at Car byte 8 of all eight car blocks to 2.
void mark_cars_for_launch(Session& session);
// The current player's record into the front end's settings as slot 0's; a current player past 3
// fails.
Status apply_current_player(LaunchContext& context);

Status run_test_course(LaunchContext& context, Neighbours& neighbours);
Status run_finish_sequence(LaunchContext& context, Neighbours& neighbours);
Status run_credits_request(LaunchContext& context, Neighbours& neighbours);
Status play_last_replay(LaunchContext& context, Neighbours& neighbours);

Status launch_test_course(LaunchContext& context, Neighbours& neighbours);
Status launch_finish_sequence(LaunchContext& context, Neighbours& neighbours);
Status launch_credits_race(LaunchContext& context, Neighbours& neighbours);
Status launch_last_replay(LaunchContext& context, Neighbours& neighbours);

// The launch of a request (None does nothing).
Status launch(Request request, LaunchContext& context, Neighbours& neighbours);

}  // namespace zelk::race::dev_launch
