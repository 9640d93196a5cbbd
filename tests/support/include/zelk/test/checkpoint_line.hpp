// A synthetic checkpoint line for the computer's driving: points, directions and width bytes
// held in plain lists, read through the same readers the Session's line gives. A line starts
// straight along +z (direction 0, widths 10 and 10); tests then bend or narrow it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "drive/computer_driving.hpp"

namespace zelk::test {

class CheckpointLineBuilder {
  public:
    // `count` checkpoints at (x, spacing x n).
    static CheckpointLineBuilder straight(std::uint32_t count, std::int32_t x = 0, std::int32_t spacing = 0x40000) {
        CheckpointLineBuilder b;
        for (std::uint32_t n = 0; n < count; ++n) {
            b.points.push_back({x, spacing * static_cast<std::int32_t>(n)});
            b.directions.push_back(0);
            b.widths.push_back({10, 10});
        }
        return b;
    }
    // Checkpoint n's direction as a bend of `units` (the direction's top 16 bits).
    CheckpointLineBuilder& direction(std::uint32_t n, std::int32_t units) {
        directions.at(n) = static_cast<std::uint32_t>(units) << 16;
        return *this;
    }

    // The readers; a checkpoint past the lists is refused with `past`.
    drive::CheckpointLine line() const {
        drive::CheckpointLine l;
        l.count = static_cast<std::uint32_t>(points.size());
        l.point = [this](std::uint32_t c) -> Result<std::array<std::int32_t, 2>> {
            if (c >= points.size()) return Error::bad_input(std::string(past));
            return points[c];
        };
        l.direction = [this](std::uint32_t c) -> Result<std::uint32_t> {
            if (c >= directions.size()) return Error::bad_input(std::string(past));
            return directions[c];
        };
        l.widths = [this](std::uint32_t c) -> Result<std::array<std::uint8_t, 2>> {
            if (c >= widths.size() || c == refused_widths) return Error::bad_input(std::string(past));
            return widths[c];
        };
        return l;
    }

    static constexpr const char* past = "a checkpoint past the test line";
    std::vector<std::array<std::int32_t, 2>> points;
    std::vector<std::uint32_t> directions;
    std::vector<std::array<std::uint8_t, 2>> widths;
    std::uint32_t refused_widths = 0xFFFFFFFFu;  // a checkpoint whose course record cannot be read
};

}  // namespace zelk::test
