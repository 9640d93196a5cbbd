// The demo stage's textures, drawn when the folder is written: the road (gravel between grass
// verges) and the sky round the view (a blue gradient with clouds over a line of hills and
// fields). Seeded noise, the same bytes on every run. The colours they are drawn in are given
// here, so that a check of a race's frame tells sky, road and grass apart.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zelk::demo {

using Bytes = std::vector<std::uint8_t>;

// Every stage texture fills the card's 256 x 256 (smaller, it would leave the faces' texture
// coordinates past its corner).
inline constexpr std::uint16_t stage_texture_side = 256;

// The sky's bands (0xRRGGBB), from the top of the sky down to the horizon: each a flat blue, the
// gradient in steps; its clouds in two light greys over them.
inline constexpr std::array<std::uint32_t, 8> sky_bands{0x3C78D2, 0x4682D7, 0x508CDC, 0x5A96E1,
                                                        0x64A0E6, 0x70AAEA, 0x80B6EE, 0x92C2F2};
inline constexpr std::array<std::uint32_t, 2> cloud_colours{0xF2F4F8, 0xD2DAE6};
// The hills on the horizon, and the grass of the fields below them and of the road's verges.
inline constexpr std::array<std::uint32_t, 2> hill_colours{0x3E5A46, 0x50704E};
inline constexpr std::array<std::uint32_t, 4> grass_colours{0x4E7A32, 0x5A8838, 0x669440, 0x46702C};
// The road's gravel, its wheel tracks and its loose edges.
inline constexpr std::array<std::uint32_t, 6> gravel_colours{0x8C7A62, 0x9A886E, 0xA8977C, 0x7E6C56, 0xB4A488, 0x6E5E4A};

// The road: its rows run across it (row 0 the inner edge, the last the outer), its columns along,
// and it repeats from one of the road's quads to the next.
Bytes road_picture();
// The car's shadow (the plate of the shadow plane, texture slot 202): a black rounded patch, keyed
// out round it, so that where the course lays it the ground only darkens.
inline constexpr std::uint32_t shadow_plate = 900, shadow_colour = 0x000000;
Bytes shadow_picture();
// The car's shadow that the course lays under it when the car shadows are on (texture slot 195,
// plate 1960): the course's faces under the car multiplied by the plate, their texture
// coordinates once round the circle in the plate's middle, so that its rim is the shadow's
// outline. A round patch, darkest at its flat core (out to the core's share of the circle's
// radius), lightening to the rim's colour at the circle, and that colour past it; no colour key
// (a keyed texel would multiply the ground to black). The greys are the project's choice.
struct CourseShadowLook {
    std::uint32_t plate;
    std::uint32_t core, rim;  // 0xRRGGBB
    double core_share;
};
inline constexpr CourseShadowLook course_shadow{1960, 0x6C6C6C, 0xFFFFFF, 0.45};
Bytes course_shadow_picture();
// The sky round the view: the picture's last row is the top of the sky box's walls (v = 1), its
// middle row the horizon: the sky in the rows after it, the hills and fields in the rows before.
Bytes sky_picture();

}  // namespace zelk::demo
