// The Profiler page's figures: a snapshot of the game's timing counters at each shown frame,
// and the differences since the previous one turned into smoothed per-run and per-frame values
// and rings of the last 240 frames.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace zelk::dev_window {

// The timed parts with runs and nanoseconds, in the order of the snapshot.
enum class TimedPart : std::uint8_t {
    Input,
    Physics,
    Scene,
    SoundCommands,
    AudioTurn,
    CourseFaces,
    SortedEntries,
    Mirror,
    Effects,
};
inline constexpr std::size_t timed_part_count = 9;

struct RunsAndTime {
    std::uint64_t runs = 0, nanoseconds = 0;
};

struct ProfileSnapshot {
    std::int64_t seconds = 0, nanoseconds = 0;  // the monotonic clock
    std::array<RunsAndTime, timed_part_count> parts{};
    std::uint32_t fixed_steps = 0, voices_playing = 0, voices_stopping = 0;
    // The frame statistics.
    std::uint64_t raster_us = 0, noting_us = 0, showing_us = 0, fans = 0, pixels = 0;
};

// The counters as they stand now, at the monotonic time given.
ProfileSnapshot take_profile_snapshot(std::int64_t seconds, std::int64_t nanoseconds);

// The series kept in rings, in the order of the hand-drawn graph (then the frame, pixels, fans).
enum class Series : std::uint8_t {
    Input,
    Physics,
    Scene,
    SoundCommands,
    Rasteriser,
    Noting,
    Showing,
    Rest,
    Frame,
    Pixels,
    Fans,
};
inline constexpr std::size_t series_count = 11;
inline constexpr std::size_t ring_size = 240;

// At most ring_size values, oldest first.
struct Ring {
    std::deque<float> values;
    void push(float value);
};

struct ProfilerState {
    std::mutex lock;
    std::optional<ProfileSnapshot> previous;
    std::array<Ring, series_count> rings;
    // Smoothed: one run of each timed part in milliseconds; rasteriser, noting and showing in
    // milliseconds a frame; fans and pixels (screens) a frame; fixed steps a frame; the rest.
    std::array<float, timed_part_count> part_ms{};
    float rasteriser_ms = 0, noting_ms = 0, showing_ms = 0, fans = 0, pixels = 0, ticks = 0, rest_ms = 0;
    bool each_part_in_graph = false;

    Ring& ring(Series series) { return rings[static_cast<std::size_t>(series)]; }
    const Ring& ring(Series series) const { return rings[static_cast<std::size_t>(series)]; }
    float part(TimedPart p) const { return part_ms[static_cast<std::size_t>(p)]; }
};
ProfilerState& profiler_state();

// s <- s + (x - s) * 0.1
void smooth(float& value, float x);

// One shown frame's sampling with the state's lock held: updates the figures from the previous
// snapshot when it is under 500 ms old (or the clock went back), then keeps the new one.
void sample_profiler(ProfilerState& state, const ProfileSnapshot& now, std::uint64_t screen_pixels);

}  // namespace zelk::dev_window
