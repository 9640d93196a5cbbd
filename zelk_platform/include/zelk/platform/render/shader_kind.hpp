// What kind of batch a scene program draws: how each of at most two texture passes mixes its
// texel with the vertex colour, whether it tests alpha and fogs, and how the second pass goes
// over the first. The GL thread keeps one program per kind and set of shader cuts.
#pragma once

#include <compare>
#include <cstdint>

namespace zelk::render {

// How a pass mixes its texel with the vertex colour.
enum class Mixing : std::uint8_t { modulate = 0, texel = 1, product = 4 };

// One texture pass. alpha_test is the comparison in Direct3D's numbering (1 never ... 7 greater or
// equal), 0 for none.
struct PassKind {
    std::uint8_t textured = 0;
    std::uint8_t texel_alpha = 0;
    std::uint8_t fog = 0;
    Mixing mixing = Mixing::modulate;
    std::uint8_t alpha_test = 0;
    friend auto operator<=>(const PassKind&, const PassKind&) = default;
};

inline constexpr std::uint8_t no_first_blend = 0xFF;

// A batch kind: the first pass, whether the second pass adds instead of blending, the second pass
// (when has_second) and the first-blend byte (none for every kind the desktop GL draws).
struct ShaderKind {
    PassKind first;
    std::uint8_t second_adds = 0;
    std::uint8_t has_second = 0;
    PassKind second;
    std::uint8_t first_blend = no_first_blend;
    friend auto operator<=>(const ShaderKind&, const ShaderKind&) = default;
};

}  // namespace zelk::render
