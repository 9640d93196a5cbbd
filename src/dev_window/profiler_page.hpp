// The Profiler page: the game's frame rate, a graph of the last 240 frames (the frame time alone
// or every timed part as its own line) and the tables of smoothed timings.
#pragma once

#include <cstdint>
#include <string>

#include "dev_window/profiler_state.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::dev_window {

// What the page reads of the game besides the counters.
struct ProfilerReadings {
    float frame_rate = 0;  // over 16 frames
    std::uint32_t cars = 0;
    std::uint32_t screen_width = 0, screen_height = 0;
    std::uint32_t mode_bits = 0, voices_made = 0, channels_in_use = 0;
    std::uint64_t course_memory_bytes = 0;
};
ProfilerReadings read_profiler_readings(Owners& owners);

// A time in milliseconds: under 1 as microseconds with one decimal, else with two decimals.
std::string time_text(float ms);
// The graph's scale top: max(1.2 x the frame ring's largest, 20).
float scale_top(const Ring& frames);
// Where value i of a ring of n values goes across a graph of width w (the newest at the right).
float graph_x(float left, float width, std::size_t i, std::size_t n);

// Samples the counters at the monotonic time given and draws the page, the state's lock held.
void draw_profiler_page(ProfilerState& state, const ProfilerReadings& readings, std::int64_t seconds,
                        std::int64_t nanoseconds);

}  // namespace zelk::dev_window
