// The pose table the car drawing turns each car's body by: 52 entries, each a matrix and two
// four-float vectors (the first two words of the first vector are the pose's turns about the
// first and the third axis). The race keeps one; an entry of zeros turns nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/math/matrix.hpp"

namespace zelk::session {

struct PoseEntry {
    x87::Matrix4 matrix;
    std::array<float, 4> first{}, second{};
};
inline constexpr std::uint32_t pose_entry_count = 52;
using PoseTable = std::array<PoseEntry, pose_entry_count>;

inline constexpr std::string_view pose_past_table = "a pose entry past the table";

// A copy of entry n (0..51) of the table; n past 51 or past the table is refused.
Result<PoseEntry> pose_entry(std::span<const PoseEntry> table, std::uint32_t n);

}  // namespace zelk::session
