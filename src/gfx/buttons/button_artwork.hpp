// The built-in button atlases and their cell tables. The symbols are the program's own: simple
// shapes drawn as white coverage on black, one 128 x 128 cell a button, 29 cells in an 8 x 4
// grid of a 1024 x 512 sheet, kept as an 8-bit greyscale PNG as the picture loader expects.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zelk::gfx::button_pictures {

inline constexpr std::uint32_t atlas_width = 1024;
inline constexpr std::uint32_t atlas_height = 512;
inline constexpr std::uint32_t cell_side = 128;

// Kinds other than 0 and 1 take the sheet of kind 2.
inline std::uint8_t sheet_kind(std::uint8_t kind) {
    return kind <= 1 ? kind : 2;
}

// The cell table of a kind in the button sheet layout text: kinds 0 and 2 have "guide" where
// kind 1 has "touchpad".
std::string_view cell_table(std::uint8_t kind);

// The coverage bytes of a kind's sheet, rows of atlas_width bytes, top row first.
std::vector<std::uint8_t> atlas_coverage(std::uint8_t kind);

// The kind's sheet as a PNG file, drawn on first use and kept.
std::span<const std::uint8_t> atlas_png(std::uint8_t kind);

}  // namespace zelk::gfx::button_pictures
