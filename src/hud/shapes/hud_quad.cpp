/*
 * Turns an element's rectangle and fraction into a ready quad in the caller's work record, then
 * passes that record to the draw callback and returns its answer.
 */
#include "hud/shapes/hud_quad.hpp"

#include <algorithm>
#include <cmath>

namespace zelk::hud {

namespace {

std::int32_t fixed(std::uint32_t v) { return static_cast<std::int32_t>(v << 16); }

// The magnitude of an unsigned word read as signed, kept in 32 bits.
std::int32_t magnitude(std::uint32_t v) {
    // 0x80000000 has no positive counterpart and comes back unchanged, still negative.
    const std::int32_t s = static_cast<std::int32_t>(v);
    return s < 0 ? static_cast<std::int32_t>(0u - v) : s;
}

}  // namespace

std::int32_t nearest_even_i32(double value) {
    constexpr std::int32_t indefinite = static_cast<std::int32_t>(0x80000000u);
    if (std::isnan(value)) return indefinite;
    double r = std::floor(value);
    const double d = value - r;
    // A half goes up only from an odd floor: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    if (d > 0.5 || (d == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    if (r < -2147483648.0 || r > 2147483647.0) return indefinite;
    return static_cast<std::int32_t>(r);
}

Status set_up_hud_quad(HudQuadWork& work, const HudQuadElement& element, float f0, float f1,
                       const std::function<Status(const HudQuadWork&)>& draw) {
    work.texture_slot = element.slot_flag ? work.slots[std::min<std::uint32_t>(element.slot, 7)] : work.slots[0];
    // An f0 of 0 makes the quotient infinite or NaN, and the position then becomes 0x80000000.
    const double t = double{work.base} + double{work.scale} * (double{f1} / double{f0});
    work.position = nearest_even_i32(t);
    const std::uint32_t x1 = work.x + work.width, y1 = work.y + work.height;
    work.corners = {{{fixed(work.x), fixed(work.y)}, {fixed(x1), fixed(work.y)}, {fixed(x1), fixed(y1)},
                     {fixed(work.x), fixed(y1)}}};
    const std::int32_t p = work.position;
    // Added as unsigned words, so a position near the top of the range wraps.
    work.texture = {p, 0, static_cast<std::int32_t>(static_cast<std::uint32_t>(p) + static_cast<std::uint32_t>(magnitude(work.width))),
                    magnitude(work.height)};
    return draw(work);
}

}  // namespace zelk::hud
