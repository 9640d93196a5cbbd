/*
 * Enlarges a box of the locked surface into its fit rectangle, then paints the uncovered strips of
 * the box line by line. The scaling must come first, because the strips lie in the box it reads
 * from.
 */
#include "gfx/scaling/draw_fitted_picture.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "gfx/draw2d/rect.hpp"

namespace zelk::gfx {

std::vector<Region> fitted_margins(const FittedPicture& p) {
    const std::int32_t left = std::max(p.fit_x, p.box_x);
    const std::int32_t right = std::min(p.box_x + p.box_width, p.fit_x + p.fit_width);
    const std::int32_t top = std::max(p.fit_y, p.box_y);
    const std::int32_t bottom = std::min(p.box_y + p.box_height, p.fit_y + p.fit_height);
    std::vector<Region> margins;
    if (left >= right || top >= bottom) {
        margins.push_back({p.box_x, p.box_y, p.box_width, p.box_height});
    } else {
        // Side strips span only top to bottom, so no corner is painted twice. For a box of 800 x
        // 600 at 0,0 and a fit of 800 x 450 at 0,75, the top strip is 75 high, the bottom one
        // starts at 525 with 75 rows, and both sides have width 0 and are dropped.
        margins = {{p.box_x, p.box_y, p.box_width, top - p.box_y},
                   {p.box_x, bottom, p.box_width, p.box_y + p.box_height - bottom},
                   {p.box_x, top, left - p.box_x, bottom - top},
                   {right, top, p.box_x + p.box_width - right, bottom - top}};
    }
    std::erase_if(margins, [](const Region& r) { return r.width <= 0 || r.height <= 0; });
    return margins;
}

void draw_fitted_picture(const FittedPicture& picture, GfxOwner& owner) {
    if (picture.scaled != 1) return;
    scaled_region(owner.surface.lock, owner.surface.clip,
                  {picture.box_x, picture.box_y, picture.box_width, picture.box_height},
                  {picture.fit_x, picture.fit_y, picture.fit_width, picture.fit_height});
    // The background is entry 0 of a palette of its own, in the surface's pixel form.
    const std::array<std::uint32_t, 1> background{owner.surface.lock.bits == 16 ? fitted_background_565
                                                                                : fitted_background};
    // The palette only points at the local array, which outlives the loop below.
    const PaletteRef palette{std::span<const std::uint32_t>(background), 0};
    for (const Region& margin : fitted_margins(picture)) {
        for (std::int32_t row = 0; row < margin.height; ++row) {
            draw_hline(margin.x, margin.y + row, margin.width, 0, palette, owner);
        }
    }
}

}  // namespace zelk::gfx
