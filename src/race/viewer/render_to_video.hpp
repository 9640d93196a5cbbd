// The replay viewer's render to a video: the render dialog's settings, the video named after the
// local time under savedata\videos, a copy of the replay beside it, the headless render child
// (run again with the software encoder when the hardware encoder's picture was damaged), and the
// notices that tell the player how it went.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fatal/local_time.hpp"
#include "race/render_dialog/render_dialog.hpp"
#include "race/viewer/render_job.hpp"

namespace zelk::viewer {

// What the render reads of the loaded replay and the viewer (the viewer's screen fills it from the
// replay cell and the race's view record: the HUD pieces of the first two cars, as the race's
// option bits), and the copy of the replay (with the staging record set aside while it writes).
struct ViewerRenderSource {
    std::uint32_t chunk_count = 0;
    std::uint32_t current_chunk = 0;
    std::uint32_t chunk_step = 0;
    std::uint32_t mark_in = 0;
    std::uint32_t mark_out = 0;
    std::uint32_t hud_first = 0, hud_second = 0;
    std::function<bool(const std::filesystem::path& copy)> write_replay_copy;
};

// STAND-IN until the render dialog's drawing lands: runs the dialog over the state (the shown
// place is "savedata/videos/{file}") and gives whether the player chose to render; none installed
// cancels.
using RenderDialogRun = std::function<bool(race::render_dialog::RenderDialogState& state, const std::string& place)>;
void set_render_dialog(RenderDialogRun run);

// replay_2026-12-13_23-07-09.mp4
std::string video_file_name(const os::LocalTime& time);

// What the problems file said.
struct RenderProblems {
    bool sound_failed = false;
    std::optional<std::string> encoder_complaint;
    std::optional<std::string> frames_folder;
};
RenderProblems read_render_problems(const std::filesystem::path& problems);

// The notices' texts for the outcome, in the order they are shown.
std::vector<std::string> render_notices(const RenderResult& result, const RenderProblems& problems, bool redone,
                                        const std::string& video_name);

void render_to_video(const ViewerRenderSource& viewer);

}  // namespace zelk::viewer
