// What the rain and the snow share: the weather box that follows the camera (its centre a reach
// ahead of the camera, its matrix the camera's), a box point turned into view space, the
// projection of a view point onto the screen, the drawn view's settings and the drawing of the
// quad block as one clipped fan. All arithmetic is the emulated x87's.
#pragma once

#include <array>
#include <cstdint>

#include "effects/weather/effects_frame.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

// The box: p = the camera matrix's third column times the reach (as integers), s the camera
// place less p with the box height added to the third coordinate, the matrix copied.
struct WeatherBox {
    marks::Vec3i forward{}, centre{};
    marks::Matrix3f matrix{};
};
WeatherBox place_weather_box(const marks::Vec3i& camera, const marks::Matrix3f& m, std::int32_t reach, float height);

// The camera of the settings copied into a rain or snow record and its box placed there.
template <typename Record>
void place_box_of(Record& record, const marks::Vec3i& camera, const marks::Matrix3f& m, std::int32_t reach, float height) {
    record.camera_position = camera;
    record.camera_matrix = m;
    const WeatherBox box = place_weather_box(camera, m, reach, height);
    record.forward = box.forward;
    record.centre = box.centre;
    record.box_matrix = box.matrix;
}

// The see-through effects' states: modulated texture, source-alpha blending, fog off.
void set_see_through_states(draw_calls::DrawRecorder& recorder);

// w_i = q0 m(0, i) + (q1 m(1, i) + q2 m(2, i)) + o_i.
std::array<double, 3> box_point(const std::array<double, 3>& q, const marks::Matrix3f& m, const marks::Vec3i& o);

// (scale, X, Y): scale = focal / z, X = a scale + centre x, Y = centre y - b scale.
std::array<double, 3> project_to_screen(const EffectsView& view, double a, double b, double z);

// What the weather reads of the drawn view's settings.
struct WeatherSettings {
    std::uint32_t view_part = 0, drift_switch = 0, running = 0, lamp = 0;
    marks::Vec3i camera{};
    marks::Matrix3f matrix{};
    std::int32_t flakes = 0, drops = 0;
};
// "no marks settings" without them.
Result<WeatherSettings> weather_settings(marks::MarksBlock& block);

// The quad block clipped to the view and, unless nothing is left, drawn as one fan; the fan's
// vertex count goes back to 4. Gives whether it was drawn.
Result<bool> draw_weather_quad(marks::MarksBlock& block, const EffectsView& view);

}  // namespace zelk::effects
