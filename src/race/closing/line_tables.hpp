// What the steps after the best line read of it: a copy of the checkpoint tables' line faces in
// driving order, their distances along the line and the segment headings, taken once under the
// tables' read borrow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelk {
struct Session;
}

namespace zelk::race {

namespace line_faces {
inline constexpr std::size_t checkpoint_byte = 38;  // 1: the start face, 2 or more: a checkpoint
inline constexpr std::uint32_t entries = 5146;
inline constexpr std::uint32_t last_entry = entries - 1;
}  // namespace line_faces

class LineTables {
  public:
    LineTables(std::vector<std::uint32_t> faces, std::vector<std::int32_t> dists, std::vector<std::int32_t> angles)
        : faces_(std::move(faces)), dists_(std::move(dists)), angles_(std::move(angles)) {}

    // Entries 0..5,145; the callers check their positions against the lists' ends first.
    std::uint32_t face(std::uint32_t position) const { return faces_.at(position); }
    std::int32_t distance(std::uint32_t position) const { return dists_.at(position); }
    // The heading of the segment from the position to the next (the angle table two entries on).
    std::int32_t heading(std::uint32_t position) const { return angles_.at(position + 2); }

  private:
    std::vector<std::uint32_t> faces_;
    std::vector<std::int32_t> dists_;
    std::vector<std::int32_t> angles_;
};

LineTables read_line_tables(Session& session);

// a - b as the game's 32-bit words subtract.
constexpr std::int32_t wrapping_difference(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace zelk::race
