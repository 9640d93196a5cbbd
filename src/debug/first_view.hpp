// What the race frame leaves for the developer window while the window is shown: the first view's
// camera (its view matrix, focal length and screen centre, in game-screen pixels) and the sun's
// point on that view, each a process-wide record under its own lock, for the overlays; and the
// count of the first view's depth-sorted entries, for the watch row "objs".
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

namespace zelk::debug {

struct ProbeCameraView {
    bool present = false;
    std::array<float, 16> m{};  // rows of four
    float focal = 0.0f;
    float cx = 0.0f, cy = 0.0f;
};
struct ProbeCamera {
    std::mutex lock;
    ProbeCameraView view;
};
ProbeCamera& probe_camera();

// The sun's place on the first view, none while it is off the screen.
struct SunPoint {
    std::mutex lock;
    std::optional<std::array<std::int32_t, 2>> place;
};
SunPoint& sun_point();

// The depth-sorted entries the first view drew in the last race frame noted.
std::atomic<std::uint32_t>& first_view_sorted_entries();

// The race frame's note of its first view, kept only while the developer window is shown.
void note_first_view(const std::array<float, 16>& matrix, float focal, std::array<float, 2> centre,
                     std::optional<std::array<std::int32_t, 2>> sun, std::uint32_t sorted_entries);

}  // namespace zelk::debug
