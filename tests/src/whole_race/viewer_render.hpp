// The replay viewer's render of a recording in a game folder, as the viewer's screen starts it:
// the render dialog's choices confirmed at once, the built program run as the render child in the
// folder (the working folder while it runs), the replay's copy taken from the recording. The
// videos it leaves under savedata/videos.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "race/viewer/render_job.hpp"
#include "race/viewer/render_to_video.hpp"

namespace zelk::test {

inline std::vector<std::filesystem::path> render_in_viewer(const std::filesystem::path& folder,
                                                           const std::filesystem::path& recording,
                                                           viewer::ViewerRenderSource source,
                                                           const race::render_dialog::RenderDialogState& chosen) {
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    viewer::set_render_program(ZELK_DECOMP);
    source.choose = [chosen](bool, const std::string&, const std::string&) { return std::optional(chosen); };
    source.write_replay_copy = [recording](const std::filesystem::path& copy) {
        std::error_code error;
        return std::filesystem::copy_file(recording, copy, error);
    };
    viewer::render_to_video(source);
    viewer::set_render_program({});
    std::filesystem::current_path(home);
    std::vector<std::filesystem::path> videos;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "savedata" / "videos"))
        videos.push_back(entry.path());
    return videos;
}

}  // namespace zelk::test
