/*
 * Tells a watching program how a render goes, through a progress file that is replaced each time
 * and a problems file beside it that grows. Without the environment variable, problems go only to
 * the log. Failures to write these files are passed over, so they do not stop the render.
 */
#include "video/render_reports.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "video/render_paths.hpp"
#include "video/video_log.hpp"
#include "video/write_all.hpp"

namespace zelk::video {

std::optional<std::filesystem::path> progress_path() {
    const char* value = std::getenv("ZELK_RENDER_PROGRESS");
    if (value == nullptr) return std::nullopt;
    return std::filesystem::path(value);
}

void write_progress_line(const std::filesystem::path& path, std::string_view line) {
    // Written beside the target and renamed over it, so a reader sees the old line or the new one,
    // never half of one.
    const std::string fresh = path.string() + ".new";
    const int descriptor = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) return;
    const bool written = !write_all_text(descriptor, line);
    const bool closed = ::close(descriptor) == 0;
    if (written && closed) {
        std::rename(fresh.c_str(), path.c_str());
    } else {
        ::unlink(fresh.c_str());
    }
}

std::string progress_line(std::int64_t current, std::int64_t first, std::int64_t stop, std::uint64_t frames) {
    // With first 100, stop 300 and current 150 this is 50 / 200, "25.0". An empty range counts as
    // 1, and the result stays within 0 and 100.
    const auto total = static_cast<double>(std::max<std::int64_t>(stop - first, 1));
    const auto done = static_cast<double>(std::max<std::int64_t>(current - first, 0));
    return fmt::format("{:.1f} {}\n", std::min(done / total, 1.0) * 100.0, frames);
}

void report_problem(std::string_view kind, std::string_view text) {
    log_video(fmt::format("problem for the player: {}: {}", kind, text));
    const auto progress = progress_path();
    if (!progress) return;
    std::string line = fmt::format("{}\t{}", kind, text);
    // Starts after the tab; line breaks in the text become spaces, keeping each problem on one
    // line.
    std::replace_if(line.begin() + static_cast<std::ptrdiff_t>(kind.size()) + 1, line.end(),
                    [](char c) { return c == '\r' || c == '\n'; }, ' ');
    line += '\n';
    const std::string problems = with_extension(*progress, "problems").string();
    const int descriptor = ::open(problems.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (descriptor < 0) return;
    (void)write_all_text(descriptor, line);
    ::close(descriptor);
}

}  // namespace zelk::video
