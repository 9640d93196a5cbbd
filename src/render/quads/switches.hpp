// The three switches of the 2D layer, read from the environment once and then fixed for the run:
// noting commands for the frame's 2D check, quads in place of pixels, and the quad check copy.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zelk::gfx::draw2d {

struct Switches {
    bool noting = false;      // ZELK_2D_CHECK or ZELK_QUAD_CHECK set
    bool quads_on = false;    // ZELK_2D_QUADS not exactly "0" and ZELK_2D_CHECK not set
    bool quad_check = false;  // ZELK_QUAD_CHECK set
    friend bool operator==(const Switches&, const Switches&) = default;
};

// A variable's bytes, or none when it is not set.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

Switches switches_from(const EnvLookup& lookup);
// The run's switches: read from the process environment on first use.
const Switches& switches();
// Fixes the run's switches to these values (start-up settings and tests).
void set_switches(const Switches& values);

}  // namespace zelk::gfx::draw2d
