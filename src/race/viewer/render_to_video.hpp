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
    // The screen's size in pixels, the video's when the dialog keeps to the screen's (0 × 0: the
    // child's own screen).
    race::render_dialog::FrameSize screen_size{0, 0};
    std::function<bool(const std::filesystem::path& copy)> write_replay_copy;
    // The render dialog, over whether "between the marks" is offered and the folder and file it
    // shows: the confirmed choices, or none when the player cancelled (none given cancels).
    std::function<std::optional<race::render_dialog::RenderDialogState>(bool has_marks, const std::string& folder,
                                                                        const std::string& file)>
        choose;
};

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
