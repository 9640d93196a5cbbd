// The viewer's render child: a second, headless copy of the program started with --render-replay
// (the program's own file, from an argument vector), waited for, and its outcome.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "race/render_dialog/render_dialog.hpp"

namespace zelk::viewer {

struct RenderSettings {
    race::render_dialog::FrameSize size{0, 0};  // the frame size asked for
    std::uint32_t fps = 60;
    std::uint8_t quality = 2;
    std::uint8_t encoder = 0;  // 0 automatic, 1 software
    bool sound = true;
    std::optional<std::uint32_t> from, to;  // hundredths of a second
    std::uint32_t hud_first = 0, hud_second = 0;
};

struct RenderFiles {
    std::filesystem::path replay_copy;
    std::filesystem::path video;
    std::filesystem::path progress;
};

enum class RenderOutcome : std::uint8_t { Done, Cancelled, Failed, Damaged };
struct RenderResult {
    RenderOutcome outcome = RenderOutcome::Failed;
    std::string text;  // the failure's text
};

// The child's switches and the environment entries it is given.
std::vector<std::string> render_child_arguments(const RenderSettings& settings, const RenderFiles& files);
std::vector<std::string> render_child_environment(const RenderFiles& files);
// Judges the child's end: 0 with the video present is done, 4 from a child not told to use the
// software encoder is a damaged picture, anything else a failure.
RenderResult render_outcome(int wait_status, const RenderSettings& settings, const RenderFiles& files);

// The program the child runs (tests put their own in its place; empty: this program's own file).
void set_render_program(std::filesystem::path program);

// What a turn of the job shows: the file line, the status and speed lines, the bar's percent.
struct JobScreen {
    std::string file_line;
    std::string status;
    std::optional<std::string> speed;
    double bar_percent = 0;
};

// The window the job shows its progress in while the child runs, a turn a shown frame. Every
// entry may be empty: nothing asks to quit, nothing is drawn, a turn waits 20 ms, no key, no
// pointer.
struct JobWindow {
    std::function<bool()> quit_asked;
    std::function<bool(const JobScreen& screen)> draw;  // false: the screen cannot be drawn on
    std::function<bool()> show;                         // false: the window is closing
    std::function<std::uint8_t()> take_key;
    std::function<std::uint32_t()> pointer;  // bit 0 the button, x in bits 8-19, y in 20-31
    std::function<bool(std::int32_t x, std::int32_t y)> in_cancel;
    std::function<double()> seconds;  // a monotonic clock
};
// The window the viewer's screen installs for its renders (none: the defaults above).
void set_render_job_window(JobWindow window);

// Starts the child, shows its progress until it ends and judges its end. Escape or Enter, a
// press inside the cancel button, the window's quit or close, or a screen that cannot be drawn
// cancel: the child is killed and the video's files it made are removed (what was there before
// the job stays). A child that ends well but leaves a video that was there before as it was
// made no video: the render failed.
RenderResult render_job(const RenderSettings& settings, const RenderFiles& files);

}  // namespace zelk::viewer
