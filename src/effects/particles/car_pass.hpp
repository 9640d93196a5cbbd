// The first particle pass of a race view's effects frame: the marks' world points brought into
// view space, the sprite cells' corner table read anew from the course info, the frame phase
// advanced, and for every car of the marks settings, last car first, its motion figures and frame
// vectors worked out and its wheel, exhaust and twin emitters run; then the view's heading and
// motion, the particle quads' states and quad block, and the timing figures.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "effects/particles/ring_draw.hpp"
#include "effects/run_shapes.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/shared_table.hpp"

namespace zelk::draw_calls {
struct DrawRecorder;
}

namespace zelk::effects {

inline constexpr std::string_view null_matrix_or_vector = "a car's null matrix or vector";
inline constexpr std::string_view car_model_past = "a car model past the cars' 34";

// The angle between two vectors by the marks' angle search, as f32.
using AngleService =
    std::function<float(const std::array<float, 3>&, const std::array<float, 3>&, marks::AngleSearchRecord&)>;

// What the pass reads and writes of the view being drawn: its recorder (the shared states and the
// four-vertex quad block, the recorder's fan buffer), the view matrix (row 3 the camera's place),
// the course info, the frame word, the plain slot's depth scale (the view's faces take their depth
// as z over it) and fan vertex count, the angle search, the developer window's timer and the
// effects texture the particle quads' states put in force.
struct CarPassFrame {
    draw_calls::DrawRecorder& recorder;
    x87::Matrix4 view_matrix{};
    const SharedTable& course_info;
    std::uint32_t frame_word = 0;
    float plain_scale = 0.0f;
    std::uint32_t& fan_vertices;
    AngleService angle;
    ShapeTimer timer;
    EffectsTexture texture{};
};

Status cars_particles(Session& session, CarPassFrame& frame);

namespace cars_particles_steps {
// With the running switch 1 the cars n - 1 down to 0, n the car count held to 0..9; else none.
// "no marks settings" without the settings.
Result<std::vector<std::uint32_t>> car_order(Session& session);
}  // namespace cars_particles_steps

// (round(s), round((a - a / (s p1 + p2)) p3)) with s the length of v.
std::pair<std::int32_t, std::int32_t> speed_figures(const std::array<float, 3>& v, float p1, float p2, float p3, float a);
// a c - b d.
float cross_term(float a, float b, float c, float d);
// v scaled to the length len; a zero vector gives infinities or NaN.
std::array<float, 3> scale_to_length(const std::array<float, 3>& v, float len);
// Entry i of the looks table; past `wave` (68) the program ends.
std::uint32_t looks_entry(const std::array<std::uint32_t, marks::looks_words>& table, std::size_t i);

}  // namespace zelk::effects
