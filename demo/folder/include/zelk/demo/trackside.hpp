// The demo courses' trackside objects: chevron boards on the loop's outer edge, marker posts
// along both edges, firs and leafy trees back from the road (within the loop, and on both sides of
// the straights), each a course object of its own kind, cut from the trackside texture
// (demo/trackside_pictures.hpp) on upright two-sided cards. The kinds, their places and sizes are
// the project's choice; the places are the same on every write.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zelk::test {

// A kind of trackside object: the preferences' object slot that names it (the tag of the mark
// faces that place it), its object's number and its material's contact class (0: the car passes
// through it; 5: solid). The boards and posts stand at the road's edges, where a car that runs
// wide comes by: the car goes through them. The trees stand back from the road, solid.
struct TracksideKind {
    std::uint8_t slot;
    std::uint32_t object;
    std::uint8_t material_class;
};
enum class Trackside : std::uint8_t { board, post, fir, leafy_tree };
inline constexpr std::array<TracksideKind, 4> trackside_kinds{{{20, 10, 0}, {21, 11, 0}, {22, 12, 5}, {23, 13, 5}}};
inline const TracksideKind& trackside_kind(Trackside kind) { return trackside_kinds[static_cast<std::size_t>(kind)]; }
// The texture the objects' faces name, the third entry of the preferences' first picture list
// (after the road's and the sky's).
inline constexpr std::uint32_t trackside_texture = 120;

// An object's mark: its kind, its place and its heading (256ths of a turn).
struct TracksideMark {
    Trackside kind;
    std::int32_t x = 0, z = 0;
    std::uint8_t heading = 0;
};

// Along the loop of the radius (16.16 metres) round the origin, its road of the half width through
// `points` line points, driven the way the angle grows.
std::vector<TracksideMark> loop_trackside(std::int32_t radius, std::int32_t half_width, std::size_t points);
// Along a straight road on the x axis from first_x to last_x.
std::vector<TracksideMark> straight_trackside(std::int32_t first_x, std::int32_t last_x, std::int32_t half_width);

// The object file of each kind, by kind.
std::vector<std::uint8_t> trackside_object(Trackside kind);

}  // namespace zelk::test
