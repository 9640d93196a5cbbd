/*
 * Takes the viewer's replay from the player's choices to a video file and the notices that follow.
 * render_to_video prepares the folder and names, asks for the settings, writes a copy of the
 * replay and runs render_job on it, a second time with the software encoder if the picture came
 * out damaged. The child's problems file is then read, the temporary files are removed and
 * render_notices picks what to show. The order matters: the copy must last through both runs, and
 * the problems must be read before their file goes.
 */
#include "race/viewer/render_to_video.hpp"

#include <fmt/format.h>

#include <fstream>

#include "error_dialog/notices.hpp"
#include "fatal/refuse.hpp"
#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"
#include "strings/language_text.hpp"
#include "video/render_paths.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::viewer {

namespace {

constexpr std::uint16_t render_done_text = 0x2104;
constexpr std::uint16_t render_failed_text = 0x2105;
constexpr std::uint16_t render_no_ffmpeg_text = 0x2178;
constexpr std::uint16_t render_encoder_failed_text = 0x2179;
constexpr std::uint16_t render_encoder_redone_text = 0x217A;
constexpr std::uint16_t render_sound_failed_text = 0x217B;
constexpr std::string_view videos_game_path = "savedata\\videos";

std::string text_with(std::uint16_t id, std::string_view value) { return language::added_text_with(id, value); }

}  // namespace

std::string video_file_name(const os::LocalTime& t) {
    // Zero-padded fields from year down to second make the names sort by time.
    return fmt::format("replay_{:04}-{:02}-{:02}_{:02}-{:02}-{:02}.mp4", t.year, t.month, t.day, t.hour, t.minute,
                       t.second);
}

RenderProblems read_render_problems(const std::filesystem::path& problems) {
    RenderProblems found;
    std::ifstream in(problems);
    std::string line;
    // A file that is missing or cannot be opened gives no lines, and so no problems.
    while (std::getline(in, line)) {
        // Split at the first tab only, so the text may hold further tabs. A line without one is
        // skipped, and when a kind is repeated its last text stays.
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string kind = line.substr(0, tab), text = line.substr(tab + 1);
        if (kind == "sound") found.sound_failed = true;
        else if (kind == "encoder") found.encoder_complaint = text;
        else if (kind == "no_ffmpeg") found.frames_folder = text;
    }
    return found;
}

std::vector<std::string> render_notices(const RenderResult& result, const RenderProblems& problems, bool redone,
                                        const std::string& video_name) {
    // This notice stands alone whatever the outcome, even for a cancelled render.
    if (problems.frames_folder) return {text_with(render_no_ffmpeg_text, *problems.frames_folder)};
    std::vector<std::string> notices;
    switch (result.outcome) {
        case RenderOutcome::Cancelled:
            break;
        case RenderOutcome::Failed:
            // The encoder's own complaint is preferred to the result's text, which for a child
            // that ran tells only its exit status.
            notices.push_back(problems.encoder_complaint ? text_with(render_encoder_failed_text, *problems.encoder_complaint)
                                                         : text_with(render_failed_text, result.text));
            if (redone) notices.push_back(text_with(render_encoder_redone_text, ""));
            break;
        case RenderOutcome::Damaged:
            notices.push_back(text_with(render_failed_text, "the encoder made a damaged picture"));
            break;
        case RenderOutcome::Done:
            // A finished video can still carry an encoder complaint; that notice then takes the
            // place of the one naming the video.
            notices.push_back(problems.encoder_complaint ? text_with(render_encoder_failed_text, *problems.encoder_complaint)
                                                         : text_with(render_done_text, video_name));
            if (redone) notices.push_back(text_with(render_encoder_redone_text, ""));
            if (problems.sound_failed) notices.push_back(text_with(render_sound_failed_text, ""));
            break;
    }
    return notices;
}

void render_to_video(const ViewerRenderSource& viewer) {
    if (viewer.chunk_count == 0) return;
    // Without an instance path the game path itself is converted to a host path.
    const std::string folder =
        files::host_path(shell::instance_path(videos_game_path).value_or(std::string(videos_game_path)));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        logfile::write_program_line(fmt::format("viewer: {}: {}", folder, error.message()));
        return;
    }
    const auto now = os::try_local_time();
    // now is dereferenced right after this, so the code depends on refuse not returning.
    if (!now) process::refuse("os::local_time", "the system gave no local time");
    const std::string name = video_file_name(*now);
    RenderFiles files;
    files.video = std::filesystem::path(folder) / name;
    files.replay_copy = std::filesystem::path(folder) / (video::video_stem(files.video) + ".replay.tmp");
    files.progress = video::with_extension(files.video, "progress");

    // Marks from 0 to the block count span the whole replay and count as none, which is how
    // reset_after_edit leaves them.
    const bool has_marks = viewer.mark_out != viewer.chunk_count || viewer.mark_in != 0;
    const std::optional<race::render_dialog::RenderDialogState> chosen =
        viewer.choose ? viewer.choose(has_marks, "savedata/videos", name) : std::nullopt;
    // A missing chooser and a dialog left without a choice both end here, before the replay copy
    // is written.
    if (!chosen) return;
    const race::render_dialog::RenderDialogState& dialog = *chosen;

    RenderSettings settings;
    settings.size = dialog.size.value_or(viewer.screen_size);
    settings.fps = dialog.fps;
    settings.quality = dialog.quality;
    settings.encoder = dialog.encoder;
    settings.sound = dialog.sound;
    settings.hud_first = viewer.hud_first;
    settings.hud_second = viewer.hud_second;
    // A block counts as one second and a step as a hundredth: block 12, step 40 gives 1240, passed
    // on as "12.40". Parts other than 1 and 2 set neither end.
    if (dialog.part == 1) settings.from = viewer.current_chunk * 100 + viewer.chunk_step;
    // The comma puts both assignments under the if. Marks 3 and 8 give 300 and 800, "3.00" to
    // "8.00".
    if (dialog.part == 2) settings.from = viewer.mark_in * 100, settings.to = viewer.mark_out * 100;

    // Having no writer is treated like a copy that failed, so the child is not started without its
    // input.
    if (!viewer.write_replay_copy || !viewer.write_replay_copy(files.replay_copy)) {
        error_dialog::show_notice(text_with(render_failed_text, "the replay could not be copied for the render"));
        return;
    }
    RenderResult result = render_job(settings, files);
    bool redone = false;
    // Repeated once at most: with encoder 1 set, render_outcome reports status 4 as Failed. The
    // second run writes to the same video path and reads the same replay copy.
    if (result.outcome == RenderOutcome::Damaged) {
        logfile::write_program_line(
            "render: the hardware encoder made a damaged picture; rendering again with the software encoder");
        settings.encoder = 1;
        result = render_job(settings, files);
        redone = true;
    }
    const std::filesystem::path problems_path = video::with_extension(files.video, "problems");
    const RenderProblems problems = read_render_problems(problems_path);
    // Removed after every outcome, cancelled ones included, and before the notices are shown. The
    // error code is not examined, so a file that is already gone does no harm.
    for (const auto& path : {files.progress, problems_path, files.replay_copy}) std::filesystem::remove(path, error);
    for (const std::string& notice : render_notices(result, problems, redone, name)) error_dialog::show_notice(notice);
}

}  // namespace zelk::viewer
