// What a headless render tells the replay viewer that started it: the progress file named by
// ZELK_RENDER_PROGRESS (always replaced whole) and the problems file beside it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zelk::video {

// ZELK_RENDER_PROGRESS, or none.
std::optional<std::filesystem::path> progress_path();
// Writes the line to the progress path with ".new" appended, then renames it onto the path.
// Errors are ignored.
void write_progress_line(const std::filesystem::path& path, std::string_view line);
// "42.5 1275\n": the share of the range done with one decimal, at most 100, and the frames. An
// empty or backward range counts as one chunk.
std::string progress_line(std::int64_t current, std::int64_t first, std::int64_t stop, std::uint64_t frames);

// Logs "problem for the player: {kind}: {text}" and, when a progress path is set, appends
// "{kind}\t{text}\n" (CR and LF made spaces) to the problems file beside it.
void report_problem(std::string_view kind, std::string_view text);

}  // namespace zelk::video
