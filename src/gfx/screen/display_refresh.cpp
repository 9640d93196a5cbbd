/*
 * Hands the display's rate and the vsync state to the frame pacing, and remembers the last period
 * and vsync under a mutex so that a repeated call logs nothing new.
 */
#include "gfx/screen/display_refresh.hpp"

#include <cstdint>
#include <mutex>

#include "zelk/core/gfx/frame_limit.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::shell {

void note_display_refresh(std::optional<double> refresh, bool vsync) {
    static std::mutex lock;
    static bool logged = false;
    static std::uint64_t period = 0;
    static bool kept_vsync = false;
    std::lock_guard hold(lock);
    pacing::PacingInputs& inputs = pacing::inputs();
    const double rate = refresh.value_or(0.0);
    inputs.refresh.store(rate);
    const std::uint64_t new_period =
        gfx::display_period_ns(rate, refresh.has_value(), inputs.smooth_frames.load());
    const bool unchanged = new_period == period && vsync == kept_vsync;
    period = new_period;
    kept_vsync = vsync;
    inputs.vsync.store(vsync);
    // The pacing inputs are stored even on a repeat. The logged flag matters on the first call,
    // where period 0 without vsync would match the starting values.
    if (unchanged && logged) return;
    logged = true;
    logfile::write_program_line(gfx::refresh_line(rate, refresh.has_value(), vsync, new_period));
}

}  // namespace zelk::shell
