// The effects clock: every effect that moves with time reads the milliseconds since the previous
// effects frame from the marks' frame state. And the effects frame's profiler shares: the time a
// part of the frame took, as a share of the previous frame.
#pragma once

#include <cstdint>
#include <optional>

#include "effects/run_shapes.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/marks_block.hpp"

namespace zelk::effects::setup {

// The clock at the game clock reading `now` (ms). Its first run after the set-up cleared the
// started byte only takes the reading (elapsed 0, rate 1e-6); later runs measure elapsed since
// the previous reading while the settings' running switch is 1 (else 0), its quarter and
// sixteenth, the rate 1 / elapsed and the tenth (elapsed's bits read as an f32, times 0.1).
// "no marks settings" without the settings, the reading kept.
Status frame_clock(marks::MarksBlock& block, std::int32_t now);

}  // namespace zelk::effects::setup

namespace zelk::effects {

// The profiler's stamp: none while the developer window is hidden, else the timer's reading.
std::optional<std::int32_t> profile_stamp(const ShapeTimer& timer);
// With a stamp and the window shown, slot 0..2 of the frame's shares becomes
// 100 (now - stamp) / the previous frame's length.
void profile_share(marks::MarksBlock& block, std::size_t slot, std::optional<std::int32_t> stamp,
                   const ShapeTimer& timer);

}  // namespace zelk::effects
