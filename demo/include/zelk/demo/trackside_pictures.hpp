// The demo stage's trackside objects' texture, drawn when the folder is written: one picture of
// the pieces the objects beside the road are cut from (a bend's chevron board, a marker post, a
// sign's pole, a fir and a leafy tree), each in its cell, and the
// textures' colour key everywhere round them, so that the view shows through. Seeded noise in
// the trees' leaves, the same bytes on every run; the looks are the project's own choice.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "zelk/demo/car_pictures.hpp"

namespace zelk::demo {

// The pieces, each with its cell of the picture (its rows from the piece's top down).
// The board's chevrons point left seen from its front, right from behind: a two-sided card shows
// each way of the road the way its bend turns.
enum class TracksidePiece : std::uint8_t { chevrons, post, pole, fir, leafy_tree };
inline constexpr std::size_t trackside_piece_count = 5;
PlateCell trackside_cell(TracksidePiece piece);

// The boards' colours (0xRRGGBB): black chevrons on yellow; the trees' greens are darker than
// the grass's and their trunks brown, none near the sky's blues.
inline constexpr std::uint32_t board_yellow = 0xF2C81E, board_black = 0x141414;
inline constexpr std::array<std::uint32_t, 4> leaf_colours{0x24502A, 0x2E6232, 0x1C4022, 0x3A7038};
inline constexpr std::uint32_t bark_colour = 0x5A4028;

inline constexpr std::uint16_t trackside_texture_side = 256;
Bytes trackside_picture();

}  // namespace zelk::demo
