// The best line of a stage as the level load computes it: the line faces in driving order and
// the tables that go with them. Applying it writes the checkpoint tables; the Session keeps the
// last one computed under a lock until the race set-up takes it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zelk::race {

struct LineHeading {
    std::uint32_t index = 0;  // the angle table's index
    std::int32_t heading = 0;
    friend bool operator==(const LineHeading&, const LineHeading&) = default;
};

struct MapEntry {
    std::int32_t position = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const MapEntry&, const MapEntry&) = default;
};

struct BestLine {
    std::vector<std::uint32_t> line;                  // every line face; the first numsorted in order
    std::optional<std::vector<LineHeading>> angles;  // absent with fewer than two faces in order
    std::vector<std::int32_t> checks;
    std::vector<std::int32_t> dists;
    std::vector<MapEntry> map;
    std::vector<std::uint32_t> cameras_1;
    std::vector<std::int32_t> nearest_1;
    std::vector<std::uint32_t> cameras_2;
    std::vector<std::int32_t> nearest_2;
    std::array<std::int32_t, 16> shares{};
    std::int32_t anchors = 0;
    bool ordered = false;
    std::int32_t numsortedm1 = 0;
    std::optional<std::int32_t> last_value;
    std::uint32_t tag = 0;
    std::uint32_t numsorted = 0;
    friend bool operator==(const BestLine&, const BestLine&) = default;
};

}  // namespace zelk::race
