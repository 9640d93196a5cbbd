// The way from the lower libraries to the program's log zelk.log: the run entry installs the
// log writer once the log is open; until then, and without a host, lines are dropped. Lines
// written here go straight to the log, not through the memory layer's report hook.
#pragma once

#include <string_view>

namespace zelk::program_log {

using Writer = void (*)(std::string_view line);

// Sets the writer (nullptr drops lines again). Callable from any thread.
void install(Writer writer);
// One line without its line end; the writer adds it.
void write_line(std::string_view line);

}  // namespace zelk::program_log
