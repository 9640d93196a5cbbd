/*
 * Drops points from a closed outline, in place, until each turn left is negative; straight and
 * doubled points go too. After a removal the scan starts again at the first record, which is never
 * dropped itself, so an outline of two points ends as one.
 */
#include "zelk/core/race/shadow_points.hpp"

namespace zelk::race::shadow {
namespace {

// The turn at b, the differences wrapping in 32 bits, the products and their difference in 64.
std::int64_t turn_at(const ShadowPoint& a, const ShadowPoint& b, const ShadowPoint& c) {
    const auto difference = [](std::int32_t to, std::int32_t from) {
        return std::int64_t{static_cast<std::int32_t>(static_cast<std::uint32_t>(to) - static_cast<std::uint32_t>(from))};
    };
    return difference(c.z, a.z) * difference(b.x, a.x) - difference(c.x, a.x) * difference(b.z, a.z);
}

}  // namespace

ConvexOutline make_outline_convex(std::span<ShadowPoint> records, std::uint32_t n) {
    if (n < 2 || n > 64) return {OutlineOutcome::refused, n, std::string(point_count_bad)};
    // The shift below reads as far as records[n + 2]. It also carries along the copy of the first
    // point that closes the outline.
    if (records.size() < std::size_t{n} + 3) return {OutlineOutcome::refused, n, std::string(records_short)};
    records[n] = records[0];
    bool removed = false;
    std::uint32_t i = 0;
    while (n > 1 && i + 2 <= n) {
        if (turn_at(records[i], records[i + 1], records[i + 2]) < 0) {
            ++i;
            continue;
        }
        for (std::uint32_t k = i + 1; k < n + 2; ++k) records[k] = records[k + 1];
        --n;
        removed = true;
        i = 0;
    }
    return {removed ? OutlineOutcome::removed : OutlineOutcome::kept_all, n, {}};
}

}  // namespace zelk::race::shadow
