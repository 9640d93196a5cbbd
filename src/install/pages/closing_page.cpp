/*
 * Cuts a line into pieces by searching for the longest start that fits, then moving the cut back
 * to a space or a slash.
 */
#include "install/pages/closing_page.hpp"

namespace zelk::install {

std::vector<std::string> fit_lines(std::string_view line, std::uint32_t width,
                                   const std::function<std::uint32_t(std::string_view)>& measure) {
    std::vector<std::string> pieces;
    std::string_view rest = line;
    while (rest.size() > 1 && measure(rest) > width) {
        // The longest start that fits (at least one byte): widths grow with the text.
        std::size_t fits = 1;
        // One byte is accepted unmeasured and the whole rest is known to be too wide, so only the
        // lengths between are tried.
        for (std::size_t low = 2, high = rest.size() - 1; low <= high;) {
            const std::size_t mid = low + (high - low) / 2;
            if (measure(rest.substr(0, mid)) <= width) {
                fits = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        std::size_t cut = fits, next = fits;
        // Looking one byte past the fit finds a space right behind it: "ab cd" with 2 fitting
        // gives "ab" and "cd". A space at 0 would make an empty piece.
        if (const std::size_t space = rest.substr(0, fits + 1).rfind(' '); space != std::string_view::npos && space > 0) {
            cut = space;
            next = space + 1;
        } else if (const std::size_t slash = rest.substr(0, fits).rfind('/'); slash != std::string_view::npos) {
            cut = next = slash + 1;
        }
        pieces.emplace_back(rest.substr(0, cut));
        rest.remove_prefix(next);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    // An empty line still gives one empty piece.
    if (!rest.empty() || pieces.empty()) pieces.emplace_back(rest);
    return pieces;
}

}  // namespace zelk::install
