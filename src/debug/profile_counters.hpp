// The profiler's process-wide counters of the game thread's timed parts: each part's runs and
// nanoseconds, and the fixed steps run. They only grow, and only while the developer window is
// shown (the profiler switch follows it). The scene workers', the mirror's and the audio
// thread's timings stay with their owners (list_profile, mirror_profile, audio_profile).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

namespace zelk::debug {

struct TimedCounter {
    std::atomic<std::uint64_t> runs{0}, nanoseconds{0};
};

struct ProfileCounters {
    TimedCounter input, physics, scene, sound_commands, effects;
    std::atomic<std::uint32_t> fixed_steps{0};
    // The microseconds the windscreen drops' batches spend noting their fans.
    std::atomic<std::uint64_t> fan_microseconds{0};
};
ProfileCounters& profile_counters();

// The switch the audio thread, the scene workers' list runs and the mirror time themselves by;
// it follows the window's shown flag.
std::atomic<std::uint8_t>& profiler_switch();

// Adds the time from its making to its end, in units of ns_per_unit nanoseconds, to a total;
// nothing while the window is hidden (as it was when the span began).
class TimedTotal {
  public:
    explicit TimedTotal(std::atomic<std::uint64_t>& total, std::uint64_t ns_per_unit = 1);
    ~TimedTotal();
    TimedTotal(const TimedTotal&) = delete;
    TimedTotal& operator=(const TimedTotal&) = delete;
    bool timing() const { return began_.has_value(); }

  private:
    std::atomic<std::uint64_t>& total_;
    std::uint64_t ns_per_unit_;
    std::optional<std::chrono::steady_clock::time_point> began_;
};

// One run of a part: its nanoseconds and one run.
class TimedRun {
  public:
    explicit TimedRun(TimedCounter& counter) : counter_(counter), time_(counter.nanoseconds) {}
    ~TimedRun() {
        if (time_.timing()) counter_.runs.fetch_add(1);
    }
    TimedRun(const TimedRun&) = delete;
    TimedRun& operator=(const TimedRun&) = delete;

  private:
    TimedCounter& counter_;
    TimedTotal time_;
};

// One fixed step run, counted while the window is shown.
void count_fixed_step();

}  // namespace zelk::debug
