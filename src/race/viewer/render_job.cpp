#include "race/viewer/render_job.hpp"

#include <sys/wait.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <mutex>

#include "video/encoder/child_process.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::viewer {

namespace {

std::mutex render_program_lock;
std::filesystem::path render_program;

std::string seconds_word(std::uint32_t hundredths) { return fmt::format("{}.{:02}", hundredths / 100, hundredths % 100); }

constexpr const char* quality_words[] = {"low", "medium", "high", "best"};

std::filesystem::path chosen_program() {
    {
        std::lock_guard guard(render_program_lock);
        if (!render_program.empty()) return render_program;
    }
    std::error_code error;
    const auto own = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("zelk") : own;
}

}  // namespace

void set_render_program(std::filesystem::path program) {
    std::lock_guard guard(render_program_lock);
    render_program = std::move(program);
}

std::vector<std::string> render_child_arguments(const RenderSettings& settings, const RenderFiles& files) {
    // The child starts beside this copy, which holds the folder's single-copy lock.
    std::vector<std::string> arguments{"--allow-another", "--render-replay", files.replay_copy.string(), "--out",
                                       files.video.string()};
    if (settings.size.first != 0 && settings.size.second != 0) {
        arguments.insert(arguments.end(), {"--size", fmt::format("{}x{}", settings.size.first, settings.size.second)});
    }
    arguments.insert(arguments.end(), {"--fps", std::to_string(settings.fps), "--quality",
                                       quality_words[std::min<std::uint8_t>(settings.quality, 3)]});
    if (settings.encoder == 1) arguments.insert(arguments.end(), {"--encoder", "software"});
    if (!settings.sound) arguments.push_back("--no-sound");
    arguments.insert(arguments.end(), {"--hud", fmt::format("{},{}", settings.hud_first, settings.hud_second)});
    if (settings.from) arguments.insert(arguments.end(), {"--from", seconds_word(*settings.from)});
    if (settings.to) arguments.insert(arguments.end(), {"--to", seconds_word(*settings.to)});
    return arguments;
}

std::vector<std::string> render_child_environment(const RenderFiles& files) {
    return {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ZELK_STEAM_OFF=1", "ZELK_NO_ERROR_DIALOG=1",
            "ZELK_RENDER_PROGRESS=" + files.progress.string(), "ZELK_REMOTE"};
}

RenderResult render_outcome(int wait_status, const RenderSettings& settings, const RenderFiles& files) {
    std::error_code ignored;
    if (video::status_succeeded(wait_status) && std::filesystem::exists(files.video, ignored)) {
        return {RenderOutcome::Done, {}};
    }
    if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 4 && settings.encoder != 1) {
        return {RenderOutcome::Damaged, {}};
    }
    return {RenderOutcome::Failed, fmt::format("the render ended with {}", video::status_text(wait_status))};
}

RenderResult render_job(const RenderSettings& settings, const RenderFiles& files) {
    video::ChildCommand command{chosen_program().string(), render_child_arguments(settings, files)};
    logfile::write_program_line(fmt::format("render: {} {}", command.program, fmt::join(command.arguments, " ")));
    command.output = video::ChildStream::Inherit;
    command.errors = video::ChildStream::Inherit;
    command.environment = render_child_environment(files);
    auto started = video::start_child(command);
    if (!started) return {RenderOutcome::Failed, fmt::format("the render did not start ({})", started.error().text)};
    // STAND-IN until the viewer's render job lands with its progress window and its cancel: the
    // child is waited for to its end.
    auto ended = video::wait_for_child(*started);
    if (!ended) return {RenderOutcome::Failed, fmt::format("the render could not be waited for ({})", ended.error().text)};
    return render_outcome(*ended, settings, files);
}

}  // namespace zelk::viewer
