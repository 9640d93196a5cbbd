/*
 * Draws a square RGB wheel picture in memory, classing each pixel by its squared distance from the
 * centre, so no square root is needed.
 */
#include "zelk/platform/icon/embedded_icon.hpp"

namespace zelk::png {

std::optional<RgbPicture> decode_embedded_icon() {
    RgbPicture picture{icon_side, icon_side,
                       std::vector<std::uint8_t>(std::size_t{icon_side} * icon_side * 3)};
    const int centre = static_cast<int>(icon_side) / 2;
    for (std::uint32_t y = 0; y < icon_side; ++y) {
        for (std::uint32_t x = 0; x < icon_side; ++x) {
            int dx = static_cast<int>(x) - centre, dy = static_cast<int>(y) - centre;
            int distance = dx * dx + dy * dy;
            // Rows are packed at three bytes a pixel with no padding.
            std::uint8_t* at = &picture.pixels[(std::size_t{y} * icon_side + x) * 3];
            if (distance < 200 * 200 && distance > 120 * 120) {  // the tyre
                at[0] = 32, at[1] = 30, at[2] = 28;
            } else if (distance <= 120 * 120 && (distance < 30 * 30 || (dx * dy > 0 && distance > 90 * 90))) {
                at[0] = 230, at[1] = 140, at[2] = 20;  // the hub and spokes
            } else {
                // Background, also seen between the spokes, shading down the picture: row 0 is 40,
                // 40, 120 and row 160 is 80, 40, 100.
                at[0] = static_cast<std::uint8_t>(40 + y / 4), at[1] = 40,
                at[2] = static_cast<std::uint8_t>(120 - y / 8);
            }
        }
    }
    return picture;
}

}  // namespace zelk::png
