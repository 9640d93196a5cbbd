// What the shadow pass and the windscreen read of the drawn view besides the effects frame's view:
// the camera's near value and windscreen switch, the light record's shade colour, the effects
// colour word, the textures the passes make current (the plane's held texture, the drops' and the
// effects' texture), the placement's orientation the drops turn into, the cheats store's bits and
// the game switch the windscreen game runs by, the race value a new flake is stamped with, and the
// scene's rotation of an 80-bit point by the camera's matrix, which the quads' corners turn by.
#pragma once

#include <cstdint>
#include <span>

#include "draw_calls/states/records.hpp"
#include "effects/weather/effects_frame.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/memory/weather_records.hpp"

namespace zelk {
struct Session;
}

namespace zelk::effects {

// The cheat bit that lets the windscreen game run (bit 7 of the cheat bits' second byte).
inline constexpr std::uint32_t pong_cheat_bit = 1u << 15;

using RotatePoint = void (*)(x87::X87Extended out[3], std::span<const float, 15> matrix, const x87::X87Extended in[3]);

struct ShadowView {
    EffectsView& view;
    float near_value = 1.0f;
    std::uint32_t windscreen_switch = 0;
    std::uint32_t shade = 0;  // 0x00RRGGBB
    std::uint32_t effects_colour = 0xFFFFFFFF;
    std::int32_t plane_texture = draw_calls::no_texture;
    std::int32_t drops_texture = draw_calls::no_texture;
    std::int32_t effects_texture = draw_calls::no_texture;
    marks::Matrix3f placement{1, 0, 0, 0, 1, 0, 0, 0, 1};  // row-major
    std::uint32_t cheat_bits = 0;
    std::int32_t game_switch = 0;
    float race_value = 0;
    RotatePoint rotate_point = nullptr;
};

}  // namespace zelk::effects
