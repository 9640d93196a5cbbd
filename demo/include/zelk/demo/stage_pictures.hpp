// The demo stage's textures, drawn when the folder is written: the road (gravel between grass
// verges), the sky round the view (a blue gradient with clouds over a line of hills and fields)
// and the ground beneath it. Seeded noise, the same bytes on every run. The colours they are
// drawn in are given here, so that a check of a race's frame tells sky, road and ground apart.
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
// The hills on the horizon and the fields below them, and the ground texture's grass.
inline constexpr std::array<std::uint32_t, 2> hill_colours{0x3E5A46, 0x50704E};
inline constexpr std::array<std::uint32_t, 4> grass_colours{0x4E7A32, 0x5A8838, 0x669440, 0x46702C};
// The road's gravel, its wheel tracks and its loose edges.
inline constexpr std::array<std::uint32_t, 6> gravel_colours{0x8C7A62, 0x9A886E, 0xA8977C, 0x7E6C56, 0xB4A488, 0x6E5E4A};

// The road: its rows run across it (row 0 the inner edge, the last the outer), its columns along,
// and it repeats from one of the road's quads to the next.
Bytes road_picture();
// The sky: the top half (v = 1, the walls' tops, is the picture's last row) holds the fields and
// hills, then the sky from the horizon, the middle row, up.
Bytes sky_picture();
// The ground under everything: grass.
Bytes ground_picture();

}  // namespace zelk::demo
