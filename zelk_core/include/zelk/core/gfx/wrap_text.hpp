// Breaking a text into lines that fit a width, for the windows that draw plain text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::gfx {

// Breaks the text at its line ends and between words so that no line is wider than the width as
// the measure gives widths; a single word wider than that stays whole on a line of its own.
std::vector<std::string> wrap_text(std::string_view text, int width,
                                   const std::function<int(std::string_view)>& measure);

}  // namespace zelk::gfx
