// The game's own table of log texts (NUL-ended texts at fixed offsets of a 664-byte block), which
// the network code names by offset and writes to the game log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "net/dp_session/wire_cursor.hpp"

namespace zelk::net {

// The offsets of the texts the network code writes.
namespace log_text {
inline constexpr std::size_t create_dplay = 338;
inline constexpr std::size_t destroy_dplay = 356;
inline constexpr std::size_t find_connections = 375;
inline constexpr std::size_t found = 397;
inline constexpr std::size_t destroy_connection = 445;
}  // namespace log_text

// The table as the game holds it.
std::span<const std::uint8_t> log_text_table();

// The bytes from the offset up to the first NUL or the table's end (of the first `length` bytes);
// empty at or past the end.
Bytes log_text_at(std::span<const std::uint8_t> table, std::size_t length, std::size_t offset);

// The table's text at the offset, written as one game log line at level 2.
void write_log_text(std::size_t offset);

}  // namespace zelk::net
