// One frame of the developer window over the game: the UI fed the window's size, scale and
// time, the frame's counters noted, the probe points and the sun's point drawn over the game,
// the window titled "Debug" placed and its content drawn, and the draw data handed to the
// window's renderer. The records here live for the whole run; the UI context and its textures
// are the game thread's own (debug/imgui_sdl).
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "debug/first_view.hpp"
#include "dev_window/hand_over.hpp"

namespace zelk::dev_window {

// The overlays' switches ("Probe points", "Mark the sun's point on the screen").
std::atomic<std::uint8_t>& show_probe_points();
std::atomic<std::uint8_t>& mark_sun_point();

using debug::ProbeCameraView;

// The window's kept place and size, and the display size they were kept at.
struct KeptRect {
    bool present = false;
    std::array<float, 2> display{}, position{}, size{};
};
struct KeptWindowRect {
    std::mutex lock;
    KeptRect rect;
};
KeptWindowRect& kept_window_rect();

// The three counters' readings and their increases since the last frame.
struct FrameCountDeltas {
    std::mutex lock;
    bool present = false;
    std::uint64_t fans = 0;
    std::uint32_t searches = 0, found = 0;
};
FrameCountDeltas& frame_count_deltas();
// Takes the counters once a frame; the increases (wrapping) go to the rows' frame counters.
void note_frame_counts(std::uint64_t fans, std::uint32_t searches, std::uint32_t found);

// max(h / 720, 0.7).
float font_scale(std::int32_t height);
// Seconds from the last frame, never under 0.0001 (also when the clock went back).
float frame_seconds(std::chrono::steady_clock::time_point last, std::chrono::steady_clock::time_point now);

struct WindowPlacement {
    std::array<float, 2> position{}, size{};
    bool always = false;  // else only when the UI knows no place for the window yet
};
// The kept rectangle scaled to a changed display size; else (40, 40), 760 x 560 on first use.
WindowPlacement window_placement(const KeptRect& kept, std::array<float, 2> display);

// One probe point as the physics step left it.
struct ProbePoint {
    std::uint8_t kind = 0;
    std::int32_t x = 0, y = 0, z = 0;
    std::int32_t ground = 0;        // the ground's height found (kind 1)
    std::int32_t above_ground = 0;  // the point's height above it (kind 1)
};
inline constexpr std::size_t most_probe_points = 64;
inline constexpr double nearest_depth = 4096.0;
inline constexpr std::uint32_t mark_yellow = 0xFF00FFFFu;
inline constexpr std::uint32_t mark_red = 0xFF3333FFu;
inline constexpr std::uint32_t mark_green = 0xFF33FF33u;
inline constexpr std::uint32_t mark_white = 0xFFFFFFFFu;

// A probe point's mark on the screen: its place, colour, number and the line down to its ground.
struct ProbeMark {
    std::size_t index = 0;
    std::array<float, 2> place{};
    std::uint32_t colour = 0;
    std::optional<std::array<float, 2>> ground;
};
// The marks of the first min(count, 64) points that lie at depth 4096 or more, in display pixels.
std::vector<ProbeMark> probe_marks(const ProbeCameraView& camera, std::span<const ProbePoint> points,
                                   std::array<float, 2> scale);
// Display size / game screen size, a 0 side taken as 1.
std::array<float, 2> overlay_scale(std::array<float, 2> display, std::array<std::uint32_t, 2> game_screen);

// What one frame reads of the game: the probe points, the sun's point (none when it is not on
// the screen) and the game screen's size.
struct FrameGame {
    std::function<std::vector<ProbePoint>()> probe_points;
    std::function<std::optional<std::array<std::int32_t, 2>>()> sun_point;
    std::array<std::uint32_t, 2> game_screen{};
};

// The window's content, drawn between its Begin and End with the locked kept rectangle and the
// display size.
using DevContent = std::function<void(KeptRect& kept, std::array<float, 2> display)>;

// One frame on the calling thread's UI context (made first when there is none), for a window of
// the size (SDL's window size) whose renderer gives the output size: nothing when either has a
// side under 1. A hand-over failure is logged and the next frame tries again.
void run_frame(std::optional<std::array<std::int32_t, 2>> window_size,
               std::optional<std::array<std::int32_t, 2>> output_size, UiRenderer& renderer, const FrameGame& game,
               const DevContent& content);

}  // namespace zelk::dev_window
