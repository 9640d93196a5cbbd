/*
 * Runs one render as a child process and turns its end into a RenderResult. render_job clears the
 * side files, records which video files already stand, builds the child's arguments and
 * environment, starts it and passes it to watch_render_job, which loops until the child ends or
 * the job is cancelled. While it runs, the child is followed through the progress file, whose path
 * it gets in its environment; at the end its wait status and the video on disk decide the outcome.
 * The program path and the job window are process-wide, each behind its own mutex and copied out
 * before use.
 */
#include "race/viewer/render_job.hpp"

#include <sys/stat.h>
#include <sys/wait.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>
#include <tuple>

#include "race/viewer/render_progress.hpp"
#include "strings/language_text.hpp"
#include "video/encoder/child_process.hpp"
#include "video/render_paths.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::viewer {

namespace {

std::mutex render_program_lock;
std::filesystem::path render_program;

// Integer arithmetic keeps the hundredths exact, and the padding keeps their place: 1234 gives
// "12.34" and 5 gives "0.05", not "0.5".
std::string seconds_word(std::uint32_t hundredths) { return fmt::format("{}.{:02}", hundredths / 100, hundredths % 100); }

// Indexed by the quality setting. render_child_arguments caps that index at 3, so a change in the
// number of words needs the cap changed with it.
constexpr const char* quality_words[] = {"low", "medium", "high", "best"};

std::string ended_with(int wait_status) { return fmt::format("the render ended with {}", video::status_text(wait_status)); }

std::filesystem::path chosen_program() {
    {
        // The inner block ends the lock before the link below is read; the path is returned as a
        // copy, so a later set_render_program does not touch a job that already has its program.
        std::lock_guard guard(render_program_lock);
        if (!render_program.empty()) return render_program;
    }
    std::error_code error;
    // On Linux this link leads to the running executable. If it cannot be read, the bare name is
    // used instead of failing the job here.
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
    // Either side being 0 leaves the whole switch out, so the child is never handed a size such as
    // "0x1080".
    if (settings.size.first != 0 && settings.size.second != 0) {
        arguments.insert(arguments.end(), {"--size", fmt::format("{}x{}", settings.size.first, settings.size.second)});
    }
    // The cap keeps the index inside the four words: a quality of 7 reads as 3, "best".
    arguments.insert(arguments.end(), {"--fps", std::to_string(settings.fps), "--quality",
                                       quality_words[std::min<std::uint8_t>(settings.quality, 3)]});
    // Only the value 1 is passed on. Any other value leaves the choice to the child, and
    // render_outcome relies on the same test to tell a damaged picture from a failure.
    if (settings.encoder == 1) arguments.insert(arguments.end(), {"--encoder", "software"});
    if (!settings.sound) arguments.push_back("--no-sound");
    arguments.insert(arguments.end(), {"--hud", fmt::format("{},{}", settings.hud_first, settings.hud_second)});
    // Each end stands alone: with from at 325 and no to, the child gets "--from 3.25" and no end.
    if (settings.from) arguments.insert(arguments.end(), {"--from", seconds_word(*settings.from)});
    if (settings.to) arguments.insert(arguments.end(), {"--to", seconds_word(*settings.to)});
    return arguments;
}

std::vector<std::string> render_child_environment(const RenderFiles& files) {
    // SDL's offscreen and dummy drivers let the child run with no visible window and no audio
    // device, so it does not disturb the copy that shows the progress.
    return {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ZELK_STEAM_OFF=1", "ZELK_NO_ERROR_DIALOG=1",
            "ZELK_RENDER_PROGRESS=" + files.progress.string(), "ZELK_REMOTE"};
}

RenderResult render_outcome(int wait_status, const RenderSettings& settings, const RenderFiles& files) {
    std::error_code ignored;
    // A good status is not enough without the file. The error_code form of exists gives false
    // instead of throwing when the path cannot be examined, and such an end falls through to the
    // failure below.
    if (video::status_succeeded(wait_status) && std::filesystem::exists(files.video, ignored)) {
        return {RenderOutcome::Done, {}};
    }
    // WEXITSTATUS means something only after a normal exit, so WIFEXITED comes first. With encoder
    // 1 the same status 4 is a plain failure, which is why a second run on the software encoder
    // cannot come back as Damaged.
    if (WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 4 && settings.encoder != 1) {
        return {RenderOutcome::Damaged, {}};
    }
    return {RenderOutcome::Failed, ended_with(wait_status)};
}

namespace {

std::mutex job_window_lock;
JobWindow installed_job_window;

// The copy lets the callbacks run without the lock held, and a window installed during a job takes
// effect from the next job on.
JobWindow job_window() {
    std::lock_guard guard(job_window_lock);
    return installed_job_window;
}

constexpr std::uint8_t job_escape = 1, job_enter = 28, job_keypad_enter = 96;

// Sign-extends a 12-bit field, giving -2048 to 2047: 0x7FF stays 2047, while 0xFFF is 4095 - 4096
// = -1. The mask is needed for x, whose field has the bits of y above it.
std::int32_t pointer_axis(std::uint32_t word, int shift) {
    const auto value = static_cast<std::int32_t>((word >> shift) & 0xFFF);
    return value >= 0x800 ? value - 0x1000 : value;
}

std::string job_text(std::uint16_t id, std::string_view value) { return language::added_text_with(id, value); }

// Which file stands under a name: its device, inode and change time (none when there is none).
// A video the child put in place is a new file, renamed there.
using FileMark = std::optional<std::tuple<dev_t, ino_t, std::int64_t, std::int64_t>>;
// Any failure of stat gives none, not just a missing file; judged_end then has nothing to compare
// and leaves the outcome as it is.
FileMark file_mark(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return std::tuple{status.st_dev, status.st_ino, static_cast<std::int64_t>(status.st_ctim.tv_sec),
                      static_cast<std::int64_t>(status.st_ctim.tv_nsec)};
}

// The video's files as they stood before the child ran: only those it made go on a cancel, and a
// video that is still the one from before is none the child made.
struct ExistingPaths {
    // Held in the order of video::render_paths. cancel_job calls that function again for the same
    // video and matches by index, so both must see the same order.
    std::array<bool, video::render_path_count> there{};
    FileMark video;
    bool operator[](std::size_t k) const { return there[k]; }
};
ExistingPaths existing_paths(const std::filesystem::path& video) {
    ExistingPaths existing;
    const auto paths = video::render_paths(video);
    std::error_code error;
    for (std::size_t k = 0; k < paths.size(); ++k) existing.there[k] = std::filesystem::exists(paths[k], error);
    existing.video = file_mark(video);
    return existing;
}

// The child's end judged; a child that ended well leaving the video from before as it was made
// no video.
RenderResult judged_end(int wait_status, const RenderSettings& settings, const RenderFiles& files,
                        const ExistingPaths& there) {
    RenderResult result = render_outcome(wait_status, settings, files);
    // An equal mark means the same device, inode and change time, so the old file was neither
    // replaced nor written to. Without an earlier video the comparison is skipped, since existence
    // alone then proves a new one.
    if (result.outcome == RenderOutcome::Done && there.video && file_mark(files.video) == there.video)
        return {RenderOutcome::Failed, ended_with(wait_status)};
    return result;
}

RenderResult cancel_job(video::Child& child, const std::filesystem::path& video, const ExistingPaths& there) {
    // The kill comes before the removal; in the other order the child could still write the files
    // again.
    video::kill_child(child);
    const auto paths = video::render_paths(video);
    std::error_code error;
    // remove_all takes a folder with its contents as well as a single file, and the error code
    // keeps a failed removal from throwing out of the cancel.
    for (std::size_t k = 0; k < paths.size(); ++k)
        if (!there[k]) std::filesystem::remove_all(paths[k], error);
    logfile::write_program_line("render: cancelled");
    return {RenderOutcome::Cancelled, {}};
}

std::string job_file_line(const RenderSettings& settings, const RenderFiles& files) {
    return fmt::format("{}  ({} x {}, {} fps)", files.video.filename().string(), settings.size.first,
                       settings.size.second, settings.fps);
}

RenderResult watch_render_job(video::Child& child, const RenderSettings& settings, const RenderFiles& files,
                              const JobWindow& window, const ExistingPaths& there) {
    const auto began = std::chrono::steady_clock::now();
    // Either clock is used only through differences from its value at the start, so the window's
    // clock may count from any origin.
    const auto seconds = [&window, began] {
        if (window.seconds) return window.seconds();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    const double start = seconds();
    // Drops a key left from before the job. An Enter still waiting would otherwise cancel the
    // render on its first turn.
    if (window.take_key) (void)window.take_key();
    // A button already down when the job starts counts as held, so it must be released and pressed
    // again before it can cancel.
    bool held = window.pointer && (window.pointer() & 1) != 0;
    std::optional<RenderProgress> progress;
    ProgressSamples samples;
    const std::string file_line = job_file_line(settings, files);
    for (;;) {
        // Quitting is looked at before the child's end, so when both fall in the same turn the job
        // counts as cancelled.
        if (window.quit_asked && window.quit_asked()) return cancel_job(child, files.video, there);
        if (const std::optional<int> ended = video::child_ended(child)) return judged_end(*ended, settings, files, there);
        // The file is opened anew each turn and its first line read. A missing file or a line that
        // does not parse leaves the last good reading on show.
        std::ifstream in(files.progress, std::ios::binary);
        std::string line;
        if (in && std::getline(in, line)) {
            if (const auto read = read_progress_line(line)) progress = read;
        }
        if (progress) samples.note(seconds() - start, progress->frames);
        JobScreen screen{file_line, progress_status_line(progress, job_text),
                         progress_speed_line(progress, samples, job_text),
                         progress ? std::clamp(progress->percent, 0.0, 100.0) : 0.0};
        if (window.draw && !window.draw(screen)) return cancel_job(child, files.video, there);
        if (window.show) {
            // With a window, showing the frame paces the loop; without one, the sleep below keeps
            // it from spinning while the child works.
            if (!window.show()) return cancel_job(child, files.video, there);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const std::uint8_t key = window.take_key ? window.take_key() : 0;
        if (key == job_escape || key == job_enter || key == job_keypad_enter) return cancel_job(child, files.video, there);
        const std::uint32_t pointer = window.pointer ? window.pointer() : 0;
        const bool pressed = (pointer & 1) != 0;
        // Only a press that begins in this turn counts, so dragging a held button onto the cancel
        // area does nothing. x starts at bit 8 of the word and y at bit 20.
        if (pressed && !held && window.in_cancel && window.in_cancel(pointer_axis(pointer, 8), pointer_axis(pointer, 20)))
            return cancel_job(child, files.video, there);
        held = pressed;
    }
}

}  // namespace

void set_render_job_window(JobWindow window) {
    std::lock_guard guard(job_window_lock);
    installed_job_window = std::move(window);
}

RenderResult render_job(const RenderSettings& settings, const RenderFiles& files) {
    std::error_code ignored;
    // A progress file left from an earlier run would be shown as this child's, and old problems
    // would be read as its own when the same video is rendered a second time.
    for (const auto& side : {files.progress, video::with_extension(files.video, "problems")})
        std::filesystem::remove(side, ignored);
    // Must come before the child starts: a file it had already made would count as existing and
    // survive a cancel.
    const ExistingPaths there = existing_paths(files.video);
    video::ChildCommand command{chosen_program().string(), render_child_arguments(settings, files)};
    logfile::write_program_line(fmt::format("render: {} {}", command.program, fmt::join(command.arguments, " ")));
    command.output = video::ChildStream::Inherit;
    command.errors = video::ChildStream::Inherit;
    command.environment = render_child_environment(files);
    command.own_group = true;
    auto started = video::start_child(command);
    if (!started) return {RenderOutcome::Failed, fmt::format("the render did not start ({})", started.error().text)};
    return watch_render_job(*started, settings, files, job_window(), there);
}

}  // namespace zelk::viewer
