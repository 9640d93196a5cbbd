// A HUD element's quad set up before it is drawn: its texture slot chosen from the work record's
// eight, its texture position moved along by the element's fraction f1 / f0, its corners as 16.16
// values of the work record's rectangle and its texture run from that position.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "zelk/base/error.hpp"

namespace zelk::hud {

struct HudQuadWork {
    std::array<std::uint32_t, 8> slots{};
    std::uint32_t texture_slot = 0;
    float base = 0, scale = 0;
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    std::int32_t position = 0;                              // t
    std::array<std::array<std::int32_t, 2>, 4> corners{};  // 16.16: (x, y), (x + w, y), (x + w, y + h), (x, y + h)
    std::array<std::int32_t, 4> texture{};                  // t, 0, t + |w|, |h|
};

struct HudQuadElement {
    std::uint32_t slot = 0;
    bool slot_flag = false;  // 0: the first slot
};

// Nearest with ties to even; NaN or a value outside the 32-bit range gives 0x80000000.
std::int32_t nearest_even_i32(double value);

// Fills the quad from the element and its fraction f1 / f0, then hands the work to `draw`.
Status set_up_hud_quad(HudQuadWork& work, const HudQuadElement& element, float f0, float f1,
                       const std::function<Status(const HudQuadWork&)>& draw);

}  // namespace zelk::hud
