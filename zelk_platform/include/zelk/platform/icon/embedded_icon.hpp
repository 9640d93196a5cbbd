// The program's own icon picture: 512 by 512 pixels of red, green and blue, rows top to bottom.
// The picture is drawn by the program itself (a wheel on a dusk sky), so no picture file is
// carried; the pictures library's decoder of a stored icon can take its place behind the same
// function.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zelk::png {

struct RgbPicture {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width x height x 3
};

inline constexpr std::uint32_t icon_side = 512;

std::optional<RgbPicture> decode_embedded_icon();

}  // namespace zelk::png
