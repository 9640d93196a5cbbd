/*
 * Builds the line for a failed file step, with the step put into words by a table, and sends it to
 * the program log.
 */
#include "files/open/file_failure.hpp"

#include <array>

#include <fmt/format.h>

#include "zelk/core/strings/code_page.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::files {

namespace {
// Indexed by the value of FileStep, so the order here must follow the enum.
constexpr std::array<std::string_view, 8> step_names = {
    "opening the file", "opening the file to read", "opening the file to write", "reading", "writing",
    "closing",          "reading the file's time",  "setting the file's time"};
}

std::string_view step_name(FileStep step) {
    // The remainder keeps a value outside the enum within the table: 9 gives entry 1.
    return step_names[static_cast<std::size_t>(step) % step_names.size()];
}

std::string file_failure_line(std::string_view what, std::string_view game_path, const FileFailure& failure) {
    return fmt::format("files: {} \"{}\": {}: {}", what, strings::from_windows_1252(game_path),
                       step_name(failure.step), failure.text);
}

void log_file_failure(std::string_view what, std::string_view game_path, const FileFailure& failure) {
    logfile::write_program_line(file_failure_line(what, game_path, failure));
}

}  // namespace zelk::files
