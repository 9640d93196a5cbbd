// Any bytes as a converted film picture stretched over a locked screen: the picture's width and
// height (at most 255 each) and whether it was dropped, the screen's width (at most 1,023) and
// height (at most 255), its bytes a pixel (0 to 4) and its four channel masks as 32-bit words, then
// the picture's pixels as 32-bit words for as long as the input lasts (a short picture is not
// drawn). A drawable picture gives every screen row its width times the bytes a pixel, each pixel
// holding no bit outside the colour masks.
#include <cstdint>
#include <cstdlib>

#include "../support/input_bytes.hpp"
#include "shell/film/film_picture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zelk::fuzz::InputBytes input(data, size);
    zelk::gfx::FilmPicture picture;
    picture.width = input.byte();
    picture.height = input.byte();
    picture.dropped = input.byte() & 1;
    zelk::gfx::FilmScreen screen;
    screen.width = input.word16() % 1024;
    screen.height = input.byte();
    screen.bytes_per_pixel = input.byte() % 5;
    for (std::uint32_t& mask : screen.masks) mask = input.word32();
    while (input.left() >= 4) picture.pixels.push_back(input.word32());
    if (!zelk::gfx::film_picture_drawable(picture, screen)) return 0;

    const std::uint32_t bytes = screen.bytes_per_pixel;
    std::uint32_t colours = screen.masks[0] | screen.masks[1] | screen.masks[2];
    if (bytes == 2) colours &= 0xFFFF;
    for (std::uint32_t sy = 0; sy < screen.height; ++sy) {
        const auto row = zelk::gfx::film_screen_row(picture, screen, sy);
        if (row.size() != std::size_t{screen.width} * bytes) std::abort();
        for (std::size_t at = 0; at < row.size(); at += bytes) {
            std::uint32_t value = 0;
            for (std::uint32_t b = 0; b < bytes; ++b) value |= std::uint32_t{row[at + b]} << (8 * b);
            if (value & ~colours) std::abort();
        }
    }
    return 0;
}
