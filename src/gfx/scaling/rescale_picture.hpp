// Loads a picture and stretches it to the screen's size by bilinear interpolation, in place in
// its picture buffer. A picture as wide as the screen is left as it is.
#pragma once

#include "gfx/owner.hpp"
#include "gfx/pictures/picture_load.hpp"
#include "gfx/screen/window_record.hpp"

namespace zelk::gfx {

inline constexpr std::string_view screen_past_picture_buffer = "a screen larger than the picture buffer";

// The screen's size is the window record's screen description.
Result<LoadResult> rescale_picture(PathSource& path, GfxOwner& owner, const shell::WindowRecord& window);

// The stretch itself: source is the packed picture (width x height words), the destination
// holds screen_width x screen_height words, rows packed. Byte 3 of each pixel is left alone.
void stretch_picture(std::span<const std::uint8_t> source, std::uint32_t width, std::uint32_t height,
                     std::span<std::uint8_t> destination, std::uint32_t screen_width, std::uint32_t screen_height);

}  // namespace zelk::gfx
