// A screen-mode choice record read whole, as its four words stand in the choice records.
#pragma once

#include <cstddef>

#include "draw_calls/frame_record/screen_modes.hpp"

namespace zelk::test {

inline gfx::ChoiceRecord choice_record(const gfx::ScreenModes& modes, std::size_t record) {
    const auto word = [&](std::size_t k) { return modes.choices.read_word(4 * record + k); };
    return {word(0), word(1), word(2), word(3)};
}

}  // namespace zelk::test
