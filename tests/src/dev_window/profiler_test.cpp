#include "dev_window/profiler_page.hpp"

#include <gtest/gtest.h>

#include "page_frame.hpp"

namespace zelk::dev_window {
namespace {

constexpr std::int64_t ms = 1'000'000;

// A snapshot at t milliseconds with the input part's runs and milliseconds.
ProfileSnapshot at(std::int64_t t_ms, std::uint64_t input_runs = 0, std::uint64_t input_ms = 0) {
    ProfileSnapshot s;
    s.seconds = t_ms / 1000;
    s.nanoseconds = (t_ms % 1000) * ms;
    s.parts[static_cast<std::size_t>(TimedPart::Input)] = {input_runs, input_ms * ms};
    return s;
}

std::size_t pushed(const ProfilerState& state) {
    return state.ring(Series::Frame).values.size();
}

TEST(ProfilerSampling, AFirstOrStaleSnapshotChangesNothing) {
    ProfilerState state;
    sample_profiler(state, at(1000, 1, 5), 0);
    EXPECT_EQ(pushed(state), 0u);
    EXPECT_EQ(state.part(TimedPart::Input), 0.0f);
    // 500 ms later: the page was away; only the snapshot is kept.
    sample_profiler(state, at(1500, 2, 10), 0);
    EXPECT_EQ(pushed(state), 0u);
    EXPECT_EQ(state.part(TimedPart::Input), 0.0f);
    ASSERT_TRUE(state.previous);
    EXPECT_EQ(state.previous->nanoseconds, 500 * ms);
    // 499 ms after that the figures move, and every ring takes one value.
    sample_profiler(state, at(1999, 3, 15), 0);
    for (const Ring& ring : state.rings) EXPECT_EQ(ring.values.size(), 1u);
    EXPECT_FLOAT_EQ(state.ring(Series::Frame).values.back(), 499.0f);
}

TEST(ProfilerSampling, ABackwardClockGivesAZeroFrame) {
    ProfilerState state;
    sample_profiler(state, at(2000), 0);
    sample_profiler(state, at(1000), 0);
    ASSERT_EQ(pushed(state), 1u);
    EXPECT_EQ(state.ring(Series::Frame).values.back(), 0.0f);
    EXPECT_EQ(state.ring(Series::Rest).values.back(), 0.0f);
}

TEST(ProfilerSampling, SmoothingMovesATenthOfTheWay) {
    ProfilerState state;
    sample_profiler(state, at(0), 0);
    sample_profiler(state, at(16, 1, 10), 0);
    EXPECT_NEAR(state.part(TimedPart::Input), 1.0f, 1e-5);
    sample_profiler(state, at(32, 2, 20), 0);
    EXPECT_NEAR(state.part(TimedPart::Input), 1.9f, 1e-5);
}

// A 16 ms frame with one input run of 2 ms and no physics run: the input row moves a tenth of
// the way, the physics row keeps its value and the rest is what the timed parts leave.
TEST(ProfilerSampling, TheRestIsTheFrameLessItsTimedParts) {
    ProfilerState state;
    state.part_ms[static_cast<std::size_t>(TimedPart::Physics)] = 3.0f;
    ProfileSnapshot before = at(100);
    before.showing_us = 1000;
    before.parts[static_cast<std::size_t>(TimedPart::Scene)] = {4, 20 * ms};
    sample_profiler(state, before, 0);
    ProfileSnapshot now = at(116, 1, 2);
    now.showing_us = 2500;                                                    // 1.5 ms shown
    now.parts[static_cast<std::size_t>(TimedPart::Scene)] = {5, 25 * ms};     // 5 ms of scene
    now.parts[static_cast<std::size_t>(TimedPart::SoundCommands)] = {1, ms};  // 1 ms of sound
    sample_profiler(state, now, 0);
    EXPECT_NEAR(state.part(TimedPart::Input), 0.2f, 1e-5);
    EXPECT_EQ(state.part(TimedPart::Physics), 3.0f);
    EXPECT_NEAR(state.ring(Series::Rest).values.back(), 16 - 2 - 5 - 1 - 1.5f, 1e-4);
    EXPECT_NEAR(state.ring(Series::Input).values.back(), 2.0f, 1e-5);
    EXPECT_EQ(state.ring(Series::Physics).values.back(), 0.0f);

    // A frame whose timed parts outrun it leaves a rest of 0, never less.
    ProfileSnapshot later = now;
    later.seconds = 0, later.nanoseconds = 120 * ms;
    later.parts[static_cast<std::size_t>(TimedPart::Scene)] = {6, 40 * ms};
    sample_profiler(state, later, 0);
    EXPECT_EQ(state.ring(Series::Rest).values.back(), 0.0f);
}

TEST(ProfilerSampling, PixelsAreScreensAndAZeroScreenDividesByOne) {
    ProfilerState state;
    ProfileSnapshot before = at(0), now = at(10);
    now.pixels = 800 * 600 * 2;
    now.fans = 50;
    now.fixed_steps = 2;
    sample_profiler(state, before, 800 * 600);
    sample_profiler(state, now, 800 * 600);
    EXPECT_NEAR(state.ring(Series::Pixels).values.back(), 2.0f, 1e-6);
    EXPECT_NEAR(state.pixels, 0.2f, 1e-6);
    EXPECT_NEAR(state.fans, 5.0f, 1e-6);
    EXPECT_NEAR(state.ticks, 0.2f, 1e-6);
    ProfilerState zero;
    sample_profiler(zero, before, 0);
    sample_profiler(zero, now, 0);
    EXPECT_NEAR(zero.ring(Series::Pixels).values.back(), 800.0f * 600 * 2, 1.0f);
}

TEST(ProfilerRings, ARingHoldsTheLast240) {
    Ring ring;
    for (int i = 0; i < 300; ++i) ring.push(static_cast<float>(i));
    ASSERT_EQ(ring.values.size(), ring_size);
    EXPECT_EQ(ring.values.front(), 60.0f);
    EXPECT_EQ(ring.values.back(), 299.0f);
}

TEST(ProfilerText, TimesInMicrosecondsUnderOneMillisecond) {
    const std::pair<float, std::string_view> cases[] = {
        {0.5f, "500.0 µs"}, {1.0f, "1.00 ms"}, {0.0f, "0.0 µs"}, {12.345f, "12.35 ms"}, {0.0123f, "12.3 µs"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(time_text(value), text) << value;
}

TEST(ProfilerGraph, TheScaleAndTheLinesEndAtTheRightEdge) {
    Ring ring;
    EXPECT_EQ(scale_top(ring), 20.0f);
    ring.push(10.0f);
    EXPECT_EQ(scale_top(ring), 20.0f);
    ring.push(30.0f);
    EXPECT_FLOAT_EQ(scale_top(ring), 36.0f);
    // Ten values: the newest at the right edge, the oldest nine slots before it.
    EXPECT_FLOAT_EQ(graph_x(5, 239, 9, 10), 5 + 239);
    EXPECT_FLOAT_EQ(graph_x(5, 239, 0, 10), 5 + 230);
    // A full ring spans the whole width.
    EXPECT_FLOAT_EQ(graph_x(5, 239, 0, 240), 5);
}

TEST(ProfilerPage, TheTablesShowTheirRows) {
    PageFrame page;
    ASSERT_TRUE(page.made());
    ProfilerState state;
    ProfilerReadings readings;
    readings.frame_rate = 59.94f;
    readings.cars = 6;
    readings.mode_bits = 0x11221;
    readings.course_memory_bytes = 5 * 1024 + 1023;
    const std::string text = page.frame([&] { draw_profiler_page(state, readings, 1, 0); });
    for (std::string_view line :
         {"Frame rate (the game's, over 16 frames): 59.9", "[ ] Each part in the graph", "  of which the course's faces",
          "  of which noting the triangles", "The rest (not timed, and the wait)", "Cars in the race", "Mode's bits",
          "00011221", "Course memory", "5 KiB", "0.0 µs", "0.00 screens"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    // Each part in the graph, drawn by hand, with its legend.
    state.each_part_in_graph = true;
    const std::string graph = page.frame([&] { draw_profiler_page(state, readings, 1, 10 * ms); });
    for (std::string_view name : {"Total", "Input", "Sound commands", "The rest", "[x] Each part in the graph"})
        EXPECT_NE(graph.find(name), std::string::npos) << name << "\n" << graph;
    EXPECT_EQ(state.ring(Series::Frame).values.size(), 1u);
}

}  // namespace
}  // namespace zelk::dev_window
