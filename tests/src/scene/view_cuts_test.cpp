// The view-cut words of ZELK_VIEW_CUTS and the switches each sets.
#include <gtest/gtest.h>

#include "scene/view_cuts.hpp"

namespace zelk::scene {
namespace {

TEST(ViewCuts, EachWordSetsItsOwnSwitches) {
    struct Case {
        const char* value;
        bool cells, hidden, corners, distance, depth_cut;
    };
    for (const Case& c : {
             Case{nullptr, false, false, false, false, true},
             Case{"sight,depth", true, true, true, false, false},
             Case{"Sight", false, false, false, false, true},
             Case{"cells, distance", true, false, false, false, true},  // a space before a word: not that word
             Case{"distance,hidden", false, true, false, true, true},
             Case{"corners", false, false, true, false, true},
             Case{"all", true, true, true, true, false},
             Case{"depth\xff,cells", false, false, false, false, true},  // not UTF-8: nothing at all
             Case{",,cells,", true, false, false, false, true},
         }) {
        const ViewCuts cuts = view_cuts_of(c.value);
        const char* name = c.value ? c.value : "(unset)";
        EXPECT_EQ(cuts.cells, c.cells) << name;
        EXPECT_EQ(cuts.hidden, c.hidden) << name;
        EXPECT_EQ(cuts.corners, c.corners) << name;
        EXPECT_EQ(cuts.distance, c.distance) << name;
        EXPECT_EQ(cuts.depth_cut, c.depth_cut) << name;
    }
}

}  // namespace
}  // namespace zelk::scene
