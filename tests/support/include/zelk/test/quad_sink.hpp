// The quad records of the recording sink: every flat screen quad a drawing step hands to the
// quad operation, with its place, colour and alpha, in order. Shared by the tests of screens that
// draw boxes, fades and panels as scene quads.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "scene/drawing/flat_quad.hpp"
#include "screens/service_area/service_boxes.hpp"
#include "zelk/base/error.hpp"

namespace zelk::test {

// The quads drawn, in order; a quad past `refuse_from` is refused.
struct QuadRecord {
    std::vector<scene::ScreenRectangle> quads;
    std::optional<std::size_t> refuse_from;
    screens::service_area::QuadDraw draw() {
        return [this](const scene::ScreenRectangle& r) -> Status {
            if (refuse_from && quads.size() >= *refuse_from) return Error::bad_input("no scene table to lend");
            quads.push_back(r);
            return ok();
        };
    }
    std::size_t count_of(std::uint32_t colour) const {
        return static_cast<std::size_t>(std::count_if(
            quads.begin(), quads.end(), [&](const scene::ScreenRectangle& r) { return r.colour == colour; }));
    }
    bool has(const scene::ScreenRectangle& want) const {
        return std::any_of(quads.begin(), quads.end(), [&](const scene::ScreenRectangle& r) {
            return r.x0 == want.x0 && r.x1 == want.x1 && r.y0 == want.y0 && r.y1 == want.y1 && r.colour == want.colour &&
                   r.alpha == want.alpha;
        });
    }
    // The quads of one colour whose left edge is x0 and top edge y0.
    bool has_corner(std::uint32_t colour, std::int32_t x0, std::int32_t y0) const {
        return std::any_of(quads.begin(), quads.end(), [&](const scene::ScreenRectangle& r) {
            return r.colour == colour && r.x0 == x0 && r.y0 == y0;
        });
    }
};

}  // namespace zelk::test
