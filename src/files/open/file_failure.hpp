// One program-log line for a failed file step: "files: {what} \"{path}\": {step}: {why}".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelk::files {

enum class FileStep : std::uint8_t {
    Opening = 0,
    OpeningToRead = 1,
    OpeningToWrite = 2,
    Reading = 3,
    Writing = 4,
    Closing = 5,
    ReadingTime = 6,
    SettingTime = 7,
};

std::string_view step_name(FileStep step);

struct FileFailure {
    std::string text;
    FileStep step = FileStep::Opening;
};

// The line itself (the game path is Windows-1252 and is written as UTF-8).
std::string file_failure_line(std::string_view what, std::string_view game_path, const FileFailure& failure);
// Writes the line to the program log.
void log_file_failure(std::string_view what, std::string_view game_path, const FileFailure& failure);

}  // namespace zelk::files
