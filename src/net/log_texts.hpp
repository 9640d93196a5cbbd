// The game's own table of log texts (NUL-ended texts at fixed offsets of a 664-byte block, filled
// from initial_data::log_texts), which the network code names by offset and writes to the game log.
#pragma once

#include <cstddef>

namespace zelk::net {

// The offsets of the texts the network code writes.
namespace log_text {
inline constexpr std::size_t destroy_dplay = 356;
inline constexpr std::size_t destroy_connection = 445;
}  // namespace log_text

// The text the game's table holds at a text's offset, written as one game log line at level 2.
void write_log_text(std::size_t offset);

}  // namespace zelk::net
