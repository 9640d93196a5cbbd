/*
 * Gives the weather effects their common geometry and drawing steps. A caller places the box from
 * the camera in the settings, turns box points into view space with box_point, projects them with
 * project_to_screen, and lets draw_weather_quad clip and record the quad block. The fan's vertex
 * count is shared through the view.
 */
#include "effects/weather/weather_box.hpp"

#include "draw_calls/fans/polygon_to_fan.hpp"
#include "draw_calls/states/states.hpp"
#include "effects/init_marks.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/vector.hpp"

namespace zelk::effects {

using x87::Value;

WeatherBox place_weather_box(const marks::Vec3i& camera, const marks::Matrix3f& m, std::int32_t reach, float height) {
    WeatherBox box;
    for (std::size_t i = 0; i < 3; ++i) box.forward[i] = (Value(m[3 * i + 2]) * Value(reach)).i32();
    box.centre[0] = x87::int_difference(box.forward[0], camera[0]);
    box.centre[1] = x87::int_difference(box.forward[1], camera[1]);
    // The third coordinate is summed whole and converted once, so a fraction in the height takes
    // part in the rounding.
    box.centre[2] = (Value(height) - Value(box.forward[2]) + Value(camera[2])).i32();
    box.matrix = m;
    return box;
}

void set_see_through_states(draw_calls::DrawRecorder& recorder) {
    namespace states = draw_calls::states;
    namespace st = draw_calls::state;
    states::set_state(recorder, 4, st::texture_blend);
    states::set_state(recorder, 0, st::fog);
    states::set_state(recorder, 5, st::source_blend);
    states::set_state(recorder, 6, st::destination_blend);
    states::set_state(recorder, 1, st::blending);
}

// The point is a row vector times the matrix. The second and third products are added first, then
// the first, then the offset; regrouping them could change the last bits of the result.
std::array<double, 3> box_point(const std::array<double, 3>& q, const marks::Matrix3f& m, const marks::Vec3i& o) {
    std::array<double, 3> w{};
    for (std::size_t i = 0; i < 3; ++i)
        w[i] = (Value(q[0]) * Value(m[i]) + (Value(q[1]) * Value(m[3 + i]) + Value(q[2]) * Value(m[6 + i])) + Value(o[i]))
                   .f64();
    return w;
}

// Y is subtracted because screen rows grow downwards. With focal 320, centre (320, 240) and z 640
// the scale is 0.5, so a = b = 100 lands on (370, 190).
std::array<double, 3> project_to_screen(const EffectsView& view, double a, double b, double z) {
    const Value scale = Value(view.focal) / Value(z);
    return {scale.f64(), (Value(a) * scale + Value(view.centre_x)).f64(), (Value(view.centre_y) - Value(b) * scale).f64()};
}

Result<WeatherSettings> weather_settings(marks::MarksBlock& block) {
    namespace ms = marks_settings;
    InlineSection<Image<marks_settings::size>>* settings = ZELK_TRY(present_settings(block));
    // One read guard covers all the fields, so they belong to the same state of the settings.
    const auto record = settings->read();
    WeatherSettings s;
    s.view_part = record->u32(ms::view_part);
    s.drift_switch = record->u32(ms::drift_switch);
    s.running = record->u32(ms::running_switch);
    s.lamp = record->u32(ms::lamp_switch);
    for (std::size_t k = 0; k < 3; ++k) s.camera[k] = record->i32(ms::camera_position + 4 * k);
    for (std::size_t k = 0; k < 9; ++k) s.matrix[k] = record->f32(ms::camera_matrix + 4 * k);
    s.flakes = record->i32(ms::snowflake_count);
    s.drops = record->i32(ms::rain_drop_count);
    return s;
}

Result<bool> draw_weather_quad(marks::MarksBlock& block, const EffectsView& view) {
    // A true result from clip_quad means that nothing of the quad is left to draw.
    if (ZELK_TRY(clip_quad(block, view.recorder, view.rect, view.fan_vertices))) return false;
    draw_calls::fans::draw_fan_unclipped(view.recorder, true, view.fan_vertices);
    view.fan_vertices = 4;
    return true;
}

}  // namespace zelk::effects
