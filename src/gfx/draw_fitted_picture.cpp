/*
 * Draws a scaled picture inside a box and fills the rest of the box with a background colour. The
 * scaled region is drawn first, then fitted_margins splits the uncovered part of the box into
 * regions, which are filled one clipped row at a time. Nothing is drawn unless scaled is 1.
 */
#include "gfx/draw_fitted_picture.hpp"

#include <algorithm>
#include <vector>

namespace zelk::gfx {
namespace {

// STAND-IN until the 2D layer's horizontal line lands: one row of a colour from x over width
// pixels at row y, clipped to the clip rectangle, written into the lock's pixels.
void draw_hline(const SurfaceLock& lock, const ClipRect& clip, std::int32_t x, std::int32_t y,
                std::int32_t width, std::uint32_t colour) {
    if (y < clip.top || y > clip.bottom) return;
    const std::int64_t left = std::max<std::int64_t>(x, clip.left);
    // The right end is inclusive, hence the - 1, and is summed in 64 bits so that a large x plus
    // width cannot overflow.
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + width - 1, clip.right);
    if (left > right || left < 0 || y < 0) return;
    const std::uint32_t bpp = lock.bits / 8;
    if (bpp == 0 || bpp > 4) return;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(right - left + 1) * bpp);
    // Repeats the colour's low bytes, lowest first, for each pixel.
    for (std::size_t at = 0; at < row.size(); ++at)
        row[at] = static_cast<std::uint8_t>(colour >> (8 * (at % bpp)));
    (void)write_surface_row(surface_view_of(lock), static_cast<std::uint32_t>(y),
                            static_cast<std::uint32_t>(left * bpp), row, "a line");
}

}  // namespace

// The side margins span only the rows between top and bottom, so no two margins overlap. A box of
// 100 by 80 at 0, 0 with a picture 80 wide and 80 high at 10, 0 leaves two margins of 10 by 80, at
// x = 0 and x = 90; the empty top and bottom ones are erased. If picture and box do not meet, the
// whole box is one margin.
std::vector<Region> fitted_margins(const FittedPicture& p) {
    const std::int32_t left = std::max(p.fit_x, p.box_x);
    const std::int32_t right = std::min(p.box_x + p.box_width, p.fit_x + p.fit_width);
    const std::int32_t top = std::max(p.fit_y, p.box_y);
    const std::int32_t bottom = std::min(p.box_y + p.box_height, p.fit_y + p.fit_height);
    std::vector<Region> margins;
    if (left >= right || top >= bottom) {
        margins.push_back({p.box_x, p.box_y, p.box_width, p.box_height});
    } else {
        margins = {{p.box_x, p.box_y, p.box_width, top - p.box_y},
                   {p.box_x, bottom, p.box_width, p.box_y + p.box_height - bottom},
                   {p.box_x, top, left - p.box_x, bottom - top},
                   {right, top, p.box_x + p.box_width - right, bottom - top}};
    }
    std::erase_if(margins, [](const Region& r) { return r.width <= 0 || r.height <= 0; });
    return margins;
}

void draw_fitted_picture(const FittedPicture& picture, const SurfaceLock& lock, const ClipRect& clip) {
    if (picture.scaled != 1) return;
    scaled_region(lock, clip, {picture.box_x, picture.box_y, picture.box_width, picture.box_height},
                  {picture.fit_x, picture.fit_y, picture.fit_width, picture.fit_height});
    const std::uint32_t colour = lock.bits == 16 ? fitted_background_565 : fitted_background;
    for (const Region& margin : fitted_margins(picture)) {
        for (std::int32_t row = 0; row < margin.height; ++row) {
            draw_hline(lock, clip, margin.x, margin.y + row, margin.width, colour);
        }
    }
}

}  // namespace zelk::gfx
