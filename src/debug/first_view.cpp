/*
 * Stores what the race frame tells of its first view in process-wide records. The count, the
 * camera and the sun are written one after another, not as one unit, so a reader can meet a new
 * camera beside the old sun.
 */
#include "debug/first_view.hpp"

#include "debug/imgui_sdl.hpp"

namespace zelk::debug {

ProbeCamera& probe_camera() {
    static ProbeCamera camera;
    return camera;
}

SunPoint& sun_point() {
    static SunPoint sun;
    return sun;
}

std::atomic<std::uint32_t>& first_view_sorted_entries() {
    static std::atomic<std::uint32_t> count{0};
    return count;
}

void note_first_view(const std::array<float, 16>& matrix, float focal, std::array<float, 2> centre,
                     std::optional<std::array<std::int32_t, 2>> sun, std::uint32_t sorted_entries) {
    if (!developer_window_shown()) return;
    first_view_sorted_entries().store(sorted_entries, std::memory_order_relaxed);
    {
        ProbeCamera& camera = probe_camera();
        // Ends with the block, so the two locks are not held together here.
        std::lock_guard hold(camera.lock);
        camera.view = {true, matrix, focal, centre[0], centre[1]};
    }
    SunPoint& point = sun_point();
    std::lock_guard hold(point.lock);
    point.place = sun;
}

}  // namespace zelk::debug
