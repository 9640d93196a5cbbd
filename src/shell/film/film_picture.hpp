// Film pictures: a decoded picture's three planes turned into 0x00RRGGBB pixels (studio-range
// BT.601 in integers), and a converted picture stretched over the whole locked screen in the
// screen's own pixel format.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/owner.hpp"
#include "gfx/screen/window_record.hpp"

namespace zelk::gfx {

// One 8-bit plane: rows `pitch` bytes apart; a read at or past the end gives the plane's
// neutral value.
struct YuvPlane {
    std::span<const std::uint8_t> bytes;
    std::size_t pitch = 0;
};

// A picture as a film decoder hands it over: luma, blue difference, red difference, with the
// colour planes subsampled by the two divisors (2 and 2 for MPEG-1, 4 and 4 for Indeo 4).
struct YuvPicture {
    YuvPlane luma, blue, red;
    std::uint32_t width = 0, height = 0;
    std::uint32_t horizontal_divisor = 1, vertical_divisor = 1;
};

// One entry of the player's picture queue: a converted picture, or a place holder for one that
// came too late (no pixels, never drawn).
struct FilmPicture {
    bool dropped = false;
    std::vector<std::uint32_t> pixels;  // width x height, row after row, 0x00RRGGBB
    std::uint32_t width = 0, height = 0;
};

// The picture's pixels; a zero width or height gives none.
std::vector<std::uint32_t> convert_yuv_picture(const YuvPicture& picture);

// The screen a picture is stretched over: its size, its bytes a pixel and its channel masks
// (blue, green, red, alpha).
struct FilmScreen {
    std::uint32_t width = 0, height = 0, bytes_per_pixel = 0;
    std::array<std::uint32_t, 4> masks{};
};

// Whether the picture is drawn on that screen: not dropped, not empty, its pixels all there, and
// a screen of some size at 2 or 4 bytes a pixel.
bool film_picture_drawable(const FilmPicture& picture, const FilmScreen& screen);

// Row sy of a drawable picture stretched over the screen (nearest sample), width x bytes a pixel
// bytes in the screen's channel masks, each pixel's low byte first.
std::vector<std::uint8_t> film_screen_row(const FilmPicture& picture, const FilmScreen& screen, std::uint32_t sy);

// Stretches the picture over the owner's locked surface (nearest sample, no aspect kept) in the
// screen's channel masks row by row as above (a picture not drawable there draws nothing), then clears the
// owner's locked flag. A refused row write ends the program as a refusal of "gfx::play_film".
void draw_film_picture(const FilmPicture& picture, const shell::ScreenDescription& screen,
                       GfxOwner& owner);

}  // namespace zelk::gfx
