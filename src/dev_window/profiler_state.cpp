/*
 * Turns counters that only hold running totals into figures for each frame. take_profile_snapshot
 * copies the totals, and sample_profiler subtracts the previous snapshot's, smooths the
 * differences and pushes them onto the rings. Nothing here takes the state's lock, so the caller
 * must hold it around sample_profiler. The first sample, and one that follows a long gap, adds no
 * figures and only becomes the base for the next.
 */
#include "dev_window/profiler_state.hpp"

#include <algorithm>

#include "audio/audio_thread.hpp"
#include "debug/profile_counters.hpp"
#include "draw_calls/handles/render_stats.hpp"
#include "hud/views/mirror.hpp"
#include "scene/workers/list_runs.hpp"

namespace zelk::dev_window {

namespace {

constexpr std::int64_t stale_ns = 500'000'000;

RunsAndTime load(const debug::TimedCounter& counter) {
    return {counter.runs.load(), counter.nanoseconds.load()};
}
RunsAndTime load(const std::atomic<std::uint64_t>& runs, const std::atomic<std::uint64_t>& nanoseconds) {
    return {runs.load(), nanoseconds.load()};
}

std::uint64_t since(std::uint64_t now, std::uint64_t before) {
    // A total that went down, as after a reset, counts as no progress: 5 after 8 gives 0, where
    // plain unsigned subtraction would wrap to a huge number.
    return now >= before ? now - before : 0;
}

}  // namespace

void Ring::push(float value) {
    // Dropping the oldest before adding keeps the count within ring_size, which graph_x relies on
    // to place the oldest value no further left than the graph's edge.
    if (values.size() >= ring_size) values.pop_front();
    values.push_back(value);
}

ProfilerState& profiler_state() {
    static ProfilerState state;
    return state;
}

void smooth(float& value, float x) {
    // From 10, a steady x of 20 gives 11, then 11.9; after ten samples about 65% of a step is
    // taken up. Figures start at 0 and so climb to their level over the first frames.
    value += (x - value) * 0.1f;
}

ProfileSnapshot take_profile_snapshot(std::int64_t seconds, std::int64_t nanoseconds) {
    ProfileSnapshot s;
    s.seconds = seconds;
    s.nanoseconds = nanoseconds;
    const debug::ProfileCounters& game = debug::profile_counters();
    const audio::AudioProfile& audio = audio::audio_profile();
    const scene::workers::ListProfile& lists = scene::workers::list_profile();
    const race::MirrorProfile& mirror = race::mirror_profile();
    auto part = [&](TimedPart p) -> RunsAndTime& { return s.parts[static_cast<std::size_t>(p)]; };
    part(TimedPart::Input) = load(game.input);
    part(TimedPart::Physics) = load(game.physics);
    part(TimedPart::Scene) = load(game.scene);
    part(TimedPart::SoundCommands) = load(game.sound_commands);
    part(TimedPart::AudioTurn) = load(audio.turns, audio.nanoseconds);
    part(TimedPart::CourseFaces) = load(lists.sort_lists, lists.sort_nanoseconds);
    part(TimedPart::SortedEntries) = load(lists.depth_lists, lists.depth_nanoseconds);
    part(TimedPart::Mirror) = load(mirror.mirrors, mirror.nanoseconds);
    part(TimedPart::Effects) = load(game.effects);
    s.fixed_steps = game.fixed_steps.load();
    s.voices_playing = audio.playing.load();
    s.voices_stopping = audio.stopping.load();
    const render::RenderStats& stats = render::render_stats();
    s.raster_us = stats.raster_us.load();
    // The running total is cut to microseconds, not each frame's difference, so the lost fractions
    // do not add up over time.
    s.noting_us = stats.noting_total_ns.load() / 1000;
    s.showing_us = stats.showing_total_us.load();
    s.fans = stats.fans.load();
    s.pixels = stats.pixels.load();
    return s;
}

void sample_profiler(ProfilerState& state, const ProfileSnapshot& now, std::uint64_t screen_pixels) {
    if (state.previous) {
        const ProfileSnapshot& before = *state.previous;
        // The nanosecond difference may be negative: from 1 s 900,000,000 to 2 s 100,000,000 is
        // 1,000,000,000 - 800,000,000 = 200,000,000.
        const std::int64_t elapsed =
            (now.seconds - before.seconds) * 1'000'000'000 + (now.nanoseconds - before.nanoseconds);
        if (elapsed < stale_ns) {
            // A clock that went back gives a negative elapsed time, which passes the age test
            // above and is counted as a frame of 0 ms.
            const float frame_ms = elapsed >= 0 ? static_cast<float>(elapsed) / 1e6f : 0.0f;
            state.ring(Series::Frame).push(frame_ms);
            std::array<float, 4> frame_parts{};  // input, physics, scene, sound commands a frame
            for (std::size_t p = 0; p < timed_part_count; ++p) {
                const std::uint64_t runs = since(now.parts[p].runs, before.parts[p].runs);
                const std::uint64_t ns = since(now.parts[p].nanoseconds, before.parts[p].nanoseconds);
                // A part that did not run keeps its last smoothed value, and the division by runs
                // is avoided.
                if (runs != 0) {
                    smooth(state.part_ms[p],
                           static_cast<float>(static_cast<double>(ns) / static_cast<double>(runs) / 1e6));
                }
                // The first four TimedPart and Series values match, so p indexes both arrays;
                // reordering either enum would mix up the graphs. The ring gets the frame's whole
                // time, not one run's: three runs of 2 ms smooth part_ms towards 2 but push 6.
                if (p < frame_parts.size()) {
                    frame_parts[p] = static_cast<float>(static_cast<double>(ns) / 1e6);
                    state.rings[p].push(frame_parts[p]);
                }
            }
            auto per_frame = [&](float& value, Series series, float x) {
                smooth(value, x);
                state.ring(series).push(x);
            };
            auto ms_of_us = [](std::uint64_t us) { return static_cast<float>(static_cast<double>(us) / 1000.0); };
            per_frame(state.rasteriser_ms, Series::Rasteriser, ms_of_us(since(now.raster_us, before.raster_us)));
            per_frame(state.noting_ms, Series::Noting, ms_of_us(since(now.noting_us, before.noting_us)));
            const float showing = ms_of_us(since(now.showing_us, before.showing_us));
            per_frame(state.showing_ms, Series::Showing, showing);
            per_frame(state.fans, Series::Fans, static_cast<float>(since(now.fans, before.fans)));
            // With no screen size known the divisor is 1, so the figure becomes the bare pixel
            // count instead of a division by zero.
            const double screen = screen_pixels == 0 ? 1.0 : static_cast<double>(screen_pixels);
            per_frame(state.pixels, Series::Pixels,
                      static_cast<float>(static_cast<double>(since(now.pixels, before.pixels)) / screen));
            smooth(state.ticks, static_cast<float>(now.fixed_steps >= before.fixed_steps
                                                       ? now.fixed_steps - before.fixed_steps
                                                       : 0));
            // With a frame of 16 ms, 3 of showing and parts of 1, 2, 5 and 1, the rest is 4.
            // Timings that overlap can take it below zero, so it is cut at 0 before it is stored.
            float rest = frame_ms - showing;
            for (float part : frame_parts) rest -= part;
            per_frame(state.rest_ms, Series::Rest, std::max(rest, 0.0f));
        }
    }
    // Stored even when the sample was too old to use; otherwise the gap would keep growing and
    // sampling would never resume.
    state.previous = now;
}

}  // namespace zelk::dev_window
