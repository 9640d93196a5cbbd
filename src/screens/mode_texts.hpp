// The labels of screen modes on the visual options page: the size with the renderer's name, and
// the size with its aspect ratio (or the given text for the mode shown now).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelk::screens {

// width, " x ", height, " (", the name in small letters, ")": 640 x 480 (gl).
std::string mode_size_text(std::uint32_t width, std::uint32_t height, std::string_view name);

// The mode the screen shows now, when its record is marked valid.
struct ShownMode {
    bool valid = false;
    std::uint32_t width = 0, height = 0;
};
// The shown mode: the given text, a space and the size. Any other: the size and its ratio in
// brackets, the nearest of 4:3, 5:4, 3:2, 16:10, 16:9, 21:9 and 32:9 when within 6 percent, else
// the size divided by its greatest common divisor (0:0 for an empty size).
std::string mode_ratio_text(std::uint32_t width, std::uint32_t height, const ShownMode& shown,
                            std::string_view given);

}  // namespace zelk::screens
