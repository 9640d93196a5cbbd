#include "scene/view_cuts.hpp"

#include <cstdlib>

namespace zelk::scene {

ViewCuts view_cuts_of(const char* value) {
    ViewCuts cuts;
    if (value == nullptr) return cuts;
    std::string_view rest(value);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view word = rest.substr(0, comma);
        if (word == "depth" || word == "all") cuts.depth_cut = false;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return cuts;
}

const ViewCuts& view_cuts() {
    static const ViewCuts cuts = view_cuts_of(std::getenv("ZELK_VIEW_CUTS"));
    return cuts;
}

}  // namespace zelk::scene
