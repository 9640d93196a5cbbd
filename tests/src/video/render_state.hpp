// The process-wide render state a video test leaves behind, put back as a run with no render has it.
#pragma once

#include "video/capture/render_clock.hpp"
#include "video/finish_video.hpp"
#include "video/made_files.hpp"
#include "video/offline_mix.hpp"
#include "zelk/platform/run_entry/run_cells.hpp"

namespace zelk::test {

// Finishes whatever render is open, then forgets its files, job, mixer and clock.
inline void end_render_state() {
    (void)video::finish_video();
    video::forget_made_files();
    run_entry::set_rendering(false);
    run_entry::set_render_job(nullptr);
    audio::set_offline_mixer(nullptr);
    video::reset_render_clock();
}

}  // namespace zelk::test
