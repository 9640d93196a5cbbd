// A dialog drawn at its natural size enlarged into a centred box: the natural-size box is scaled
// into the fit rectangle, and what of the box the enlarged copy does not cover is painted in the
// dark background colour.
#pragma once

#include <cstdint>

#include "gfx/owner.hpp"
#include "gfx/scaling/scaled_region.hpp"

namespace zelk::gfx {

struct FittedPicture {
    float scale = 1.0f;  // the caller's dialog scale; not read here
    std::int32_t box_x = 0, box_y = 0, box_width = 0, box_height = 0;
    std::int32_t fit_x = 0, fit_y = 0, fit_width = 0, fit_height = 0;
    std::uint8_t scaled = 0;  // 1: enlarge; any other value: do nothing
};

inline constexpr std::uint32_t fitted_background = 0x05081A;  // red 5, green 8, blue 26
inline constexpr std::uint32_t fitted_background_565 = 67;    // the same colour in 5:6:5

// The parts of the box outside the fit rectangle, in the order top, bottom, left, right; only
// those with a width and height above 0. The whole box when the two do not meet.
std::vector<Region> fitted_margins(const FittedPicture& picture);

// Draws on the owner's locked surface within its clip rectangle.
void draw_fitted_picture(const FittedPicture& picture, GfxOwner& owner);

}  // namespace zelk::gfx
