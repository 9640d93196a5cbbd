/*
 * Turns raw clock readings into the elapsed time and rates that moving effects use, and into
 * percentage shares for the profiler. The readings stay in the frame block between calls and the
 * started flag in the handover block, so elapsed spans the time from one call to the next. A
 * profiler share takes two calls: a stamp before the work, then the same stamp handed back with a
 * slot.
 */
#include "effects/weather/effects_clock.hpp"

#include <bit>

#include "effects/init_marks.hpp"
#include "zelk/base/math/value.hpp"

namespace zelk::effects {

using x87::Value;

Status setup::frame_clock(marks::MarksBlock& block, std::int32_t now) {
    auto clock = block.frame.write();
    {
        auto handover = block.handover.write();
        if (handover->clock_started == 0) {
            handover->clock_started = 1;
            // All three readings become equal, so the next run measures from here; quarter,
            // sixteenth, scaled_rate and spin keep their old values.
            clock->this_frame = clock->now_copy = clock->previous = now;
            clock->elapsed = 0;
            clock->rate = 1e-6f;
            return ok();
        }
    }
    clock->now_copy = now;
    clock->previous = clock->this_frame;
    clock->this_frame = now;
    InlineSection<Image<marks_settings::size>>* settings = ZELK_TRY(present_settings(block));
    {
        const auto record = settings->read();
        const bool running = record->u32(marks_settings::running_switch) == 1;
        // Unsigned subtraction survives a wrap of the clock: 0x7FFFFFFF to 0x80000001 gives 2. The
        // readings advance even while stopped, so a pause is not counted on resuming.
        clock->elapsed = running ? static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(clock->previous) : 0;
    }
    clock->quarter = clock->elapsed >> 2;
    clock->sixteenth = clock->elapsed >> 4;
    const Value r = Value(1.0) / Value(static_cast<double>(static_cast<std::int32_t>(clock->elapsed)));
    clock->rate = r.f32();
    clock->scaled_rate = (r * Value(clock->clock_factor)).f32();
    clock->spin = (Value(std::bit_cast<float>(clock->elapsed)) * Value(0.1f)).f32();
    return ok();
}

std::optional<std::int32_t> profile_stamp(const ShapeTimer& timer) {
    if (!timer.shown || !timer.shown()) return std::nullopt;
    return timer.now();
}

void profile_share(marks::MarksBlock& block, std::size_t slot, std::optional<std::int32_t> stamp,
                   const ShapeTimer& timer) {
    // Visibility is asked again because the window can close after the stamp; the slot then keeps
    // its last share.
    if (!stamp || slot >= 3 || !timer.shown || !timer.shown()) return;
    const std::int32_t now = timer.now();
    auto frame = block.frame.write();
    const auto spent = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(*stamp));
    frame->profile_shares[slot] = ratio_times(spent, frame->frame_length, 100.0f);
}

}  // namespace zelk::effects
