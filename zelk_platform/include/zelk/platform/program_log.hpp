// The program log (zelk.log): the system's own lines, one whole line per write. The run entry
// opens it once; until then every line is dropped. Any thread may write.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelk::logfile {

// Empties the file at the path (create, truncate, 0666), then keeps the path and a descriptor
// open for appending. Only the first call that gets a descriptor keeps it. Gives whether the log
// is open afterwards.
bool open_program_log(const std::string& path);

// Keeps a path and a descriptor open for appending that the caller opened; only the first
// setting wins (a later descriptor is closed).
void set_program_log(std::string path, int descriptor);

// The path of the program log, once it is open.
std::optional<std::string> program_log_path();

// Writes the text and "\n", repeating the write until every byte is out (an interrupted write is
// retried; any other error drops the rest). Before the log is open it does nothing.
void write_program_line(std::string_view text);

}  // namespace zelk::logfile
