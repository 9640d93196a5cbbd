// The viewer's render child: a second, headless copy of the program started with --render-replay
// (the program's own file, from an argument vector), waited for, and its outcome.
#pragma once

#include <cstdint>
#include <filesystem>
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

RenderResult render_job(const RenderSettings& settings, const RenderFiles& files);

}  // namespace zelk::viewer
