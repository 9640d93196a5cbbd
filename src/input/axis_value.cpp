/*
 * Turns raw axis readings into shaped integers along two separate paths. shape_primary_axis maps a
 * reading into the axis's own minimum to maximum; axis_value picks a profile's axis, turns it into
 * a travel of 0 to 1 by its use, and passes that through shaped_travel. Both scale with unit first
 * and round with saturation last.
 */
#include "input/axis_value.hpp"

#include <algorithm>
#include <cmath>

#include "zelk/base/math/saturate.hpp"

namespace zelk::input {
namespace {

std::int32_t rounded(double value) {
    return math::saturating_i32(std::round(value));
}

// The clamp matters for -32768, which would otherwise land just below -1.
double unit(std::int32_t raw) {
    return std::clamp(static_cast<double>(raw) / 32767.0, -1.0, 1.0);
}

}  // namespace

std::uint32_t effective_range(std::uint32_t range) {
    return range == 0 ? 1000 : std::min<std::uint32_t>(range, 1000);
}

double shaped_travel(double x, std::uint32_t dead_zone, std::uint32_t range, std::int32_t sensitivity) {
    const double z = dead_zone / 1000.0, r = range / 1000.0;
    // Testing z against r before dividing keeps the divisor above zero. With z 0.2 and r 1, a
    // travel of 0.6 gives 0.5.
    const double m = z >= x ? 0.0 : z >= r ? 1.0 : std::min((x - z) / (r - z), 1.0);
    const double s = sensitivity / 100.0;
    // Both curves keep 0 and 1 fixed. At m 0.5, sensitivity 100 gives 0.25 and -100 gives 0.75.
    return s >= 0 ? m + s * (m * m - m) : m - s * ((2 * m - m * m) - m);
}

std::int32_t shape_primary_axis(std::int32_t raw, const AxisProperties& axis) {
    const double v = unit(raw), a = std::fabs(v);
    const double z = axis.dead_zone / 10000.0;
    double m = 0;
    if (z < a) {
        double s = axis.saturation / 10000.0;
        // Saturation below the dead zone is raised to it, so any travel past the dead zone counts
        // as full.
        if (std::isnan(s) || s < z) s = z;
        m = (s <= z || a >= s) ? 1.0 : (a - z) / (s - z);
    }
    const double h = (static_cast<double>(axis.maximum) - axis.minimum) * 0.5;
    return rounded(h * std::copysign(m, v) + (axis.minimum + h));
}

std::int32_t axis_value(const std::vector<AxisSettings>& settings, const AxisUse& use,
                        const std::array<std::int32_t, 8>& values) {
    std::uint32_t dead_zone = 0, range = 1000;
    std::int32_t sensitivity = 0;
    bool invert = false;
    if (use.axis < settings.size()) {
        const AxisSettings& entry = settings[use.axis];
        dead_zone = std::min<std::uint32_t>(entry.dead_zone, 1000);
        sensitivity = std::clamp(entry.sensitivity, -100, 100);
        range = effective_range(entry.range);
        invert = entry.invert;
    }
    // A missing axis reads as centred, so a pedal use with default settings gives 128, not 0.
    const double v = use.axis < values.size() ? unit(values[use.axis]) : 0.0;
    const double h = invert ? -v : v;
    double x = 0;
    switch (use.kind) {
    case AxisUse::Pedal: x = ((use.flag ? -h : h) + 1) * 0.5; break;
    case AxisUse::Half: x = std::max(use.flag ? h : -h, 0.0); break;
    default: x = std::fabs(v); break;
    }
    const std::int32_t result = rounded(shaped_travel(x, dead_zone, range, sensitivity) * 256);
    // Centred travel was shaped without its sign; it returns here from h, after the invert.
    return use.kind == AxisUse::Centred && h < 0 ? -result : result;
}

}  // namespace zelk::input
