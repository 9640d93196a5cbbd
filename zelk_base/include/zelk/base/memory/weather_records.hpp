// The weather's records of the marks: the ground-mask swap's state, the rain and the snow, each a
// part of the marks' block behind a borrow flag of its own. The weather's parameters (the rain's
// gusts, widths and scales, the snow's sizes, lamp and fade) are read only; their values are the
// race's own, as nothing of a level writes them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zelk::marks {

// The ground-mask swap: the done flag (its lowest bit) and the mask number last copied.
struct MaskSwapState {
    std::uint32_t done = 0, last = 0;
};

inline constexpr std::size_t rain_drop_count = 256;
inline constexpr std::size_t rain_view_parts = 5;
using Vec3f = std::array<float, 3>;
using Vec3i = std::array<std::int32_t, 3>;
using Matrix3f = std::array<float, 9>;  // row-major

struct RainState {
    std::array<std::array<std::int32_t, rain_drop_count>, 3> offsets{};  // x, y, z: 18-bit values
    std::array<float, 2> trail_offset{}, head_offset{}, trail_point{};
    float trail_half_width = 0;
    std::array<float, 2> head_point{};
    float head_half_width = 0;
    std::uint32_t active = 0;
    std::int32_t last_gust = 0;
    std::uint32_t gust_interval = 0;
    Vec3f wind_target{}, wind{};
    std::int32_t scatter = 0, second_scatter = 0;
    Vec3i camera_position{};
    Matrix3f camera_matrix{};
    Vec3f streak{};
    std::array<Vec3f, rain_view_parts> drift{};
    std::array<Vec3i, rain_view_parts> last_centre{};
    std::int32_t fall = 0, count = 0;
    float work_depth = 0, inverse_far = 0;
    Vec3f box_scale{1.0f, 1.0f, 1.0f};
    Vec3i forward{}, centre{};
    Matrix3f box_matrix{};
    Vec3f near_end{}, far_end{};
    std::uint32_t compare_word = 0;  // the status bits of the streak length's comparison
    // The parameters.
    float gust_range_x = 16.0f, gust_range_z = 16.0f;
    float wind_rate_x = 0.02f, wind_rate_z = 0.02f;
    float trail_width = 192.0f, head_width = 384.0f;
    float streak_rhw = 1.0f;
    Vec3f drift_scale{1.0f, 1.0f, 1.0f};
    float streak_threshold = 512.0f, streak_limit = 8192.0f;
    Vec3f streak_axis_scale{1.0f, 1.0f, 1.0f};
    float fall_rate = -48.0f, box_height = 0.0f, streak_width = 1.0f;
};

inline constexpr std::size_t snow_flake_count = 2048;
inline constexpr std::size_t snow_curve_length = 4095;
inline constexpr std::size_t snow_fade_colours = 17;

struct SnowBox {
    std::int32_t last_clock = 0;
    Vec3i camera_position{};
    Matrix3f camera_matrix{};
    std::int32_t phase = 0;
    std::uint32_t drawn = 0;
    std::int32_t count_copy = 0, count = 0;
    float work_depth = 0;  // the flake's projection scale
    float inverse_far = 0;
    Vec3i forward{}, centre{};
    Matrix3f box_matrix{};
    Vec3f flake_point{};
};

struct SnowLamp {
    std::array<float, 4> texture_box{0.0f, 0.0f, 0.25f, 1.0f};  // u start, v top, u end, v bottom
    std::array<std::int32_t, 2> divisors{4, 4096};             // the set-up's: picture count, curve span
    std::array<float, 2> flake_v{0.0f, 1.0f};                  // v at the top and at the bottom
    Vec3f lamp_position{}, lamp_axis{}, lamp_difference{}, lamp_direction{};
    std::int32_t fade_index = 0;
    std::array<std::uint32_t, snow_fade_colours> fade{};
    float lamp_dot = 0;
    Vec3f lamp_offset{0.0f, 0.0f, 0.0f};
    Vec3f car_lamp_direction{0.0f, 0.0f, 1.0f};
    float flake_rhw = 1.0f;
    float phase_rate = -32.0f;
    float box_height = 0.0f;
    float flake_size = 512.0f;
    float flake_u_width = 0.25f;
};

struct SnowFlakes {
    std::array<std::int32_t, snow_flake_count> a{}, b{}, c{}, d{}, e{};
    std::array<float, snow_flake_count> f{};
};

// What the snow reads of the marks besides its parts: the lamp's gain and the fade step (the unit
// constant is the screen's inset, which also parts the split screen's halves).
struct WeatherConstants {
    float lamp_gain = 0.0625f;
    float fade_step = 0.0625f;
};

}  // namespace zelk::marks
