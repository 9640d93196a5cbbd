/*
 * Drains the channel on the writer's own thread until the sender closes or a write fails, into PNG
 * files or into ffmpeg's input pipe. Each way out closes the receiver, since a sender waiting on a
 * full channel would otherwise not wake. Frame buffers go back to the pool once used. The ffmpeg
 * path then closes the pipe, gathers the error text, waits for the process and judges its exit.
 */
#include "video/capture/frame_writer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include "video/capture/capture_state.hpp"
#include "video/made_files.hpp"
#include "video/capture/nv12.hpp"
#include "video/render_reports.hpp"
#include "video/video_log.hpp"
#include "video/video_threads.hpp"
#include "video/write_all.hpp"
#include "zelk/core/gfx/png_write.hpp"

namespace zelk::video {

namespace {

std::optional<std::string> write_png_file(const std::filesystem::path& path, std::span<const std::uint8_t> png) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) return std::string(std::strerror(errno));
    note_made_file(path);
    auto failed = write_all_bytes(descriptor, png);
    // close can report a write error that came late, so its failure counts too, unless an earlier
    // one is already held.
    if (::close(descriptor) != 0 && !failed) failed = std::string(std::strerror(errno));
    return failed;
}

WriterResult write_png_frames(WriterJob& job) {
    if (const std::error_code error = make_noted_folders(job.folder)) {
        log_video(fmt::format("{}: {}", job.folder.string(), error.message()));
        job.receiver->close_receiver();
        return {};
    }
    std::uint32_t count = 0;
    while (auto frame = job.receiver->receive()) {
        ++count;
        const RgbPicture picture = rgb_of_frame(*frame, job.width, job.height);
        const auto png = gfx::png_write(picture.width, picture.height, picture.pixels);
        // count is already raised, so the first file is frame_000001.png.
        const auto path = job.folder / fmt::format("frame_{:06}.png", count);
        give_pool_buffer(std::move(*frame));
        if (auto failed = write_png_file(path, png)) {
            log_video(fmt::format("{}: {}", path.string(), *failed));
            break;
        }
    }
    job.receiver->close_receiver();
    return {count, false};
}

WriterResult write_ffmpeg_frames(WriterJob& job) {
    Child& child = job.child;
    if (child.input < 0) {
        close_end(child.errors);
        job.receiver->close_receiver();
        return {};
    }
    std::uint32_t count = 0;
    bool stopped = false;
    while (auto frame = job.receiver->receive()) {
        const auto failed = write_all_bytes(child.input, *frame);
        give_pool_buffer(std::move(*frame));
        if (failed) {
            log_video(fmt::format("ffmpeg stopped taking frames ({})", *failed));
            stopped = true;
            break;
        }
        ++count;
    }
    job.receiver->close_receiver();
    // The end of its input is what tells ffmpeg to finish the video; waiting for it with the pipe
    // still open could go on for ever.
    close_end(child.input);
    std::string said;
    // The error pipe is emptied while the process is waited for, because a full pipe would block
    // ffmpeg and so the wait. said may be read only after the join.
    std::thread reader = start_video_thread("ffmpeg errors", [&said, end = child.errors]() mutable {
        said = read_to_end(end);
    });
    child.errors = -1;
    const auto ended = wait_for_child(child);
    join_video_thread(reader);
    const auto line = first_non_blank_line(said);
    if (line) log_video(fmt::format("ffmpeg said: {}", *line));
    if (!ended) {
        log_video(fmt::format("ffmpeg could not be waited for ({})", ended.error().text));
        return {count, true};
    }
    // A failing exit is reported first, with ffmpeg's own line where it gave one; a refused frame
    // still counts as a failure when the exit is good.
    if (!status_succeeded(*ended)) {
        log_video(fmt::format("ffmpeg ended with {}", status_text(*ended)));
        report_problem("encoder", line.value_or(status_text(*ended)));
        return {count, true};
    }
    if (stopped) report_problem("encoder", "ffmpeg stopped taking frames");
    return {count, stopped};
}

}  // namespace

WriterResult run_video_writer(WriterJob job) { return job.png ? write_png_frames(job) : write_ffmpeg_frames(job); }

}  // namespace zelk::video
