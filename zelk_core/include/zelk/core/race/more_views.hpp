// Whether a race shows more than two views: more than two players, or a replay played back with
// its views whose flagged shown cars are exactly 0, 1, .., b - 1 with 3 <= b <= 8. The frame, the
// overlays and the system textures' reload share the one rule.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zelk::race {

// What a replay tells of its views: whether one plays with its view byte 1, and the indices of
// its shown-cars list's flagged entries (none: no list).
struct ReplayViews {
    bool shows_views = false;
    std::optional<std::span<const std::uint32_t>> flagged;
};

inline bool more_than_two_views(std::uint32_t players, const ReplayViews& replay = {}) {
    if (players > 2) return true;
    if (!replay.shows_views || !replay.flagged) return false;
    const auto& cars = *replay.flagged;
    if (cars.size() < 3 || cars.size() > 8) return false;
    for (std::size_t i = 0; i < cars.size(); ++i)
        if (cars[i] != i) return false;
    return true;
}

}  // namespace zelk::race
