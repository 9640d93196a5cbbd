// The game log var\logfile.txt: the game's trace lines, written as they come (Windows-1252 bytes,
// CR LF line ends), gated by a level and a switch, indented by the nesting of traced steps.
// Any thread may write; each line reaches the file in one piece, the pieces a thread writes
// without a line end held until it ends the line, so two threads' lines never mix.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelk::logfile {

inline constexpr int max_indent = 80;
inline constexpr std::size_t max_record_text = 941;  // indent and text; the line end comes on top

// Writes one piece of a line at a level. With end_line the piece ends with CR LF, the line goes
// to the file and the thread's next piece starts a new, indented line; without it one space
// follows and the thread's next piece continues the line. Never fails towards the caller: a file that cannot be opened or written loses the line.
void write_line(std::string_view text, bool end_line, std::uint8_t level);

// The sink shape of the table readers: the text up to its first NUL at level 1 with a line end.
void log_c_text(void* context, std::string_view text);

// The game log's switches. Lines are written while enabled and when their level is at or under
// the set level; level 0 means no game log at all.
void set_log_enabled(bool enabled);
bool log_enabled();
void set_log_level(std::uint32_t level);
std::uint32_t log_level();
void set_log_indent(std::int32_t indent);
std::int32_t log_indent();

// Starts the game log afresh (when the level is not 0): closes the file if open and removes it;
// the next line creates it again.
void start_log();

}  // namespace zelk::logfile
