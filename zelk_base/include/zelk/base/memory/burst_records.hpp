// The records of the marks' last three particle passes: the bursts' parameters, colour tables and
// palettes, the lens flare's record in its five parts and the mark slots' values. The start
// values are the session's initial values; only the flare's line, offsets and current part, the
// slots' random words and last size change while a race runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "zelk/base/memory/ring_records.hpp"

namespace zelk::marks {

// The bursts' sparks of one kind: gravity into `rise` per ms, drag per frame, alpha per ms.
struct SparkParameters {
    float gravity = -0.1f, drag_x = 0.1f, drag_y = 0.1f, drag_z = 0.1f;
    std::int32_t alpha_rate = -8388608;
};
// A circle's angle factors a, b and its radius c.
struct CircleFactors {
    float a = std::numbers::pi_v<float>, b = 2.0f, c = 2621440.0f;
};
struct ParticleParams {
    float launch_pull_x = 0.0001f, launch_pull_z = 0.0001f;
    float trail_back_x = 0.001f, trail_keep_x = 0.1f;
    float trail_back_y = 0.001f, trail_keep_y = 0.1f;
    float trail_back_z = 0.001f, trail_keep_z = 0.1f;
    float trail_size_gain = 16.0f, trail_size_base = 2048.0f;
    float burst_speed_base = 1.0f, burst_speed_scale = 1024.0f;
    float trail_gravity = -0.1f;
    std::int32_t trail_alpha_rate = -8388608;
    CircleFactors launch_circle_x, launch_circle_z;
    float launch_rise_base = 1.0f, launch_rise_scale = 2000.0f, launch_rise_min = 500.0f;
    float launch_tail = 1000.0f;
    float trail_place = -0.5f;
    float trail_jitter = 256.0f;
    float trail_fade = 256.0f, burst_fade = 256.0f;
    float drift_gravity = -1.2f;
    std::int32_t drift_alpha_rate = -8388608;
    float burst_speed_limit = -1000.0f;
    SparkParameters spark8, spark9;
};

// The trail sparks' 298 colours and the bursts' eight palettes of 256 words (word j of palette p
// is j x m(p), stored blue, green, red and a zero byte).
inline constexpr std::size_t trail_colour_count = 298;
inline constexpr std::size_t palette_count = 8, palette_words = 256;
inline constexpr std::size_t burst_palette_bytes = palette_count * palette_words * 4;
inline constexpr std::uint32_t last_palette_word_at = burst_palette_bytes - 4;  // 8188
struct BurstTables {
    std::array<std::uint32_t, trail_colour_count> trail = [] {
        std::array<std::uint32_t, trail_colour_count> t{};
        for (std::uint32_t i = 0; i < trail_colour_count; ++i) t[i] = streak_ramp(i);
        return t;
    }();
    std::array<std::uint8_t, burst_palette_bytes> palettes = [] {
        constexpr std::array<std::uint32_t, palette_count> m{0x10000, 0x10100, 0x100, 0x101, 0x1, 0x10001, 0x10101, 0x10101};
        std::array<std::uint8_t, burst_palette_bytes> p{};
        for (std::size_t k = 0; k < palette_count; ++k)
            for (std::uint32_t j = 0; j < palette_words; ++j) {
                const std::uint32_t word = j * m[k];
                for (std::size_t b = 0; b < 4; ++b) p[4 * (k * palette_words + j) + b] = static_cast<std::uint8_t>(word >> (8 * b));
            }
        return p;
    }();
};

// The lens flare: the line's unit direction with the 17 parts' corner cells and sizes, the fixed
// factors, the part being drawn (its texture scale is the mark slots' too) and the light's
// offsets from the view's centre.
inline constexpr std::size_t flare_parts = 17;
struct FlareLine {
    std::array<float, 3> direction{};
    std::array<std::uint32_t, flare_parts> corners{64, 65, 66, 69, 67, 67, 67, 68, 69, 69, 70, 70, 70, 71, 69, 72, 73};
    std::array<std::int32_t, flare_parts> sizes{133, 186, 49, 80, 22, 71, 38, 24, 6, 8, 48, 87, 22, 36, 17, 126, 251};
};
struct FlareFactors {
    float fade_slope = 0.5f, fade_base = 255.0f;
    float anchor_x = 0.5f, anchor_y = 0.5f;
    float size_factor = 1.5f;
};
struct FlarePart {
    float width = 0, height = 0, anchor_x = 0, anchor_y = 0;
    float depth_factor = 65536.0f;
    float texture_scale = 1.0f / 65536.0f;
};
struct FlareOffsets {
    float distance = 0, dx = 0, minus_dy = 0;
};
// The flare parts' places along the line, in 1/256 of the way from the light (0) to the mirror
// point (512), before the marks set-up turns them into u / 256 - 1.
inline constexpr std::array<std::uint32_t, flare_parts> flare_positions{0,   9,   43,  98,  180, 191, 198, 231, 265,
                                                                        313, 337, 348, 350, 378, 385, 434, 512};

// The mark slots: 32 slots of 16 bytes (life, model, size and the has-matrix byte), then the
// mark point of the last slot worked on.
inline constexpr std::size_t mark_slot_count = 32, mark_slot_size = 16;
namespace mark_slot {
inline constexpr std::size_t life = 0, model = 4, size = 8, has_matrix = 12;
inline constexpr std::size_t point = mark_slot_count * mark_slot_size;  // three f32
inline constexpr std::size_t bytes = point + 12;
}  // namespace mark_slot
struct MarkSlotValues {
    float factor_a = 65.536f, factor_b = 700.0f, factor_c = 65.536f, factor_d = 65.536f;
    float last_size = 0;
    std::uint32_t draw_random = 0;
    float rhw_factor = 256.0f;
    std::uint32_t add_random = 0;
    float size_base = 16384.0f;
};

}  // namespace zelk::marks
