/*
 * Turns a comma-separated word list into view-cut switches that are read once and then kept.
 */
#include "scene/view_cuts.hpp"

#include <cstdlib>

#include "zelk/base/text/trim.hpp"

namespace zelk::scene {

ViewCuts view_cuts_of(const char* value) {
    ViewCuts cuts;
    if (value == nullptr || !text::is_utf8(value)) return cuts;
    std::string_view rest(value);
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view word = rest.substr(0, comma);
        const bool all = word == "all", sight = word == "sight";
        // Words add up, so order and repeats do not matter, and unknown words change nothing:
        // "sight,depth" sets cells, hidden and corners and clears depth_cut.
        cuts.cells |= all || sight || word == "cells";
        cuts.hidden |= all || sight || word == "hidden";
        cuts.corners |= all || sight || word == "corners";
        cuts.distance |= all || word == "distance";
        if (all || word == "depth") cuts.depth_cut = false;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return cuts;
}

const ViewCuts& view_cuts() {
    // Later changes to the variable are not seen.
    static const ViewCuts cuts = view_cuts_of(std::getenv("ZELK_VIEW_CUTS"));
    return cuts;
}

}  // namespace zelk::scene
