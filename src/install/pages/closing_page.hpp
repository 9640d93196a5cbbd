// The lines of a step's closing page, broken to fit the page: a path or a list of files longer
// than the page goes on over more lines instead of running off its edges.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::install {

// The width of the pages' text area (x 50 to 800 of the game's screen).
inline constexpr std::uint32_t closing_page_width = 750;

// Each line cut into pieces no wider than `width` as `measure` gives a text's width: at the last
// space that fits (which goes), else after the last "/" that fits, else before the first byte that
// does not fit; a piece holds at least one byte. The lines are single-byte texts (the game's code
// page).
std::vector<std::string> fit_lines(std::string_view line, std::uint32_t width,
                                   const std::function<std::uint32_t(std::string_view)>& measure);

}  // namespace zelk::install
