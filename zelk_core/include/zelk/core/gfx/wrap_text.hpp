// Breaking a text into lines that fit a width, for the windows that draw plain text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::gfx {

// Breaks the UTF-8 text at its line feeds into paragraphs and each paragraph between words
// (runs of Unicode white space separate words and none of it is kept) so that no line is wider
// than the width as the measure gives widths. A word wider than the width on its own is cut
// into lines of the longest prefix that fits (at least one character each). Every paragraph
// gives at least one line, an empty one when it holds no word.
std::vector<std::string> wrap_text(std::string_view text, int width,
                                   const std::function<int(std::string_view)>& measure);

}  // namespace zelk::gfx
