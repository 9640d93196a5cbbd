// The parameter records of the emitters a car's ground contacts run (the rolling dust, the rated
// rolling particles, the two grit records, the spray and the snow cloud, the wheel dust cloud),
// and the figures the emitters read that no step ever writes. The start values are the session's
// initial values; only the records' random words change after it is built.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace zelk::marks {

// Nine velocity factors, three an axis (x, y, z in turn), each axis's three in the order of the
// terms they scale.
using AxisFactors = std::array<float, 9>;
constexpr AxisFactors each_axis(float a, float b, float c) {
    return {a, b, c, a, b, c, a, b, c};
}

inline constexpr float f32_65_536 = std::bit_cast<float>(0x4283126Fu);  // 65.536
inline constexpr float f32_0_2 = std::bit_cast<float>(0x3E4CCCCDu);     // 0.2

// The rolling dust's record.
struct DustParams {
    std::int32_t spread_seed = 0;
    AxisFactors speed_factors = each_axis(f32_65_536, 49.152f, 12.152f);  // side, ground, rolling
    float jitter_amount = 96.0f;
    float lift = 64.0f;
    std::int32_t spin_seed = 0;
    float size_factor = f32_0_2;
};

// The rated rolling particles' record: k0..k3 of the rate, then the side and spin words.
struct RatedParams {
    std::array<float, 4> rate_factors{std::bit_cast<float>(0x4282AC08u), std::bit_cast<float>(0x37A7C5ACu), 1.0f,
                                      196608.0f};
    std::int32_t side_seed = 0;
    float drop = 65536.0f;
    AxisFactors speed_factors = each_axis(49.152f, 49.152f, -49.152f);
    std::int32_t spin_seed = 0;
    float size_factor = f32_0_2;
};

// One record of the wheel grit bursts: the strengths' factors and each burst's chance, count and
// look words.
struct GritParams {
    float slip_factor = -0.25f;
    float ground_factor = -0.25f;
    float side_factor = -0.25f;
    std::array<std::array<std::int32_t, 3>, 2> burst_seeds{};
};
namespace grit_seed_word {
inline constexpr std::size_t chance = 0, count = 1, look = 2;
}
inline constexpr GritParams grit_params_a_start{-0.25f, std::bit_cast<float>(0xBD4CCCCDu), -0.25f, {}};  // -0.05
inline constexpr GritParams grit_params_b_start{};

// The slip spray's record (and the snow cloud's, with the same start values).
struct SprayParams {
    std::int32_t side_seed = 0;
    float push_x = 10.0f, push_y = 10.0f;
    float lift = 15.0f;
    float push_z = 10.0f;
    float jitter_amount = 110.0f;
    float throw_z = -12.0f, throw_y = -12.0f, throw_x = -12.0f;
    float spin_gain = -64.0f;
};

// The wheel dust cloud's record.
struct CloudParams {
    std::array<float, 4> rate_factors{65.336f, 0.0002f, 1.0f, 196608.0f};
    float size_gain = 0.3f;
    float size_base = 8192.0f;
    std::int32_t side_seed = 0;
    float drop = 65536.0f;
    AxisFactors speed_factors = each_axis(f32_65_536, -49.152f, 26.152f);  // side, ground, rolling
    std::int32_t spin_seed = 0;
};
// The cloud's lives in milliseconds by the dust word's bits 6 and 7 (0 never emits).
inline constexpr std::array<std::int32_t, 4> cloud_lives{0, 250, 500, 1000};

// The figures the contact emitters read and no step writes.
namespace contact_figures {
inline constexpr float contact_gain = 0.03125f;
inline constexpr float grit_gain = 32.0f;
inline constexpr float grit_speed = std::bit_cast<float>(0xC283126Fu);  // -65.536
inline constexpr double grit_jitter = 1.0 / 2147483648.0;                // 2^-31
inline constexpr float grit_drift = -0.125f;
inline constexpr float dust_floor = f32_0_2;
inline constexpr float dust_side_gain = std::bit_cast<float>(0x3E99999Au);  // 0.3
inline constexpr float dust_life_gain = 2000.0f;
inline constexpr float dust_life_bias = 100.0f;
}  // namespace contact_figures

}  // namespace zelk::marks
