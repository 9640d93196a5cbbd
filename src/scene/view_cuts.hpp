// The view-cut switches of the developer variable ZELK_VIEW_CUTS, read once for the program: a
// list of words separated by commas; "depth" or "all" switches the depth cut off.
#pragma once

#include <string_view>

namespace zelk::scene {

struct ViewCuts {
    bool depth_cut = true;  // vertices beyond the far depth count as outside and are clipped
};

// Reads the variable on first use.
const ViewCuts& view_cuts();
// The switches a value of the variable names (none: every cut on).
ViewCuts view_cuts_of(const char* value);

}  // namespace zelk::scene
