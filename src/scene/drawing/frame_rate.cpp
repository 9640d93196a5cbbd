/*
 * Counts calls round 16 in the caller's state and, on each wrap to 0, swaps the new clock reading
 * into `last`, so elapsed spans the time since the previous measure.
 */
#include "scene/drawing/frame_rate.hpp"

#include "zelk/base/math/value.hpp"

namespace zelk::race {

FrameRateMeasure measure_frame_rate(FrameRateState& state, const std::function<std::optional<std::uint64_t>()>& clock,
                                    FrameRateRecord& record, float a, float b) {
    state.frames = (state.frames + 1) % 16;
    if (state.frames != 0) return {false, state.frames, 0, 0};
    const std::uint64_t now = clock ? clock().value_or(0) : 0;
    record.clock_low = record.clock_low_copy = static_cast<std::uint32_t>(now);
    const std::uint64_t previous = state.last.exchange(now);
    const auto elapsed = static_cast<std::int64_t>(now - previous);
    // Without forward time the old rate stays and nothing divides by zero; with the default a and
    // b, 266,666,667 ns gives about 60.
    if (elapsed > 0) {
        using x87::Value;
        record.measure = static_cast<std::uint32_t>(elapsed);
        record.rate = (Value(a) * ((Value(b) * Value(b)) * Value(b)) / Value(static_cast<double>(elapsed))).f32();
    }
    return {true, state.frames, elapsed, previous};
}

}  // namespace zelk::race
