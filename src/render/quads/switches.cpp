/*
 * Turns environment variables into one process-wide set of switches, filled under a once flag by
 * whichever of reading or setting comes first.
 */
#include "render/quads/switches.hpp"

#include <cstdlib>
#include <mutex>

#include "zelk/platform/render/dev_checks.hpp"

namespace zelk::gfx::draw2d {

namespace {

std::optional<std::string> process_env(std::string_view name) {
    // The copy supplies the terminating null that getenv needs and a string_view may lack.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

struct Held {
    std::once_flag once;
    Switches values;
};

Held& held() {
    static Held h;
    return h;
}

}  // namespace

Switches switches_from(const EnvLookup& lookup) {
    // Presence alone counts: ZELK_2D_CHECK=0 still turns noting on and quads off.
    const bool check = lookup("ZELK_2D_CHECK").has_value();
    const auto quad = lookup("ZELK_QUAD_CHECK");
    const bool quad_check = render::dev::quad_check_from(quad ? quad->c_str() : nullptr).on;
    const auto quads = lookup("ZELK_2D_QUADS");
    Switches s;
    s.noting = check || quad_check;
    s.quads_on = !(quads && *quads == "0") && !check;
    s.quad_check = quad_check;
    return s;
}

const Switches& switches() {
    Held& h = held();
    std::call_once(h.once, [&h] { h.values = switches_from(process_env); });
    return h.values;
}

void set_switches(const Switches& values) {
    Held& h = held();
    // Spends the flag, so a later switches() cannot overwrite these values from the environment.
    std::call_once(h.once, [] {});
    h.values = values;
}

}  // namespace zelk::gfx::draw2d
