// The records of the particle ring's steps, sprites and ribbons: the steps' per-kind parameters
// (read only), the ribbons' colour tables, texture corners and switch, the work values of one
// ribbon, and the draw scratch the marks' sprite drawing shares. The start values are the
// session's initial values.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace zelk::marks {

// One kind's parameters of the drifting step; a kind without a gain or a rate has none.
struct DriftParameters {
    std::array<float, 3> drag{};
    bool has_gain = false;
    float gain = 0.0f;
    bool has_rate = false;
    float rate = 0.0f;
};
struct PackedParameters {
    float fall = -2.0f, grow = 92.0f;
    std::int32_t fade_step = -8388608;  // 0xFF800000: one alpha step every 2 ms
};
struct KindParameters {
    PackedParameters kind5, kind11;
    DriftParameters kind6{{0.001f, 0.001f, 0.001f}, false, 0.0f, true, 0.01f};
    DriftParameters kind21{{0.001f, 0.001f, 0.001f}, false, 0.0f, true, 0.01f};
    float add_scale = 1.0f;  // kind 1
    DriftParameters kind1{{0.003f, 0.003f, 0.003f}, false, 0.0f, true, 0.0015f};
    float swell_distance = 111072.0f, swell_speed = 0.0002f, swell_rate = 0.005f;
    DriftParameters kind13{{0.004f, 0.004f, 0.004f}, true, 0.01f, true, 0.01f};
    DriftParameters kind19{{0.003f, 0.003f, 0.003f}, true, 16.0f, false, 0.0f};
    DriftParameters kind22{{0.003f, 0.003f, 0.003f}, true, 16.0f, false, 0.0f};
    float fall16 = -0.5f, fall17 = -0.5f;
    float first_fall = -0.5f, fall18 = -0.5f;  // the ribbons (kind 18)
};

// The streak ramp the ribbons and the bursts' trail sparks colour from: red with green rising
// (0..127), yellow with blue rising (128..255), then white.
constexpr std::uint32_t streak_ramp(std::uint32_t i) {
    if (i < 128) return 0x00FF0000u + 0x200u * i;
    if (i < 256) return 0x00FFFF00u + 2u * (i - 128);
    return 0x00FFFFFFu;
}

// The ribbons' colour table: yellow warming to white, then white.
inline constexpr std::size_t streak_colour_count = 257, streak_red_count = 128;
constexpr std::array<std::uint32_t, streak_colour_count> initial_streak_colours() {
    std::array<std::uint32_t, streak_colour_count> c{};
    for (std::uint32_t i = 0; i < streak_colour_count; ++i) c[i] = streak_ramp(streak_red_count + i);
    return c;
}

// The near limit of the sprites and ribbons, compared as its bit pattern.
inline constexpr std::int32_t near_limit_bits = 0x47800000;  // 65536.0f
static_assert(std::bit_cast<std::int32_t>(65536.0f) == near_limit_bits);

// One ribbon's work values.
struct RibbonScratch {
    std::int32_t half_width = 0;
    std::array<float, 3> head{}, tail{};
    std::array<float, 2> head_screen{}, tail_screen{};
    float head_scale = 0.0f, tail_scale = 0.0f;
    std::array<float, 2> perpendicular{};
    std::array<float, 4> offsets{};
};
struct Ribbons {
    std::array<std::uint32_t, streak_red_count> streak_red = [] {
        std::array<std::uint32_t, streak_red_count> r{};
        for (std::uint32_t i = 0; i < streak_red_count; ++i) r[i] = streak_ramp(i);
        return r;
    }();
    std::array<float, 4> streak_corners{};  // first u, first v, second u, second v
    std::uint8_t rated_switch = 0;
    RibbonScratch scratch;
};

// The draw scratch of the marks' sprites: the sprite's view point, a mode-3 sprite's size and
// half-size, a turned sprite's size and half-extent vectors.
struct DrawScratch {
    std::array<float, 3> point{};
    std::array<float, 2> sprite_size{};
    std::array<std::uint32_t, 4> cell_extent{};
};

}  // namespace zelk::marks
