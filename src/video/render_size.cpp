/*
 * Picks the race screen's mode word from the render job's size, with modes.race_key as the
 * fallback both before and after gfx::mode_for_size.
 */
#include "video/render_size.hpp"

#include "gfx/screen_modes/screen_sizes.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::video {

std::uint32_t race_screen_key(const gfx::ScreenModes& modes) {
    const auto job = run_entry::render_job();
    if (!job || !job->size) return modes.race_key;
    return gfx::mode_for_size(modes, modes.race_key, job->size->first, job->size->second).value_or(modes.race_key);
}

}  // namespace zelk::video
