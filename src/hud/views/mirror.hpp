// The rear-view mirror of a player view: whether it is shown, its place from a table of twelve
// design places scaled into the screen's 4:3 (or 16:9, 21:9) area, the black quad behind it and
// the scene seen by the mirror's camera drawn into the place.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "hud/frame/frame_owner.hpp"
#include "zelk/base/error.hpp"

namespace zelk::scene::workers {
struct WorkerCopy;
}

namespace zelk::race {

using scene::workers::WorkerCopy;

inline constexpr std::string_view mirror_place_past = "a mirror place past the twelve";
inline constexpr std::string_view mirror_place_overflows = "a mirror place whose scaling overflows";

// The place index: the arrangement (the two-view layout), 3 x the player, 6 more when the stage
// bar is hidden.
std::uint32_t mirror_place_index(std::uint32_t arrangement, std::uint32_t player, bool stage_bar_shown);

// The screen rectangle of place `index` (x, y, width, height) on a W x H screen in the aspect mode.
struct MirrorRect {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const MirrorRect&, const MirrorRect&) = default;
};
Result<MirrorRect> mirror_place(std::uint32_t index, std::uint32_t arrangement, std::uint32_t screen_width,
                                std::uint32_t screen_height, std::uint8_t aspect_mode);

// The profiler's totals of the mirrors drawn, shared by every thread: the nanoseconds and count
// of the mirrors, and of noting their black quads, counted only while the profiler switch is on.
struct MirrorProfile {
    std::atomic<std::uint64_t> nanoseconds = 0, mirrors = 0;
    std::atomic<std::uint64_t> quad_nanoseconds = 0, quads = 0;
};
MirrorProfile& mirror_profile();

// Draws the mirror of view n into the work's slot (the mirror slot n + 2).
Status frame_views(ViewWork& work, const WorkerCopy* copy);

}  // namespace zelk::race
