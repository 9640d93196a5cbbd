// The race frame's frame-rate measure: once in 16 frames the monotonic clock is read and the
// rate over the last 16 frames is kept for the race frame step to show.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace zelk::race {

struct FrameRateState {
    std::uint32_t frames = 0;             // counted modulo 16
    std::atomic<std::uint64_t> last{0};   // the clock at the last measure, in nanoseconds
};

// What a measure writes: the clock's low 32 bits twice (the frame record's bytes 400 and 404),
// the rate (its byte 408) and the views owner's measure word.
struct FrameRateRecord {
    std::uint32_t clock_low = 0, clock_low_copy = 0;
    float rate = 0.0f;
    std::uint32_t measure = 0;
};

struct FrameRateMeasure {
    bool measured = false;
    std::uint32_t frames = 0;
    std::int64_t elapsed = 0;    // now - previous
    std::uint64_t previous = 0;
};

// One frame: on 15 calls of 16 only counts; on the 16th reads the clock (nanoseconds since the
// kept start, none when it fails) and, when it moved forwards, sets rate = A (B B) B / elapsed
// with A and B the physics constants' 16.0 and 1,000.0.
FrameRateMeasure measure_frame_rate(FrameRateState& state, const std::function<std::optional<std::uint64_t>()>& clock,
                                    FrameRateRecord& record, float a = 16.0f, float b = 1000.0f);

}  // namespace zelk::race
