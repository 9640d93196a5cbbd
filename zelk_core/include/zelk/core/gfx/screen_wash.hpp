// The screen wash: the sides of a picture narrower than the screen show a dark, strongly blurred
// enlargement of the picture's own middle. The blur works on a small cell picture (one cell for
// each 16 x 16 target pixels), never on the full-size picture.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zelk::gfx {

inline constexpr std::uint32_t wash_cell_size = 16;

struct CellPicture {
    std::vector<std::uint8_t> bytes;  // four a cell (byte 3 is 0), rows top to bottom
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
};

// The source (32-bit pixels, rows packed) cropped to the target's aspect about its centre,
// averaged into cells, blurred by three passes of a 7-tap box along rows then columns, and
// darkened to 3/4. None for an empty source or target, or fewer bytes than the source needs.
std::optional<CellPicture> shrink_to_fit(std::span<const std::uint8_t> source, std::uint32_t source_width,
                                         std::uint32_t source_height, std::uint32_t target_width,
                                         std::uint32_t target_height);

// The source centred in a picture target_width wide, its margins sampled bilinearly from the
// cell picture stretched over the whole target. None when the source is not narrower.
std::optional<std::vector<std::uint8_t>> wash_sides(std::span<const std::uint8_t> source, std::uint32_t source_width,
                                                    std::uint32_t target_width, std::uint32_t height);

}  // namespace zelk::gfx
