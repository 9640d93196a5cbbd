// The audio set-up page: the nine volume sliders, each row's marks and labels, and the sound
// switch's text.
#pragma once

#include <array>
#include <cstdint>

#include "screens/menu_items/draw_context.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens::sound_modes {

// The volumes 0..64 in the order of the volume kinds: general, menu music, race music, race
// effects, menu voices, co-driver voice, engine, menu effects, film.
using Volumes = std::array<std::uint32_t, 9>;

// The fill of a volume's slider: 0 for 0, else volume × 100 (a 32-bit product) / 64. A product
// that wraps to 0 is Fatal 0x80701010 with an empty message.
Result<std::int32_t> volume_percent(std::uint32_t volume);

// Text 1389 + switch in typeface 41 at (490, 463); glyph 25 behind every slider at x 546; slider
// k at (545, 218 + 28k), 118 wide, bar glyph 24 and marker 135; then each row's glyph 27 at
// (486, 217 + 28r) and texts 1351 and 1352 in typeface 1 at x 515 and 695, y 221 + 28r.
Status draw_volume_sliders(DrawContext& context, const Volumes& volumes, std::uint32_t sound_switch);

}  // namespace zelk::screens::sound_modes
