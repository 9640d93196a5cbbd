// Glyphs and solid rectangles go to pending quads while one of these lives, as with a hardware
// renderer that draws them; on leaving, the quads are dropped and the switches are the defaults.
#pragma once

#include "render/quads/quads.hpp"
#include "render/quads/switches.hpp"

namespace zelk::test {

struct QuadsForced {
    QuadsForced() {
        gfx::draw2d::set_switches({false, true, false});
        gfx::draw2d::prepare_quads(true);
    }
    ~QuadsForced() {
        gfx::draw2d::reset_quads();
        gfx::draw2d::set_backend_draws_quads(false);
        gfx::draw2d::set_switches({});
    }
    QuadsForced(const QuadsForced&) = delete;
    QuadsForced& operator=(const QuadsForced&) = delete;
};

}  // namespace zelk::test
