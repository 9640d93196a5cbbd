// What the ground probes leave for the contact steps: the deepest body point of the car (points
// 4 on; points 0 to 3 are the wheels) and the car's wheel contact flags from its four squeeze
// words.
#pragma once

#include <array>
#include <cstdint>

#include "zelk/base/error.hpp"

namespace zelk::physics {

inline constexpr std::uint32_t probe_room = 64;
inline constexpr std::uint32_t first_body_point = 4;
inline constexpr std::int32_t no_depth = 0x640000;

// STAND-IN for the probe lists record's depths (one per probe point) until the probe lands.
using ProbeDepths = std::array<std::int32_t, probe_room>;

// The crash record's first four fields.
struct LowestPoint {
    std::uint32_t found = 0;
    std::uint32_t point = 0;
    std::int32_t least_depth = 0;
    float deepbody = 0.0f;  // the least depth in units
};

// The body point of least depth (ties keep the earlier one). With fewer than five points the
// least depth stays as it was. "more than 0x40 probe points (the depths' room)" past 64.
Status lowest_body_point(std::uint32_t probe_count, float unit_factor, LowestPoint& crash, const ProbeDepths& depths);

// The contact flags of the four squeeze words (front left, front right, rear left, rear right):
// a word with no bit set is a wheel off the ground (so -0.0 touches).
struct WheelContacts {
    bool fronts_off = false;
    bool rears_off = false;
    bool drive_wheels_off = false;
    bool all_off = false;
    friend bool operator==(const WheelContacts&, const WheelContacts&) = default;
};
WheelContacts wheel_contacts(const std::array<std::uint32_t, 4>& squeeze, std::uint32_t drive_type);

}  // namespace zelk::physics
