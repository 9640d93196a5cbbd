// Drawing the camera scanning page: the background, the title, the picture box with the camera's
// picture scaled into it, the parts read so far, the camera's name, the switch hint and the
// bottom text.
#pragma once

#include <cstdint>

#include "save_code/scan_page.hpp"

namespace zelk::save_code {

inline constexpr std::uint32_t scan_background = 0x05081A;
inline constexpr std::uint32_t empty_box_colour = 0x0C1238;
inline constexpr std::int32_t picture_box_top = 76;

// The picture box of a picture fw x fh (4 x 3 without one) on a screen of width x height.
struct PictureBox {
    std::int32_t x = 0, y = picture_box_top, width = 0, height = 0;
    friend bool operator==(const PictureBox&, const PictureBox&) = default;
};
PictureBox picture_box(std::int32_t screen_width, std::int32_t screen_height, const CameraPicture* picture);

// "{read} of {count} read.  Read: 1, 3", or empty without a collection.
std::string progress_line(const ScanContext& context, const ScanState& state);

void draw_scan_page(ScanContext& context, const ScanState& state);

}  // namespace zelk::save_code
