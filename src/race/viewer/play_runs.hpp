// The viewer's ways through a replay: a play run of blocks at game speed through the race's own
// frame loop, the same from a range of frames, the reset after an edit, the end of a picture
// capture and one replay frame step of every car.
#pragma once

#include <cstdint>
#include <functional>

#include "race/launch/launch_steps.hpp"
#include "race/viewer/viewer_screen.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"

namespace zelk::race::viewer {

// First block, step in it, and the block the run stops at.
struct PlayRequest {
    std::uint32_t first = 0, step = 0, stop = 0;
    friend bool operator==(const PlayRequest&, const PlayRequest&) = default;
};

// The play request of frames a (to c when has_last) of a replay of `blocks` blocks: the last
// block min((c + 99) / 100, n), the first min(a / 100, n - 1), the stop at least one past the
// first and at most n; the step a mod 100 unless the first block was cut back.
PlayRequest frame_range(std::uint32_t blocks, std::uint32_t a, bool has_last, std::uint32_t c);

// Seeks, then plays until the stop block, Escape or a closed window; the race's sounds stopped
// after it. Errors of the seek, the due steps and the frame end the run unchanged, the
// play-finished byte left 0. The overlay (the viewer screen's) is drawn over every frame.
Status play_run(LaunchContext& context, const PlayRequest& request, const Op& overlay = {});
Status play_frame_range(LaunchContext& context, std::uint32_t first_frame, bool has_last, std::uint32_t last_frame,
                        const Op& overlay = {});

// After a cut, paste or undo: the position held within the replay at its block's start, the
// marks over all of it, and the block read again; when one was read, `seek` puts the race at
// that block's start (the launch operations' seek in a block).
Status reset_after_edit(replay_v2::ReplayCell& cell, const std::function<Status(std::uint32_t block)>& seek);
Status reset_after_edit(LaunchContext& context);

// The end of a picture capture: the viewer screen record's capture flag cleared.
void end_picture_capture(viewer_screen_store::ScreenRecord& record);

// One game step of every car outside the race loop.
Status step_replay_frame(LaunchContext& context);

}  // namespace zelk::race::viewer
