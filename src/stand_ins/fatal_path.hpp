// STAND-IN until the fatal path and the program log land: the least of the ends and the program
// log line writer that the entry and the run entry call, under the names they will have. Remove
// a declaration here (and its body in fatal_path.cpp) as soon as the real one is on main.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelk::logfile {
// Writes the text and "\n" to the program log once it is open; drops it before.
void write_program_line(std::string_view text);
// Keeps the program log's path and its append descriptor (the first setting wins).
void set_program_log(std::string path, int descriptor);
// The program log's path, when it is open.
std::optional<std::string> program_log_path();
}  // namespace zelk::logfile

namespace zelk::standalone {
// Writes "standalone: ending: {log text}" to the program log and ends the process with the code.
[[noreturn]] void end(std::string_view log_text, std::string_view dialog_text, int code);
[[noreturn]] void end_with_text(std::string_view text, int code);
// The text and a line end on standard output; exit code 3.
[[noreturn]] void end_early(std::string_view text);
// Makes the data folder the working folder; gives the reason when that fails.
std::optional<std::string> enter_data_folder(const std::string& path);
}  // namespace zelk::standalone

namespace zelk::fatal {
// Ends the program with "{what} refused: {why}" and code 1.
[[noreturn]] void refuse(std::string_view what, std::string_view why);
}  // namespace zelk::fatal
