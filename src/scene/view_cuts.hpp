// The view-cut switches of the developer variable ZELK_VIEW_CUTS, read once for the program: a
// list of words separated by commas, each compared exactly, that switch culling tests off for
// checking what they cut.
#pragma once

#include <string_view>

namespace zelk::scene {

struct ViewCuts {
    bool cells = false;     // "cells": no cone test of the course cells
    bool hidden = false;    // "hidden": no corner cone test when faces are listed
    bool corners = false;   // "corners": no view cone test when a face is drawn
    bool distance = false;  // "distance": no distance test of the course cells
    bool depth_cut = true;  // "depth" clears it: vertices beyond the far depth are neither outside nor clipped
};

// Reads the variable on first use.
const ViewCuts& view_cuts();
// The switches a value of the variable names (none, or text that is not UTF-8: every cut on).
// "sight" names cells, hidden and corners; "all" every switch.
ViewCuts view_cuts_of(const char* value);

}  // namespace zelk::scene
