// A marks quad: a textured, alpha-blended patch laid in front of the camera's view of a car and
// turned by an angle that follows a value of the car's marks settings; the shadow and the plane
// decal are both drawn by `draw_marks_quad`. Every step rounds in the thread's mode.
#pragma once

#include <cstdint>
#include <string_view>

#include "effects/windscreen/shadow_view.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects {

inline constexpr std::string_view shadow_corner_past = "a shadow corner past g_marksCorners";
inline constexpr std::string_view plane_corner_past = "a plane corner past g_marksCorners";
inline constexpr std::string_view angle_fsincos_refuses = "an angle fsincos cannot take";

using MarksSettingsImage = Image<marks_settings::size>;
using TurnReader = float (*)(const MarksSettingsImage&);
float shadow_turn_value(const MarksSettingsImage& settings);
float plane_turn_value(const MarksSettingsImage& settings);

// Which quad is drawn: its record, its constants, its lift and its settings reader.
struct MarksSource {
    InlineSection<marks::MarksQuad>& record;
    const marks::MarksConstants& constants;
    float lift = 0;
    TurnReader turn = shadow_turn_value;
};

// Below the threshold (the bit patterns compared as signed integers) e * rate below + offset
// below, else (e - t) * rate above + offset above; "no marks settings" without settings.
Result<x87::X87Extended> marks_turn_angle(const marks::MarksQuad& quad, TurnReader turn, marks::MarksBlock& block);

// The checks the passes make before a quad: nothing for an undrawn quad, the corner index, the
// settings and an angle fsincos can take.
Status check_marks_quad(InlineSection<marks::MarksQuad>& record, TurnReader turn, marks::MarksBlock& block);

Status draw_marks_quad(const ShadowView& view, const MarksSource& source, bool set_depth, marks::MarksBlock& block);

// The vector steps, each rounded in the thread's mode.
marks::Point3f cross3(const marks::Point3f& a, const marks::Point3f& b);
// m times v, x = vx m0 + (vy m1 + vz m2), y = vx m3 + (vy m4 + vz m5), z = vy m7 + (vx m6 + vz m8).
std::array<double, 3> matrix_times_vector(const std::array<float, 9>& m, const std::array<double, 3>& v);
// 127 + ceil(b / 2) for each colour byte, alpha 255.
std::uint32_t marks_shade(std::uint32_t colour);
// A quad block vertex at the screen place of a view-space corner.
void place_on_screen(draw_calls::ScreenVertex& vertex, const EffectsView& view, const marks::Point3f& corner);
// Whether z lies at or behind the near value (their bit patterns as signed integers).
bool at_or_behind_near(float z, float near_value);

}  // namespace zelk::effects
