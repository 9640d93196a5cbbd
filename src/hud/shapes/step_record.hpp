// A HUD shape's step record run over the HUD values: its word function gives the shape's place
// and scale (up to five words), its value function reads a copy of the values (a wide word and a
// 32-bit word), and with its flag set the fifth word stands in for the fourth while the values'
// marker word is 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "zelk/base/memory/frame_cells.hpp"

namespace zelk::hud {

struct StepValues {
    std::uint64_t wide = 0;  // two f32 in order, or a double's bits
    std::uint32_t value = 0;
};

struct StepRecord {
    std::function<std::array<std::uint32_t, 5>()> words;  // none: all 0
    std::function<StepValues(const race::HudStateRecord& copy)> values;  // none: 0 and 0
    bool flag = false;
};

struct StepOutput {
    StepValues values;
    std::array<std::uint32_t, 4> words{};

    float word_f32(std::size_t k) const;
    float wide_f32(std::size_t k) const;  // 0 the low half, 1 the high
};

// The word function, then the value function on a copy of the values, then the four words kept
// (the fifth in the fourth's place when the flag is set and the marker word at `marker_at` is 0).
StepOutput run_step_record(const race::HudStateRecord& state, std::size_t marker_at, const StepRecord& step);

}  // namespace zelk::hud
