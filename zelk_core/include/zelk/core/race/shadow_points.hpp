// The pass that makes a car's thrown shadow outline strictly convex: the car shadow hull hands it
// its ordered outline points and builds the shadow's faces from what it leaves.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zelk::race::shadow {

inline constexpr std::string_view point_count_bad = "fewer than two shadow points or more than 0x40";
inline constexpr std::string_view records_short = "the shadow's records are too short";

// A thrown point: its place on the ground and what its ordering keeps. The pass reads x and z
// only and moves whole records.
struct ShadowPoint {
    std::int32_t x = 0, y = 0, z = 0;
    std::int32_t key = 0;    // the angle (f32 bits) until the sort key replaces it
    float distance = 0;
};

enum class OutlineOutcome : std::uint8_t { kept_all = 0, removed = 1, refused = 2 };

// What the pass did: the outcome, how many records at the front are the outline, and for a
// refusal its text.
struct ConvexOutline {
    OutlineOutcome outcome = OutlineOutcome::kept_all;
    std::uint32_t count = 0;
    std::string error;
};

// The first n records (2 to 64, in a list with room for n + 3) made strictly convex in place:
// record 0 is copied behind the last; then the first triple (a, b, c) of consecutive records whose
// turn (c.z - a.z)(b.x - a.x) - (c.x - a.x)(b.z - a.z) is 0 or more loses b, every record behind it
// through record n + 2 moving down one, and the scan starts again, until every triple turns
// negatively or one point is left. A refusal changes nothing.
ConvexOutline make_outline_convex(std::span<ShadowPoint> records, std::uint32_t n);

}  // namespace zelk::race::shadow
