/*
 * Turns an effect kind into its English name by position, so the table must follow the order of
 * EffectKind; values past its end give "Unknown".
 */
#include "zelk/platform/input/device_backend.hpp"

namespace zelk::input {

std::string_view effect_kind_name(EffectKind kind) {
    static constexpr std::string_view names[] = {"Constant", "Ramp",    "Square", "Sine",    "Triangle", "SawUp",
                                                 "SawDown",  "Spring", "Damper", "Inertia", "Friction"};
    const auto k = static_cast<std::size_t>(kind);
    return k < std::size(names) ? names[k] : std::string_view("Unknown");
}

}  // namespace zelk::input
