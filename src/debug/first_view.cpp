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

void note_first_view(const std::array<float, 16>& matrix, float focal, std::array<float, 2> centre,
                     std::optional<std::array<std::int32_t, 2>> sun) {
    if (!developer_window_shown()) return;
    {
        ProbeCamera& camera = probe_camera();
        std::lock_guard hold(camera.lock);
        camera.view = {true, matrix, focal, centre[0], centre[1]};
    }
    SunPoint& point = sun_point();
    std::lock_guard hold(point.lock);
    point.place = sun;
}

}  // namespace zelk::debug
