// A stage's ordered racing line put straight into a Session, as the best line leaves it: one
// line face a position (face n is position n) with its checkpoint byte and note bytes, the line,
// distance and heading tables of the checkpoint tables and the shared race record's counts. For
// the steps that read the line after the best line (split list, stage bar, pace notes).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "zelk/base/memory/session.hpp"

namespace zelk::test {

struct LineStop {
    std::int32_t distance = 0;  // along the line from position 0
    std::int32_t heading = 0;   // of the segment to the next position
    std::uint8_t mark = 0;      // face byte 38: 1 the start face, 2 a checkpoint
};

class StageLineBuilder {
  public:
    StageLineBuilder& add(LineStop stop);
    // Positions 0..count-1, each `step` on from the one before, all headings 0.
    StageLineBuilder& add_straight(std::uint32_t count, std::int32_t step);
    // Marks the position with face byte 38.
    StageLineBuilder& mark(std::uint32_t position, std::uint8_t value);
    // Note bytes from a place (position × 8 + slot) on, running on to slot 0 of the next
    // position after slot 7.
    StageLineBuilder& notes(std::uint32_t place, const std::vector<std::uint8_t>& bytes);

    // Counts that differ from the positions added.
    std::optional<std::uint32_t> numsorted;
    std::optional<std::int32_t> numsortedm1;

    std::size_t size() const { return stops_.size(); }
    void load(Session& session) const;

  private:
    std::vector<LineStop> stops_;
    std::vector<std::vector<std::uint8_t>> notes_;  // eight a position
};

}  // namespace zelk::test
